/*
 * Turns the snapshot's hint data into the per-slot Mult column texts and a 40-entry array of
 * district flags.
 */
#include "ui/mult_hint_rules.h"

#include "ui/display_rules.h"

std::array<Text, kBandSlotCount> MultColumnTexts(const MultHints& hints) {
    std::array<Text, kBandSlotCount> texts;
    // Without a checked call every text stays empty.
    if (!hints.callChecked) return texts;
    for (size_t r = 0; r < texts.size(); ++r) {
        if (!hints.contestBand[r]) continue;  // no multiplier there
        Text& t = texts[r];
        if (!hints.countryWorked[r]) t = "DXCC";
        // The area key follows "DXCC" after a space, or stands alone: "DXCC K6" or "K6".
        if (!hints.areaKey.empty() && !hints.areaWorked[r]) t += (t.empty() ? "" : " ") + hints.areaKey;
    }
    return texts;
}

std::array<bool, 40> DistrictHints(const MultHints& hints) {
    std::array<bool, 40> districts{};
    for (const Text& key : hints.fillAreas) {
        const int k = DistrictOfAreaKey(key);
        // Keys that DistrictOfAreaKey rejects are skipped.
        if (k >= 0) districts[static_cast<size_t>(k)] = true;
    }
    return districts;
}
