// What the windows show of the engine, copied out under the state lock in
// one short step, so that the window thread never reads the engine's lists
// while the host's thread changes them, and never holds the lock while it
// paints or calls the host.
#pragma once

#include <array>

#include "engine/contest_state.h"
#include "platform/text.h"

// The last QSO with one call on one band slot.
struct WorkedWithEntry {
    bool worked = false;  // false: no QSO with the call on that band
    Text mode;
    Text time;    // "%H:%M"
    Text nrRcvd;
};

struct DisplaySnapshot {
    int slot = -1;                 // the band slot the lists below are of; -1: none
    TextList mults;                // multiplier keys worked on the slot, in table order
    TextList areasK, areasVE, areasJA, areasVK;  // call-area keys worked on the slot
    // For the call asked about, per band slot 0..5 (the slot labels are the
    // bands compared with), the last QSO with it; all unworked for an empty call.
    std::array<WorkedWithEntry, kBandSlotCount> workedWith;
    // The label each worked-with row shows (set by the reset).
    std::array<Text, kBandSlotCount> rowLabels;
    Text contestYear;   // four digits
    bool russianUi = false;
    size_t logSize = 0;
};

// Copies what one refresh shows: the lists of band slot `slot` (none when
// it is outside 0..5) and the worked-with rows of `call`. It takes the state
// lock itself, for a time that does not grow with the log.
DisplaySnapshot TakeDisplaySnapshot(const Text& call, int slot);
