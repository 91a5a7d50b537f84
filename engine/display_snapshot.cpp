/*
 * Copies what the windows show out of the engine state under one short hold of the state lock.
 * TakeDisplaySnapshot copies one band slot's tables and the last QSO per band with a call. When
 * asked, it also runs TakeHints while still holding that lock. CallAreaKeyOf derives an area key
 * by the same route as TakeHints, but takes no lock.
 */
#include "engine/display_snapshot.h"

#include <string_view>

#include "engine/call_area.h"
#include "engine/scoring.h"

namespace {

// Under the state lock.
void TakeHints(const Text& call, int slot, MultHints& h) {
    // These are views of the six labels, passed with their count to the log's per-band queries.
    const std::string_view labels[kBandSlotCount] = {kBandSlotLabels[0], kBandSlotLabels[1], kBandSlotLabels[2],
                                                     kBandSlotLabels[3], kBandSlotLabels[4], kBandSlotLabels[5]};
    // Hints about the call are given only when it equals the last checked call exactly and that
    // check carried an entity key. Otherwise callChecked stays false and every per-band flag stays
    // false.
    if (!call.empty() && call == g_checkedCall && !g_checkedCountry.empty()) {
        h.callChecked = true;
        h.country = g_checkedCountry;
        // The scratch record exists only to turn the entity key and area text into a field and a
        // digit. The digit stays -1 unless AreaFieldOf sets it.
        CInfo scratch;
        SetCallArea(scratch, g_checkedCountry, g_checkedAreaText);
        int digit = -1;
        const AreaField field = AreaFieldOf(scratch, digit);
        if (field != AreaField::None) h.areaKey = AreaKey(field, digit);
        for (int r = 0; r < kBandSlotCount; ++r) {
            const size_t i = static_cast<size_t>(r);
            // Slot 0 ("160m") is not in the band rules, so contestBand[0] is false; slots 1 to 5
            // are true.
            h.contestBand[i] = g_bandRules.Contains(kBandSlotLabels[r]) != 0;
            h.countryWorked[i] = g_log.HasBandCountry(labels[i], h.country);
            // With no area field, the flag is false and HasBandArea is not called.
            h.areaWorked[i] = field != AreaField::None && g_log.HasBandArea(labels[i], field, digit);
        }
    }
    // A slot outside 0..5 leaves both fill lists empty, but the checked-call hints above are kept.
    if (slot < 0 || slot >= kBandSlotCount) return;
    const std::string_view here = labels[slot];
    h.fillEntities = g_log.EntitiesOnlyElsewhere(here, labels, kBandSlotCount);
    const uint64_t areas = g_log.AreasOnlyElsewhere(here, labels, kBandSlotCount);
    // The mask holds bit 10*f + d for area family f (0..3) and digit d (0..9). For example, f=2
    // and d=3 is bit 23.
    for (int f = 0; f < 4; ++f)
        for (int d = 0; d < 10; ++d)
            if (areas & (uint64_t{1} << (10 * f + d))) h.fillAreas.push_back(AreaKey(static_cast<AreaField>(f), d));
}

}  // namespace

Text CallAreaKeyOf(const Text& country, const Text& areaText) {
    CInfo scratch;
    SetCallArea(scratch, country, areaText);
    int digit = -1;
    const AreaField field = AreaFieldOf(scratch, digit);
    return field == AreaField::None ? Text() : AreaKey(field, digit);
}

DisplaySnapshot TakeDisplaySnapshot(const Text& call, int slot, bool hints) {
    DisplaySnapshot s;
    StateLock lock;
    // With no valid slot, s.slot stays -1 and all five lists stay empty.
    if (slot >= 0 && slot < kBandSlotCount) {
        const size_t i = static_cast<size_t>(slot);
        s.slot = slot;
        s.mults = g_slotMults[i];
        s.areasK = g_slotAreasK[i];
        s.areasVE = g_slotAreasVE[i];
        s.areasJA = g_slotAreasJA[i];
        s.areasVK = g_slotAreasVK[i];
    }
    if (!call.empty()) {
        for (int r = 0; r < kBandSlotCount; ++r) {
            // A band with no QSO for this call leaves its entry at worked=false.
            const CInfo* last = g_log.LastWithCallBand(call, kBandSlotLabels[r]);
            if (!last) continue;
            WorkedWithEntry& e = s.workedWith[static_cast<size_t>(r)];
            e.worked = true;
            e.mode = last->m_mode.str();
            e.time = last->m_time.Format("%H:%M");
            e.nrRcvd = last->m_nrRcvd.str();
        }
    }
    // Each row's label is the first text of that worked-with row; an empty row leaves its label
    // empty.
    for (size_t r = 0; r < s.rowLabels.size(); ++r)
        if (!g_workedWithRows[r].empty()) s.rowLabels[r] = g_workedWithRows[r][0];
    s.contestYear = g_contestYear;
    s.russianUi = g_russianUi != 0;
    s.logSize = g_log.size();
    // The hints' scans over the log run only when they are asked for.
    if (hints) {
        s.hintsTaken = true;
        TakeHints(call, slot, s.hints);
    }
    return s;
}
