/*
 * Provides the shared pieces of the report page: text for minutes, days, numbers and durations;
 * band colours; axis scaling; SVG parts for the 48-hour weekend charts; and the page's head and
 * foot. Minutes use the report's count, whole minutes since DateTime's day zero, and become dates
 * through DateTime. Every chart helper places time through WeekendX, which maps minutes after
 * Saturday 00:00 onto the plot width, so shading, ticks and data line up. PageHead passes its
 * title, heading and subtitle through MarkupText; the CSS it writes is inline.
 */
#include "report/page_parts.h"

#include <algorithm>
#include <cmath>

#include "engine/contest_state.h"
#include "engine/scoring.h"
#include "report/contest_report.h"

namespace {

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Indexed by WeekdayOfDay, so index 0 is Saturday.
const char* const kWeekdayNames[7] = {"Saturday", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};
// Per band slot of the engine (kBandSlotLabels), and for any other band.
const char* const kSlotColours[kBandSlotCount] = {"#8c564b", "#1f5fae", "#2ca25f", "#f0a020", "#d7301f", "#7b3fa0"};
const char* const kOtherBandColour = "#7f7f7f";

// Floor division, so a negative minute falls on the earlier day. Example: minute −1 gives −((1 +
// 1439) / 1440) = −1.
long long DayOfMinute(long long minute) { return minute >= 0 ? minute / 1440 : -((-minute + 1439) / 1440); }

}  // namespace

const char* const kWeekdays[7] = {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"};

DateTime::Parts PartsOfMinute(long long minute) {
    DateTime::Parts p{};
    // Nudges the value up by a tiny fraction of a day, so a minute turned into days by division
    // does not land just below its own start.
    DateTime(static_cast<double>(minute) / 1440.0 + 1e-9, DateTime::Status::Valid).Split(p);
    return p;
}

Text Thousands(long long v) {
    // Works on the absolute value. Example: 1234567 gives seven digits, and commas go before i = 1
    // and i = 4, making "1,234,567".
    Text digits = Format("%lld", v < 0 ? -v : v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ",";
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

Text BandColour(const Text& band) {
    for (int slot = 0; slot < kBandSlotCount; ++slot)
        if (EqualsNoCase(band, kBandSlotLabels[slot])) return kSlotColours[slot];
    return kOtherBandColour;
}

Text StampOf(long long minute) {
    const DateTime::Parts p = PartsOfMinute(minute);
    return Format("%04d-%02d-%02d %02d:%02d", p.year, p.month, p.day, p.hour, p.minute);
}

Text ShortStampOf(long long minute) {
    const DateTime::Parts p = PartsOfMinute(minute);
    return Format("%s %02d:%02d", kWeekdays[WeekdayOfDay(DayOfMinute(minute))], p.hour, p.minute);
}

Text DayTitle(long long day) {
    const DateTime::Parts p = PartsOfMinute(day * 1440);
    // Maps months 1..12 to indexes 0..11: month 12 gives 11, "Dec".
    return Format("%s %d %s %d", kWeekdayNames[WeekdayOfDay(day)], p.day, kMonths[(p.month + 11) % 12], p.year);
}

// Example: 135 minutes gives "2:15".
Text Duration(long long minutes) { return Format("%lld:%02lld", minutes / 60, minutes % 60); }

// Picks 1, 2, 5 or 10 times a power of ten. Example: maximum 73 with 5 ticks gives raw 14.6 and
// magnitude 10; 2 * 10 = 20 ≥ 14.6, so the step is 20.
int NiceStep(int maximum, int ticks) {
    if (maximum <= ticks) return 1;
    const double raw = static_cast<double>(maximum) / ticks;
    double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * magnitude >= raw) return static_cast<int>(m * magnitude);
    return static_cast<int>(10 * magnitude);
}

// Example: AxisTop(73, 20) = ((73 + 19) / 20) * 20 = 80. A maximum of 0 is treated as 1, so the
// top is at least one step.
int AxisTop(int maximum, int step) { return ((std::max(maximum, 1) + step - 1) / step) * step; }

Text PeriodsText() {
    const char* const kCount[] = {"no", "one", "two", "three", "four", "five"};
    Text list;
    for (int p = 0; p < kPeriodCount; ++p) {
        // Hours are shown modulo 24, and a period ending at midnight shows 24.
        const int from = kPeriodStartHour[p] % 24, to = (kPeriodStartHour[p] + kPeriodHours) % 24;
        // Nothing goes before the first period, " and " before the last, and ", " between the
        // others. start / 24 picks Saturday or Sunday.
        list += Text(p == 0 ? "" : p + 1 == kPeriodCount ? " and " : ", ") + kWeekdayNames[kPeriodStartHour[p] / 24] +
                Format(" %02d\xE2\x80\x93%02d", from, to == 0 ? 24 : to);
    }
    // Counts up to five are written as words; larger counts use "the".
    return Format("%s periods (%s UTC)", kPeriodCount <= 5 ? kCount[kPeriodCount] : "the", list.c_str());
}

// Example: minute 1440, Sunday 00:00, lands at kChartLeft + kPlotWidth / 2.
double WeekendX(double minuteOffset) { return kChartLeft + kPlotWidth * minuteOffset / (kWeekendHours * 60.0); }

void PeriodShading(SvgWriter& svg, double top, double bottom, bool labels) {
    for (int p = 0; p < kPeriodCount; ++p) {
        const double x0 = WeekendX(kPeriodStartHour[p] * 60.0), x1 = WeekendX((kPeriodStartHour[p] + kPeriodHours) * 60.0);
        svg.Element("rect", {{"class", "period"}, {"x", x0}, {"y", top}, {"width", x1 - x0}, {"height", bottom - top}});
        if (!labels) continue;
        const int from = kPeriodStartHour[p] % 24, to = (kPeriodStartHour[p] + kPeriodHours) % 24;
        svg.Element("text", {{"class", "plabel"}, {"x", (x0 + x1) / 2}, {"y", top + 13}, {"text-anchor", "middle"}},
                    Format("Period %d \xC2\xB7 %s %02d\xE2\x80\x93%02d", p + 1, kWeekdays[kPeriodStartHour[p] / 24],
                           from, to == 0 ? 24 : to));
    }
}

void TimeAxis(SvgWriter& svg, double bottom, long long saturday) {
    svg.Element("line", {{"class", "axis"}, {"x1", kChartLeft}, {"y1", bottom}, {"x2", kChartLeft + kPlotWidth},
                         {"y2", bottom}});
    // There are 25 ticks, every two hours from 0 to 48; midnights get the longer tick. The tick at
    // hour 48, the right edge, gets no label.
    for (int h = 0; h <= kWeekendHours; h += 2) {
        const double x = WeekendX(h * 60.0);
        svg.Element("line", {{"class", "tick"}, {"x1", x}, {"y1", bottom}, {"x2", x},
                             {"y2", bottom + (h % 24 == 0 ? 10 : 4)}});
        if (h < kWeekendHours)
            svg.Element("text", {{"x", x}, {"y", bottom + 16}, {"text-anchor", "middle"}}, Format("%02d", h % 24));
    }
    // Each day title is centred at noon of its day.
    for (int d = 0; d < 2; ++d)
        svg.Element("text", {{"class", "day"}, {"x", WeekendX((d * 24 + 12) * 60.0)}, {"y", bottom + 32},
                             {"text-anchor", "middle"}},
                    DayTitle(saturday + d) + " (UTC)");
}

void YAxis(SvgWriter& svg, double top, double bottom, int maximum, int step, const Text& label) {
    for (int v = 0; v <= maximum; v += step) {
        // maximum and step must be above zero: maximum is a divisor here, and a step of 0 would
        // never end the loop.
        const double y = bottom - (bottom - top) * v / maximum;
        svg.Element("line", {{"class", "grid"}, {"x1", kChartLeft}, {"y1", y}, {"x2", kChartLeft + kPlotWidth}, {"y2", y}});
        svg.Element("text", {{"x", kChartLeft - 6}, {"y", y + 4}, {"text-anchor", "end"}}, Format("%d", v));
    }
    svg.Element("text", {{"class", "ylabel"}, {"transform", "translate(14 " + SvgNumber((top + bottom) / 2) + ") rotate(-90)"},
                         {"text-anchor", "middle"}},
                label);
}

double LegendEntry(SvgWriter& svg, double x, double y, const Text& colour, const Text& text) {
    svg.Element("rect", {{"x", x}, {"y", y - 11}, {"width", 14}, {"height", 14}, {"rx", 2}, {"fill", colour}});
    svg.Element("text", {{"x", x + 19}, {"y", y}}, text);
    // Estimates text width at 8 units per character, capped at 24 characters, and returns the x
    // for the next entry. Example: "40m" gives x + 30 + 24.
    return x + 30 + 8.0 * static_cast<double>(std::min<size_t>(text.size(), 24));
}

void PeriodLegendEntry(SvgWriter& svg, double x, double y) {
    svg.Element("rect", {{"class", "period"}, {"x", x + 10}, {"y", y - 11}, {"width", 14}, {"height", 14}});
    svg.Element("text", {{"x", x + 29}, {"y", y}}, "contest period");
}

// The colour goes into the style attribute as given, so it expects a colour text such as
// BandColour returns.
Text Swatch(const Text& colour) { return "<span class=\"swatch\" style=\"background:" + colour + "\"></span>"; }

// Returns timed so the caller knows whether to write the section body. When it is false, the
// section is already closed with a note.
bool OpenTimedSection(Text& out, const char* id, const char* heading, bool timed) {
    out += Format("<section id=\"%s\"><h2>%s</h2>", id, heading);
    if (!timed) out += "<p>No QSO has a time.</p></section>\n";
    return timed;
}

Text PageHead(const Text& title, const Text& heading, const Text& subtitle) {
    Text out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";
    out += "<title>" + MarkupText(title) + "</title>\n<style>\n"
           "body{margin:0;background:#f3f4f6;color:#1f2328;font:15px/1.45 system-ui,-apple-system,'Segoe UI',"
           "Roboto,'Liberation Sans',Arial,sans-serif}\n"
           "main{max-width:1000px;margin:0 auto;padding:18px 20px 40px}\n"
           "h1{font-size:28px;margin:6px 0 2px}h1 small{font-size:17px;font-weight:normal;color:#57606a}\n"
           "h2{font-size:19px;margin:0 0 10px}\n"
           ".sub{color:#57606a;margin:0 0 14px}\n"
           "section{background:#fff;border:1px solid #d8dee4;border-radius:8px;padding:14px 18px;margin:14px 0}\n"
           ".tiles{display:flex;flex-wrap:wrap;gap:10px;background:none;border:0;padding:0}\n"
           ".tile{flex:1 1 100px;background:#fff;border:1px solid #d8dee4;border-radius:8px;padding:10px 14px}\n"
           ".tile b{display:block;font-size:23px}.tile span{color:#57606a;font-size:13px}\n"
           ".tile.score{background:#0b4f8a;color:#fff;border-color:#0b4f8a}.tile.score span{color:#cfe3f5}\n"
           "table{border-collapse:collapse;font-variant-numeric:tabular-nums}\n"
           "th,td{padding:3px 9px;border-bottom:1px solid #e5e8eb;text-align:right}\n"
           "th{background:#f6f8fa}th:first-child,td:first-child{text-align:left;white-space:nowrap}\n"
           "td{vertical-align:top}\n"
           "td.l,th.l{text-align:left}tr.total td{font-weight:bold;border-top:2px solid #999}\n"
           "th.sep,td.sep{border-left:2px solid #d8dee4}\n"
           "table.qsos td,table.qsos th{text-align:left;padding:1px 9px}\n"
           ".warn{background:#fff1f0;border-color:#d7301f;color:#8a1c10}\n"
           ".note{color:#57606a;font-size:13px}\n"
           ".swatch{display:inline-block;width:11px;height:11px;border-radius:2px;margin-right:5px}\n"
           "svg{width:100%;height:auto;display:block}\n"
           "svg text{font-size:12px;fill:#333;font-family:system-ui,'Liberation Sans',Arial,sans-serif}\n"
           "svg .day{font-size:13px;font-weight:bold}svg .plabel{font-size:11px;fill:#2f5f8a}\n"
           "svg .ylabel{font-size:12px}svg .grid{stroke:#e3e6ea}svg .axis{stroke:#555}svg .tick{stroke:#555}\n"
           "svg .period{fill:#dcebfa}\n"
           ".fill td{text-align:center}.fill td:first-child{text-align:left}.yes{color:#2ca25f;font-weight:bold}"
           ".no{background:#fdeceb;color:#b42318}\n"
           ".cols{display:flex;flex-wrap:wrap;gap:24px;align-items:flex-start}\n"
           "details summary{cursor:pointer;margin:6px 0}\n"
           "pre{background:#f6f8fa;padding:8px;overflow-x:auto}\n"
           "footer{color:#57606a;font-size:12px;text-align:center;margin-top:18px}\n"
           "</style></head><body><main>\n";
    out += "<h1>" + MarkupText(heading) + " <small>" + MarkupText(subtitle) + "</small></h1>\n";
    return out;
}

Text PageFoot() {
    return "<footer>Made by vokt-host report with the rules of Stats.dll. The page needs nothing but a browser."
           "</footer>\n</main></body></html>\n";
}
