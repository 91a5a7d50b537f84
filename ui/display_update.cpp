// The refresh, run by the setup window for each WM_STATS_UPDATE. It reads as
// its steps: the views kept as their switches say (all there is to do
// without the host's object); the host asked for the call in its entry
// field, which the DXCC window shows at once (while a call is partly typed
// nothing else moves); the host asked for its frequency; the engine copied
// once (one snapshot, of the band last shown when the frequency is on no
// band); the worked-with table shown from that copy, and, when the
// frequency is on a band, the titles, the districts and the pages. Once
// closing has begun no new host call is made and nothing more is shown. No
// lock is held while the host is called or a window paints.
#include <cmath>

#include "engine/display_snapshot.h"
#include "ui/display_rules.h"
#include "ui/mult_hint_rules.h"
#include "ui/mult_hints_view.h"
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
    if (m_windowThread.Closing()) return;
    UpdateViews();
    if (!m_host.HasObject()) return;

    const HostAnswer<Text> entry = AskHost([this] { return HostEntryText(m_host).value_or(Text()); });
    if (entry.closing) return;
    const Text& call = entry.value;
    ShowCallBeingTyped(call);
    if (PartlyTyped(call)) return;  // nothing else moves while a call is typed

    const HostAnswer<std::optional<double>> answer = AskHost([this] { return HostFrequency(m_host); });
    if (answer.closing) return;
    const std::optional<double>& frequency = answer.value;  // none when the host gave none
    const int slot = frequency ? BandSlotOfFrequency(*frequency) : -1;
    // A frequency outside the bands keeps the lists of the band last shown.
    const DisplaySnapshot s = TakeDisplaySnapshot(call, slot >= 0 ? slot : g_currentBand, MultHintsOn());

    InfoButtonState info = WorkedWithState(call, s);
    ShowWorkedWith(info, s);
    if (frequency) FollowFrequency(*frequency);
    if (slot < 0) return;
    g_currentBand = slot;
    info.band = slot;

    ShowTitles(s, slot);
    ShowDistricts(s, slot);
    ShowPages(s);
    if (Multiplier* dxcc = m_dxcc.window.get()) dxcc->ShowState(std::move(info));
}

// ---- Asking the host --------------------------------------------------------------

template <typename Call>
auto Setup::AskHost(Call call) -> HostAnswer<decltype(call())> {
    HostAnswer<decltype(call())> answer;
    if (m_windowThread.Closing()) return answer;  // no new host call once closing has begun
    {
        const HostCallInProgress inHostCall(m_windowThread);
        answer.value = call();
    }
    answer.closing = m_windowThread.Closing();  // the answer came while closing began
    return answer;
}

void Setup::FollowFrequency(double hertz) {
    // A move of more than 300 Hz from where the host was last told.
    if (std::fabs(hertz - g_lastFrequency) <= 300 || m_windowThread.Closing()) return;
    {
        const HostCallInProgress inHostCall(m_windowThread);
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
    FillMultColumn(s, info);
    return info;
}

void Setup::ShowWorkedWith(const InfoButtonState& info, const DisplaySnapshot& s) {
    Multiplier* dxcc = m_dxcc.window.get();
    if (!dxcc) return;
    dxcc->m_infoButton.SetState(info);
    if (!info.call.empty()) dxcc->ShowTitle(WorkedWithTitle(s.russianUi, s.contestYear, info.call));
}

void Setup::ShowTitles(const DisplaySnapshot& s, int slot) {
    const Text label = kBandSlotLabels[slot];
    const Text title = WorkedDxccTitle(s.russianUi, s.contestYear, static_cast<int>(s.mults.size()), label);
    if (Multiplier* dxcc = m_dxcc.window.get(); dxcc && g_currentCall.empty()) dxcc->ShowTitle(title);
    if (Multiplier_Mult* ext = m_dxccExt.window.get()) ext->ShowTitle(title);
    if (Call_Area* area = m_callArea.window.get()) area->ShowTitle(CallAreaTitle(s.russianUi, label));
}

void Setup::ShowDistricts(const DisplaySnapshot& s, int slot) {
    Call_Area* area = m_callArea.window.get();
    if (!area) return;
    const bool newBand = slot != g_areaBand;
    g_areaBand = slot;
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
        }
    area->ShowDistricts(listed, DistrictHints(s.hints), newBand);
}

void Setup::ShowPages(const DisplaySnapshot& s) {
    Multiplier_Mult* ext = m_dxccExt.window.get();
    if (!ext) return;
    ext->ShowWorked(s.mults);
    ShowPageHints(s, *ext);
}
