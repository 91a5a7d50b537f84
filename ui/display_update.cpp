// The refresh: every window brought up to date in one pass, run by the setup
// window for each WM_STATS_UPDATE. It reads as its steps: the views kept as
// their switches say, the host asked for its entry field and frequency, the
// engine copied once (one snapshot), then the worked-with table, the titles,
// the districts and the pages shown from that copy. No lock is held while
// the host is called or a window paints.
#include "ui/display_rules.h"

#include <cmath>

#include "engine/display_snapshot.h"
#include "platform/win32/window.h"
#include "ui/setup_window.h"
#include "ui/ui_state.h"
#include "ui/window_thread.h"

namespace {

// Every way out of a refresh lets the heartbeat ask for the next one.
struct RefreshDone {
    ~RefreshDone() { g_refreshPending = 1; }
};

bool PartlyTyped(const Text& call) { return call.size() == 1 || call.size() == 2; }

}  // namespace

void Setup::OnStatsUpdate() {
    const RefreshDone done;
    if (g_windowThread.Closing()) return;
    UpdateViews();
    if (!m_host.HasObject()) return;

    const std::optional<Text> call = AskEntryCall();
    if (!call) return;
    ShowCallBeingTyped(*call);
    if (PartlyTyped(*call)) return;  // nothing else moves while a call is typed

    const std::optional<std::optional<double>> frequency = AskFrequency();
    if (!frequency) return;
    const int slot = *frequency ? BandSlotOfFrequency(**frequency) : -1;
    // A frequency outside the bands keeps the lists of the band last shown.
    const DisplaySnapshot s = TakeDisplaySnapshot(*call, slot >= 0 ? slot : g_currentBand);

    InfoButtonState info = WorkedWithState(*call, s);
    ShowWorkedWith(info, s);
    if (*frequency) FollowFrequency(**frequency);
    if (slot < 0) return;
    g_currentBand = slot;
    info.band = slot;

    ShowTitles(s, slot);
    ShowDistricts(s, slot);
    ShowPages(s);
    if (Multiplier* dxcc = m_dxcc.window.get()) dxcc->ShowState(std::move(info));
}

// ---- Asking the host --------------------------------------------------------------

std::optional<Text> Setup::AskEntryCall() {
    Text call;
    {
        const HostCallInProgress inHostCall;
        call = HostEntryText(m_host).value_or(Text());
    }
    if (g_windowThread.Closing()) return std::nullopt;  // the answer came while closing began
    return call;
}

std::optional<std::optional<double>> Setup::AskFrequency() {
    std::optional<double> frequency;
    {
        const HostCallInProgress inHostCall;
        frequency = HostFrequency(m_host);
    }
    if (g_windowThread.Closing()) return std::nullopt;
    return frequency;
}

void Setup::FollowFrequency(double hertz) {
    // A move of more than 300 Hz from where the host was last told.
    if (std::fabs(hertz - g_lastFrequency) <= 300) return;
    {
        const HostCallInProgress inHostCall;
        HostCommand(m_host, "<SP1>");
    }
    g_lastFrequency = hertz;
}

// ---- Showing --------------------------------------------------------------------

void Setup::ShowCallBeingTyped(const Text& call) {
    g_currentCall = call;
    if (Multiplier* dxcc = m_dxcc.window.get()) {
        InfoButtonState info = dxcc->m_infoButton.State();
        info.call = call;
        dxcc->m_infoButton.SetState(std::move(info));
    }
}

InfoButtonState Setup::WorkedWithState(const Text& call, const DisplaySnapshot& s) {
    // The last QSO with the call on each band; "   -" where there is none.
    InfoButtonState info;
    info.call = call;
    info.band = g_currentBand;
    for (int r = 0; r < kInfoButtonBands; ++r) {
        const WorkedWithEntry& e = s.workedWith[static_cast<size_t>(r)];
        info.rows[r] = {s.rowLabels[static_cast<size_t>(r)], e.worked ? e.mode : "   -", e.worked ? e.time : "   -",
                        e.worked ? e.nrRcvd : "   -"};
    }
    info.mults = s.mults;
    return info;
}

void Setup::ShowWorkedWith(const InfoButtonState& info, const DisplaySnapshot& s) {
    Multiplier* dxcc = m_dxcc.window.get();
    if (!dxcc) return;
    dxcc->m_infoButton.SetState(info);
    if (!info.call.empty()) dxcc->SetText(WorkedWithTitle(s.russianUi, s.contestYear, info.call));
}

void Setup::ShowTitles(const DisplaySnapshot& s, int slot) {
    const Text label = kBandSlotLabels[slot];
    const Text title = WorkedDxccTitle(s.russianUi, s.contestYear, static_cast<int>(s.mults.size()), label);
    if (Multiplier* dxcc = m_dxcc.window.get(); dxcc && g_currentCall.empty()) dxcc->SetText(title);
    if (Multiplier_Mult* ext = m_dxccExt.window.get()) ext->SetText(title);
    if (Call_Area* area = m_callArea.window.get()) area->SetText(CallAreaTitle(s.russianUi, label));
}

void Setup::ShowDistricts(const DisplaySnapshot& s, int slot) {
    Call_Area* area = m_callArea.window.get();
    if (!area) return;
    if (slot != g_areaBand) {
        g_areaBand = slot;
        area->ResetDistricts();
    }
    // The districts show the band's lists as they are now: marked when
    // listed, green again when a removal took them out of the lists (a
    // refresh between the removal and the next summary may have marked them
    // from the lists of before).
    bool listed[kDistrictCount] = {};
    for (const TextList* list : {&s.areasK, &s.areasVE, &s.areasJA, &s.areasVK})
        for (const Text& key : *list) {
            const int k = DistrictOfAreaKey(key);
            if (k < 0) continue;
            listed[k] = true;
            area->MarkDistrict(k);
        }
    for (int k = 0; k < kDistrictCount; ++k)
        if (!listed[k]) area->UnmarkDistrict(k);
    area->PushToControls();
}

void Setup::ShowPages(const DisplaySnapshot& s) {
    if (Multiplier_Mult* ext = m_dxccExt.window.get()) ext->ShowWorked(s.mults);
}
