#include "engine/display_snapshot.h"

DisplaySnapshot TakeDisplaySnapshot(const Text& call, int slot) {
    DisplaySnapshot s;
    StateLock lock;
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
            const CInfo* last = g_log.LastWithCallBand(call, kBandSlotLabels[r]);
            if (!last) continue;
            WorkedWithEntry& e = s.workedWith[static_cast<size_t>(r)];
            e.worked = true;
            e.mode = last->m_mode.str();
            e.time = last->m_time.Format("%H:%M");
            e.nrRcvd = last->m_nrRcvd.str();
        }
    }
    for (size_t r = 0; r < s.rowLabels.size(); ++r)
        if (!g_workedWithRows[r].empty()) s.rowLabels[r] = g_workedWithRows[r][0];
    s.contestYear = g_contestYear;
    s.russianUi = g_russianUi != 0;
    s.logSize = g_log.size();
    return s;
}
