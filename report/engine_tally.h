// The report's tally: a log run through the contest engine QSO by QSO, and
// what the engine made of each QSO (engine.h's QsoOutcome), summed per band
// in the summary's order. Every rule (what is stored, refused or a dupe, the
// points, the multipliers) is the engine's; here they are only added up.
#pragma once

#include <vector>

#include "engine/engine.h"
#include "host/log_model.h"
#include "platform/text.h"

// A multiplier as the engine counted it: an entity key or a call-area key.
struct MultKey {
    bool area = false;
    Text label;
    bool operator==(const MultKey& o) const { return area == o.area && label == o.label; }
    // One text per multiplier, an entity and an area never the same.
    Text Key() const { return (area ? "A" : "E") + label; }
};

// A multiplier of a band and the QSO (index into the log) that first counted it.
struct BandMult {
    MultKey mult;
    size_t qso = 0;
};

struct BandFigures {
    Text band;
    int qsos = 0, points = 0, entities = 0, dupes = 0;
    int areas[4] = {0, 0, 0, 0};  // by AreaField
    std::vector<BandMult> mults;  // first counted first (log order)
    int Areas() const { return areas[0] + areas[1] + areas[2] + areas[3]; }
    int Mults() const { return entities + Areas(); }
};

struct ReportTally {
    std::vector<QsoOutcome> outcomes;  // per QSO of the log
    std::vector<BandFigures> bands;    // the bands of the stored QSOs, in the summary's order
    int totalQsos = 0, totalPoints = 0, totalMults = 0, totalDupes = 0, refused = 0;
    long long score = 0;
    // The figures of a band, or null where the log stored no QSO on it.
    const BandFigures* BandNamed(const Text& band) const {
        for (const BandFigures& b : bands)
            if (b.band == band) return &b;
        return nullptr;
    }
};

// Runs the log through the engine linked into this program: a fresh log
// started with the log's station and period, every QSO handed over as the
// host hands it to the plug-in. Writes no file (no bad-QSO file is made) and
// leaves the engine as at its load.
ReportTally TallyThroughEngine(const HostLog& log);
