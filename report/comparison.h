// Two logs compared side by side: a contester's log beside a rival's, or
// beside his own of another year. Each log keeps its own contest weekend:
// times are compared as hours of the log's own weekend.
//
// The QSOs between the two stations: each counted QSO of either log with the
// other log's call (its CALLSIGN, the texts equal), matched when the other
// log holds a QSO with this log's call on the same band within
// kMatchMinutes of it (any QSO of that log, whatever the engine made of it).
#pragma once

#include <vector>

#include "report/contest_report.h"

constexpr int kMatchMinutes = 15;

struct BetweenQso {
    int log = 0;        // 0 the first log (MINE), 1 the other
    size_t qso = 0;     // index into that log
    bool matched = false;
};

// A band's multipliers that one log counted and the other did not.
struct BandDifference {
    Text band;
    std::vector<BandMult> only[2];  // per log, in that log's order
};

// The score after each counted QSO with a time, at its minute of the log's
// own weekend (offset from its Saturday 00:00).
struct ScorePoint {
    long long offset = 0;
    long long score = 0;
};

struct Comparison {
    const ContestReport* logs[2] = {nullptr, nullptr};
    std::vector<BetweenQso> between;             // in time order, the first log's first on a tie
    std::vector<BandDifference> bands;           // every band either log stored, in the summary's order
    std::vector<ScorePoint> scoreOverTime[2];    // per log, in time order
};

// Both reports must outlive the comparison.
Comparison CompareLogs(const ContestReport& mine, const ContestReport& other);
// The page.
Text RenderComparisonHtml(const Comparison& comparison);
// The figures of one report, or of two compared, as one JSON object (UTF-8):
// {"logs": [...], "between": [...]} -- see the README.
Text ReportJson(const ContestReport& mine, const Comparison* comparison);
