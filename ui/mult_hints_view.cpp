/*
 * Copies the hint results into the worked-with table's state and into the extended DXCC window.
 */
#include "ui/mult_hints_view.h"

#include "ui/mult_hint_rules.h"

void FillMultColumn(const DisplaySnapshot& s, InfoButtonState& info) {
    info.multColumn = s.hintsTaken;
    const std::array<Text, kBandSlotCount> texts = MultColumnTexts(s.hints);
    // Only the first kInfoButtonBands slots are copied into the table.
    for (int r = 0; r < kInfoButtonBands; ++r) info.mult[static_cast<size_t>(r)] = texts[static_cast<size_t>(r)];
}

void ShowPageHints(const DisplaySnapshot& s, Multiplier_Mult& ext) { ext.ShowHints(s.hints.fillEntities); }
