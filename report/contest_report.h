// The post-contest report: one self-contained HTML page (inline SVG charts,
// inline CSS, no script, no reference to anything outside the page) built
// from a log and from what the contest engine made of it QSO by QSO
// (report/engine_tally.h). Every figure is the engine's: the report only
// places the QSOs in time, adds them up and draws them.
//
// The contest weekend. The contest's periods are hours of a weekend
// (engine/scoring.h); the page finds the weekend's Saturday so:
//  - a start date given (vokt-host's --start, or the PERIOD line of a replay
//    log): the first Saturday on or after that date;
//  - otherwise the Saturday of the weekend with the most QSOs, each QSO
//    belonging to the weekend nearest to its day (Monday to Wednesday to the
//    weekend before, Thursday and Friday to the weekend after); on a tie the
//    earlier weekend.
// The hourly charts span that weekend, Saturday 00:00 to Monday 00:00 UTC.
#pragma once

#include <utility>
#include <vector>

#include "host/log_model.h"
#include "platform/text.h"
#include "report/engine_tally.h"
#include "report/markup.h"

// ---- The contest weekend --------------------------------------------------------

// 0 for a Saturday, 1 Sunday, ..., 6 Friday (day numbers as DateTime counts).
int WeekdayOfDay(long long day);
// The day number of the weekend's Saturday (see the top of this file), or
// -1 when neither a start nor any QSO with a valid time gives one.
long long ContestSaturday(const HostLog& log, const DateTime& givenStart);
// Hour `hour` of the weekend (0..47) lies in one of the contest's periods.
bool InPeriod(int hour);

constexpr int kWeekendHours = 48;
constexpr int kBreakMinutes = 30;  // a pause of this length or more is a break

// ---- The report ------------------------------------------------------------------

struct ReportInput {
    const HostLog* log = nullptr;
    ReportTally tally;           // TallyThroughEngine(*log)
    Text pluginSummary;          // the plug-in's own summary text (GetResult0), shown as it is; may be empty
    Text logName;                // the file name shown on the page
    DateTime givenStart = DateTime::Null();  // see ContestSaturday
    std::vector<std::pair<Text, Text>> station;  // header lines to show ("Name", "...")
};

// Where a QSO lies in time.
struct QsoTime {
    bool timed = false;      // a valid time
    long long minute = 0;    // minutes since 1899-12-30 00:00 (timed QSOs)
    int hour = -1;           // hour of the weekend 0..47, -1 outside it
    bool inPeriod = false;
};

struct MultStep {
    long long minute;  // when the multiplier was first worked
    int count;         // multipliers of the band (or all) by then
};

struct RateWindow {
    int qsos = 0;
    long long fromMinute = 0;  // the window [from, from + length)
};

struct Break {
    long long fromMinute = 0, toMinute = 0;  // the QSOs either side
};

struct ContinentFigures {
    Text continent;
    int qsos = 0, points = 0;
};

struct BandFillGap {
    MultKey mult;
    std::vector<bool> worked;  // per active band (ContestReport::activeBands)
};

struct ContestReport {
    const HostLog* log = nullptr;
    Text logName;
    std::vector<std::pair<Text, Text>> station;
    Text pluginSummary;
    ReportTally tally;  // the engine's figures: per QSO, per band, the totals

    long long saturday = -1;  // day number, -1: no weekend (no timed QSO)
    bool saturdayGiven = false;

    std::vector<QsoTime> times;  // per QSO of the log
    std::vector<size_t> counted;  // the counted QSOs with a time, in time order
    TextList activeBands;         // bands with counted QSOs

    // hourQsos[h][b]: counted QSOs in hour h of the weekend on tally.bands[b].
    std::vector<std::vector<int>> hourQsos;
    int untimed = 0;                 // counted QSOs without a valid time
    int outsideWeekend = 0;          // counted, timed, outside the 48 hours
    std::vector<size_t> outsidePeriods;  // counted QSOs outside the periods, by time
    int outsidePoints = 0;

    std::vector<std::vector<MultStep>> multSteps;  // per band, in time order
    std::vector<MultStep> totalMultSteps;

    RateWindow best10, best60;
    long long operatingMinutes = 0;
    long long firstMinute = 0, lastMinute = 0;  // of all timed QSOs
    bool anyTimed = false;
    std::vector<Break> breaks;

    std::vector<ContinentFigures> continents;  // most QSOs first
    std::vector<BandFillGap> bandFill;          // most bands worked first
    std::vector<size_t> refusedQsos, dupeQsos;  // indexes into the log
};

// Works out every figure. The log must outlive the report.
ContestReport BuildReport(const ReportInput& input);
// The page.
Text RenderReportHtml(const ContestReport& report);
