// The refresh: every window brought up to date in one pass, run by the setup
// window for each WM_STATS_UPDATE. The engine's data comes through one
// snapshot taken under the state lock; no lock is held while the host's
// automation object is called or a window paints.
#include "ui/display_rules.h"

#include <cmath>

#include "engine/display_snapshot.h"
#include "platform/win32/window.h"
#include "ui/setup_window.h"
#include "ui/ui_state.h"
#include "ui/window_thread.h"

void Setup::OnStatsUpdate() {
    // Every way out asks for the next refresh.
    struct RefreshDone {
        ~RefreshDone() { g_refreshPending = 1; }
    } done;
    if (WindowsClosing()) return;

    UpdateViews();
    if (!m_host.HasObject()) return;

    Text call;
    {
        const HostCallInProgress inHostCall;
        call = HostEntryText(m_host).value_or(Text());
    }
    if (WindowsClosing()) return;  // the host's answer came while closing began
    {
        StateLock lock;
        g_currentCall = call;
    }
    Multiplier* dxcc = m_dxcc.window.get();
    if (dxcc) {
        InfoButtonState info = dxcc->m_infoButton.State();
        info.call = call;
        dxcc->m_infoButton.SetState(std::move(info));
    }
    if (call.size() == 1 || call.size() == 2) return;  // a call still being typed

    std::optional<double> frequency;
    {
        const HostCallInProgress inHostCall;
        frequency = HostFrequency(m_host);
    }
    if (WindowsClosing()) return;
    const int slot = frequency ? BandSlotOfFrequency(*frequency) : -1;
    const int listSlot = slot >= 0 ? slot : g_currentBand;
    const DisplaySnapshot s = TakeDisplaySnapshot(call, listSlot);

    // The worked-with rows of the call: the last QSO on each band.
    InfoButtonState info;
    info.call = call;
    info.band = g_currentBand;
    for (int r = 0; r < kInfoButtonBands; ++r) {
        const WorkedWithEntry& e = s.workedWith[static_cast<size_t>(r)];
        info.rows[r] = {s.rowLabels[static_cast<size_t>(r)], e.worked ? e.mode : "   -", e.worked ? e.time : "   -",
                        e.worked ? e.nrRcvd : "   -"};
    }
    info.mults = s.mults;
    if (dxcc) {
        dxcc->m_infoButton.SetState(info);
        if (!call.empty()) dxcc->ShowTitle(WorkedWithTitle(s.russianUi, s.contestYear, call));
    }

    if (frequency && std::fabs(*frequency - g_lastFrequency) > 300) {
        const HostCallInProgress inHostCall;
        HostCommand(m_host, "<SP1>");
        g_lastFrequency = *frequency;
    }
    if (slot < 0) return;
    g_currentBand = slot;
    info.band = slot;

    const Text label = kBandSlotLabels[slot];
    const Text dxccTitle = WorkedDxccTitle(s.russianUi, s.contestYear, static_cast<int>(s.mults.size()), label);
    if (call.empty() && dxcc) dxcc->ShowTitle(dxccTitle);
    if (Multiplier_Mult* ext = m_dxccExt.window.get()) ext->ShowTitle(dxccTitle);

    if (Call_Area* area = m_callArea.window.get()) {
        const bool newBand = slot != g_areaBand;
        g_areaBand = slot;
        area->ShowTitle(CallAreaTitle(s.russianUi, label));
        // The districts show the band's lists as they are now: marked when
        // listed, green again when a removal took them out of the lists
        // (a refresh between the removal and the next summary may have
        // marked them from the lists of before).
        bool listed[kDistrictCount] = {};
        for (const TextList* list : {&s.areasK, &s.areasVE, &s.areasJA, &s.areasVK})
            for (const Text& key : *list) {
                const int k = DistrictOfAreaKey(key);
                if (k < 0) continue;
                listed[k] = true;
            }
        area->ShowDistricts(listed, newBand);
    }

    if (Multiplier_Mult* ext = m_dxccExt.window.get()) ext->ShowWorked(s.mults);
    if (dxcc) dxcc->ShowState(std::move(info));
}
