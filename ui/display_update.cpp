// The refresh, run by the setup window for each WM_STATS_UPDATE. It reads as
// its steps: the views kept as their switches say (all there is to do
// without the host's object); the host asked for the call in its entry
// field (while a call is partly typed nothing else moves, and the DXCC list
// shows the call at its next paint); the host asked for its frequency; the
// engine copied once (one snapshot, of the band last shown when the
// frequency is on no band); then, from that copy, the worked-with title and,
// when the frequency is on a band, the titles, the districts, the pages and
// the DXCC list (on no band the list shows the table at its next paint).
// Once closing has begun no new host call is made and nothing more is
// shown. No lock is held while the host is called or a window paints.
#include <cmath>

#include "engine/display_snapshot.h"
#include "ui/display_rules.h"
#include "ui/mult_hint_rules.h"
#include "ui/mult_hints_view.h"
#include "ui/setup_window.h"
#include "ui/ui_state.h"
#include "ui/window_thread.h"
#include "views/refresh_mode.h"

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
    m_windowThread.Settled();
    if (!m_host.HasObject()) return;

    const HostAnswer<Text> entry = AskHost([this] { return HostEntryText(m_host).value_or(Text()); });
    if (entry.closing) return;
    const Text& call = entry.value;
    g_currentCall = call;
    if (PartlyTyped(call)) {
        // Nothing else moves while a call is typed; the list's next paint
        // shows the call.
        ShowCallBeingTyped(call);
        return;
    }

    const HostAnswer<std::optional<double>> answer = AskHost([this] { return HostFrequency(m_host); });
    if (answer.closing) {
        ShowCallBeingTyped(call);
        return;
    }
    const std::optional<double>& frequency = answer.value;  // none when the host gave none
    const int slot = frequency ? BandSlotOfFrequency(*frequency) : -1;
    // A frequency outside the bands keeps the lists of the band last shown.
    const DisplaySnapshot s = TakeDisplaySnapshot(call, slot >= 0 ? slot : g_currentBand, MultHintsOn());
    // Diagnostic: every view sets everything again (views/refresh_mode.h).
    if (ViewsPushEverything()) ForgetWhatViewsShow();

    InfoButtonState info = WorkedWithState(call, s);
    ShowWorkedWithTitle(s, call);
    if (frequency) FollowFrequency(*frequency);
    if (slot < 0) {
        // No band: the titles, districts and pages stay as they are, and the
        // list's next paint shows the table.
        ShowWorkedWith(std::move(info), Multiplier::Repaint::Later);
        return;
    }
    g_currentBand = slot;

    ShowTitles(s);
    ShowDistricts(s);
    ShowPages(s);
    ShowWorkedWith(std::move(info), Multiplier::Repaint::Now);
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
    Multiplier* dxcc = m_dxcc.window.get();
    if (!dxcc) return;
    InfoButtonState info = dxcc->State();
    info.call = call;
    dxcc->ShowState(std::move(info), Multiplier::Repaint::Later);
}

InfoButtonState Setup::WorkedWithState(const Text& call, const DisplaySnapshot& s) {
    // The last QSO with the call on each band; "   -" where there is none.
    InfoButtonState info;
    info.call = call;
    info.band = s.slot;  // the band its lists are of: the frequency's, or the one last shown
    for (int r = 0; r < kInfoButtonBands; ++r) {
        const WorkedWithEntry& e = s.workedWith[static_cast<size_t>(r)];
        info.rows[r] = {s.rowLabels[static_cast<size_t>(r)], e.worked ? e.mode : "   -", e.worked ? e.time : "   -",
                        e.worked ? e.nrRcvd : "   -"};
    }
    info.mults = s.mults;
    FillMultColumn(s, info);
    return info;
}

void Setup::ShowWorkedWithTitle(const DisplaySnapshot& s, const Text& call) {
    Multiplier* dxcc = m_dxcc.window.get();
    if (dxcc && !call.empty()) dxcc->ShowTitle(WorkedWithTitle(s.russianUi, s.contestYear, call));
}

void Setup::ShowWorkedWith(InfoButtonState info, Multiplier::Repaint repaint) {
    if (Multiplier* dxcc = m_dxcc.window.get()) dxcc->ShowState(std::move(info), repaint);
}

void Setup::ForgetWhatViewsShow() {
    if (Multiplier* dxcc = m_dxcc.window.get()) dxcc->ForgetShown();
    if (Multiplier_Mult* ext = m_dxccExt.window.get()) ext->ForgetShown();
    if (Call_Area* area = m_callArea.window.get()) area->ForgetShown();
}

void Setup::ShowTitles(const DisplaySnapshot& s) {
    const Text label = kBandSlotLabels[s.slot];
    const Text title = WorkedDxccTitle(s.russianUi, s.contestYear, static_cast<int>(s.mults.size()), label);
    if (Multiplier* dxcc = m_dxcc.window.get(); dxcc && g_currentCall.empty()) dxcc->ShowTitle(title);
    if (Multiplier_Mult* ext = m_dxccExt.window.get()) ext->ShowTitle(title);
    if (Call_Area* area = m_callArea.window.get()) area->ShowTitle(CallAreaTitle(s.russianUi, label));
}

void Setup::ShowDistricts(const DisplaySnapshot& s) {
    Call_Area* area = m_callArea.window.get();
    if (!area) return;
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
    area->ShowDistricts(listed, DistrictHints(s.hints));
}

void Setup::ShowPages(const DisplaySnapshot& s) {
    Multiplier_Mult* ext = m_dxccExt.window.get();
    if (!ext) return;
    ext->ShowWorked(s.mults);
    ShowPageHints(s, *ext);
}
