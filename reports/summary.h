// The statistics summary (GetResult in engine.h) and its small pieces.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/contest_state.h"
#include "engine/scoring.h"
#include "platform/text.h"

// Puts band names into the summary's order: descending by their texts filled
// on the left with "0" to 20 characters ("160m", "80m", ..., "10m").
void SortBandsUsed(TextList& bands);

// The band slot whose multiplier tables a summary band fills: the slot of
// the exact label, or none (-1). A band that differs from a label only in
// letter case ("20M") gets its own row but no slot, so it never overwrites
// the tables of a band that is named exactly.
int SummarySlotOf(const Text& band);

// One band's row of the summary and the multipliers it found, in log order.
struct BandTally {
    Text band;
    int slot = -1;  // SummarySlotOf(band)
    int qsos = 0, dupes = 0;
    int byClass[3] = {0, 0, 0};  // counted QSOs by PointsClass
    int entities = 0;
    int areas[4] = {0, 0, 0, 0};  // JA, K, VE, VK
    TextList mults;               // entities and area labels, first seen first
    TextList areaLabels[4];       // JA, K, VE, VK labels ("JA1", "K6")
    int Points() const { return kPointsOf[0] * byClass[0] + kPointsOf[1] * byClass[1] + kPointsOf[2] * byClass[2]; }
};

// What one pass over the log gives.
struct LogTally {
    std::vector<BandTally> bands;  // in the order of the band list
    int totalQsos = 0, totalPoints = 0, totalDupes = 0, totalEntities = 0;
    int totalAreas[4] = {0, 0, 0, 0};  // JA, K, VE, VK
    long long score = 0;
    int lastPoints = 0;  // of the last QSO's band, as the pass left it
    int hourQsos = 0, hourPoints = 0, tenQsos = 0, tenPoints = 0;
};

// The texts of the summary's title and its form.
struct SummaryHeading {
    bool html = false;
    bool rates = false;  // the rate lines (not in an export run, not for an empty log)
    Text startDate, endDate, ownCall;
};

// The pass over the log for the bands named (each once, in summary order):
// points, multipliers and rates. It reads nothing else.
LogTally TallyLog(const ContestLog& log, const TextList& bands, const Text& ownCountry, const Text& ownContinent,
                  bool rates);
// The same figures from the counts the log keeps as QSOs come and go, at the
// cost of the bands named, not of the log; the multiplier lists are left
// empty (RebuildChangedSlotTables makes them). The log must score for the
// own station (ContestLog::ScoreFor). False, with `tally` of no use, where
// only the walk gives the figures: a band named twice, or scoring QSOs on a
// band not named.
bool TallyFromCounts(const ContestLog& log, const TextList& bands, bool rates, LogTally& tally);
// The totals and the score from the band rows.
void AddUpTotals(LogTally& tally);
// The per-slot multiplier tables of the bands tallied, made anew (bands
// without a slot, and slots of bands not tallied, are left as they are).
// The caller holds the state lock.
void RebuildSlotTables(const LogTally& tally);
// Which band's lists, as of which ContestLog::BandScore::multsRevision, a
// slot's tables hold; revision 0: not known.
struct SlotStamp {
    Text band;
    uint64_t revision = 0;
};
using SlotStamps = std::array<SlotStamp, kBandSlotCount>;
// RebuildSlotTables from the log's counts, for the slots whose stamp differs
// from the band's revision now (the stamps follow). The caller holds the
// state lock.
void RebuildChangedSlotTables(const ContestLog& log, const LogTally& tally, SlotStamps& stamps);
// The summary text, plain or HTML.
Text FormatSummary(const SummaryHeading& heading, const LogTally& tally, int badQsoCount);

// The summary for the host: the tally, the slot tables, the text, the
// claimed score in the settings file, and in an export run the Cabrillo file.
// -1 is stored through `result` when it is not null.
//
// It costs what changed since the last call: with the log (ContestLog::
// Revision), the band list, the heading, the output form and the bad-QSO
// count (BadQsoFile::CountBad) all as they were, the text stays as it is and
// no file is read or written (an export run writes its Cabrillo file all the
// same); otherwise the figures come from the log's counts, the slot lists are
// made again only for the bands whose multipliers moved (SlotStamps), the
// band order only when the list changed, and "Claimed" is written only when
// it differs from what this log last wrote (a failed write is tried again).
const char* GetResult(int* result);
