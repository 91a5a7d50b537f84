// The plug-in's plain-text summary read back, for the tests that check the
// report's figures against it (the report itself never reads it).
#pragma once

#include <vector>

#include "platform/text.h"

struct SummaryRow {
    Text band;
    int qsos = 0, points = 0, entities = 0;
    int areas[4] = {0, 0, 0, 0};  // by AreaField: JA, K, VE, VK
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
