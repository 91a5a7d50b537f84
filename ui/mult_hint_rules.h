// The multiplier hints as the windows show them, worked out from the
// snapshot's hint data: portable, so that they are tested natively.
#pragma once

#include <array>

#include "engine/display_snapshot.h"

// The worked-with table's "Mult" column, per band slot: "DXCC" where the
// call's entity is not worked, its area key ("K6") where its area is not,
// both ("DXCC K6"), or nothing; nothing on a band that is not one of the
// contest's. All empty when the call was not the last one checked.
std::array<Text, kBandSlotCount> MultColumnTexts(const MultHints& hints);

// Per district (index 0..39, see DistrictOfAreaKey): worked on another band
// slot but not on the snapshot's slot.
std::array<bool, 40> DistrictHints(const MultHints& hints);
