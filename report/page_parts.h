// What both report pages (one log, two logs compared) are made of: the
// page's head and style, number and time texts, the band colours, and the
// contest weekend's time axis on a chart.
#pragma once

#include "platform/date_time.h"
#include "platform/text.h"
#include "report/svg_writer.h"

// Chart geometry (SVG user units; the charts scale to the page's width).
constexpr double kChartWidth = 960, kChartLeft = 52, kChartRight = 34;
constexpr double kPlotWidth = kChartWidth - kChartLeft - kChartRight;

extern const char* const kWeekdays[7];  // "Sat", "Sun", ... (WeekdayOfDay order)

// The date and time of a minute since 1899-12-30 00:00 (QsoTime::minute).
DateTime::Parts PartsOfMinute(long long minute);
// "8,242,560"
Text Thousands(long long v);
// The colour of a band on every chart: one per band slot of the engine.
Text BandColour(const Text& band);
// "2024-02-10 14:05", "Sat 14:05", "Saturday 10 Feb 2024", "12:05" (h:mm)
Text StampOf(long long minute);
Text ShortStampOf(long long minute);
Text DayTitle(long long day);
Text Duration(long long minutes);
// A step for about `ticks` gridlines up to `maximum`: 1, 2 or 5 times a power of ten.
int NiceStep(int maximum, int ticks);
// `maximum` rounded up to a whole number of steps.
int AxisTop(int maximum, int step);

// "three periods (Saturday 00-08, Saturday 16-24 and Sunday 08-16 UTC)", with en dashes.
Text PeriodsText();
// x of a minute offset from the weekend's Saturday 00:00.
double WeekendX(double minuteOffset);
// The contest's periods shaded between `top` and `bottom`, with their names.
void PeriodShading(SvgWriter& svg, double top, double bottom, bool labels);
// The weekend's hours below `bottom`, the days named (`saturday` a day number).
void TimeAxis(SvgWriter& svg, double bottom, long long saturday);
// Gridlines and numbers 0..maximum on the left, and the axis's name.
void YAxis(SvgWriter& svg, double top, double bottom, int maximum, int step, const Text& label);
// A legend entry at (x, y): a swatch and its text; the x after it.
double LegendEntry(SvgWriter& svg, double x, double y, const Text& colour, const Text& text);
// The legend's last entry, after `x`: the shading of the contest periods.
void PeriodLegendEntry(SvgWriter& svg, double x, double y);
// A table's small square of a colour, before a band's or a log's name.
Text Swatch(const Text& colour);

// Opens a section (`id`, its heading); without a QSO with a time it says so,
// closes the section and gives false.
bool OpenTimedSection(Text& out, const char* id, const char* heading, bool timed);

// The page up to its first section: doctype, head with the style, <main>
// and the heading (plain texts, escaped here).
Text PageHead(const Text& title, const Text& heading, const Text& subtitle);
Text PageFoot();
