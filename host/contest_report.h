// The post-contest report: one self-contained HTML page (inline SVG charts,
// inline CSS, no script, no reference to anything outside the page) built
// from a log and from what the plug-in answered while the log was replayed
// through it (which QSOs it stored, and its summary).
//
// The summary table is the plug-in's own (its plain-text summary read back);
// every other figure is worked out here from the log with the plug-in's
// rules, and the totals are checked against that summary: a disagreement is
// listed at the top of the page (and by the command) instead of passing
// unnoticed.
//
// The contest weekend. SARTG-WW-RTTY is scored in three periods of the
// weekend, Saturday 00-08, Saturday 16-24 and Sunday 08-16 UTC. The page
// finds the weekend's Saturday so:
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

// ---- The plug-in's summary, read back from its plain text --------------------

struct SummaryRow {
    Text band;
    int qsos = 0, points = 0, entities = 0;
    int areas[4] = {0, 0, 0, 0};  // JA, K, VE, VK
};

struct SummaryFigures {
    Text title;       // "SARTG-WW-RTTY Contest 10.02-11.02.2024"
    Text contestant;  // the operator's call as the plug-in shows it
    std::vector<SummaryRow> bands;
    SummaryRow total;
    int dupes = 0, bad = 0;
    long long score = 0;
};

// Reads the plain-text summary (GetResult without HTML). False when the text
// is not one (no band header, no total or no score line).
bool ReadPlainSummary(const Text& text, SummaryFigures& out);

// ---- Texts from a log on the page ----------------------------------------------

// The text as valid UTF-8 that XML accepts: every byte that does not begin a
// well-formed UTF-8 sequence (and every code point XML 1.0 forbids: control
// characters other than tab, LF and CR, U+FFFE, U+FFFF) becomes U+FFFD.
Text CleanUtf8(const Text& text);
// CleanUtf8 with "&", "<", ">", '"' and "'" as character references: safe
// as the content or an attribute value of HTML and of SVG read as XML.
Text MarkupText(const Text& text);

// ---- The contest weekend --------------------------------------------------------

// 0 for a Saturday, 1 Sunday, ..., 6 Friday (day numbers as DateTime counts).
int WeekdayOfDay(long long day);
// The day number of the weekend's Saturday (see the top of this file), or
// -1 when neither a start nor any QSO with a valid time gives one.
long long ContestSaturday(const HostLog& log, const DateTime& givenStart);

constexpr int kPeriodCount = 3;
// The periods as hours from the Saturday's 00:00 UTC: [start, start + 8).
constexpr int kPeriodStartHour[kPeriodCount] = {0, 16, 32};
constexpr int kPeriodHours = 8;
constexpr int kWeekendHours = 48;
constexpr int kBreakMinutes = 30;  // a pause of this length or more is a break

// ---- The report ------------------------------------------------------------------

struct ReportInput {
    const HostLog* log = nullptr;
    std::vector<bool> stored;    // per QSO of the log: the plug-in stored it
    bool haveSummary = false;    // summary read from the plug-in's text
    SummaryFigures summary;
    Text logName;                // the file name shown on the page
    DateTime givenStart = DateTime::Null();  // see ContestSaturday
    std::vector<std::pair<Text, Text>> station;  // header lines to show ("Name", "...")
};

enum class QsoFate { Counted, Dupe, Refused, NoCall };

struct QsoFacts {
    QsoFate fate = QsoFate::Counted;
    Text reason;             // why refused ("wrong band", ...)
    int points = 0;          // counted QSOs only
    bool timed = false;      // a valid time
    long long minute = 0;    // minutes since 1899-12-30 00:00 (timed QSOs)
    int hour = -1;           // hour of the weekend 0..47, -1 outside it
    bool inPeriod = false;
    long dupeOf = -1;        // a dupe: the index of the first QSO it repeats
};

// A multiplier: a DXCC entity key or a call area ("K6").
struct MultKey {
    bool area = false;
    Text label;
    bool operator==(const MultKey& o) const { return area == o.area && label == o.label; }
};

struct BandFigures {
    Text band;
    int qsos = 0, points = 0, entities = 0, dupes = 0;
    int areas[4] = {0, 0, 0, 0};  // JA, K, VE, VK
    std::vector<MultKey> mults;   // first worked first (in log order)
    int Mults() const { return entities + areas[0] + areas[1] + areas[2] + areas[3]; }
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
    bool haveSummary = false;
    SummaryFigures summary;

    long long saturday = -1;  // day number, -1: no weekend (no timed QSO)
    bool saturdayGiven = false;

    std::vector<QsoFacts> facts;  // per QSO of the log
    std::vector<BandFigures> bands;  // the bands of the stored QSOs, in the summary's order
    TextList activeBands;            // bands with counted QSOs
    int totalQsos = 0, totalPoints = 0, totalMults = 0, totalDupes = 0, refused = 0;
    long long score = 0;
    TextList mismatches;  // where these figures and the plug-in's summary differ

    // hourQsos[h][b]: counted QSOs in hour h of the weekend on bands[b].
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
