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

// What the multiplier hints show: on which bands the call asked about is
// still a multiplier, and what the band slot still lacks that other bands
// have. Taken only when asked for.
struct MultHints {
    // The call asked about is the one the host checked last; `country` and
    // `areaKey` are what it passed with that check. False: all below empty.
    bool callChecked = false;
    Text country;   // the call's entity key
    Text areaKey;   // its call-area key ("K6", "VE3", "JA1", "VK0"); empty for none
    // Per band slot 0..5: a band of the contest (160 m is none), and the
    // entity, and the area, worked there.
    std::array<bool, kBandSlotCount> contestBand{};
    std::array<bool, kBandSlotCount> countryWorked{};
    std::array<bool, kBandSlotCount> areaWorked{};
    // Of the slot: entity keys and call-area keys worked on another band
    // slot but not on this one (none without a slot).
    TextList fillEntities;
    TextList fillAreas;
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
    bool hintsTaken = false;  // `hints` below was asked for
    MultHints hints;
};

// Copies what one refresh shows: the lists of band slot `slot` (none when
// it is outside 0..5) and the worked-with rows of `call`. It takes the state
// lock itself, for a time that does not grow with the log. With `hints`,
// the multiplier hints of `call` and of the slot too.
DisplaySnapshot TakeDisplaySnapshot(const Text& call, int slot, bool hints = false);

// The call-area key of an entity key and area text as the host passes them
// ("K" and "6" give "K6"); empty for an entity without call areas or a text
// without a digit.
Text CallAreaKeyOf(const Text& country, const Text& areaText);
