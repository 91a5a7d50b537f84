// The refresh: every window brought up to date in one pass, run by the setup
// window for each WM_STATS_UPDATE. The engine's data comes through one
// snapshot taken under the state lock; no lock is held while the host's
// automation object is called or a window paints.
#include "ui/display_update.h"

#include <cmath>

#include "engine/display_snapshot.h"
#include "platform/win32/window.h"
#include "ui/setup_window.h"
#include "ui/ui_state.h"
#include "ui/window_thread.h"

int BandSlotOfFrequency(double hertz) {
    if (!std::isfinite(hertz)) return -1;
    const double megahertz = std::trunc(hertz / 1000000.0);
    const int table[][2] = {{1, 0}, {3, 1}, {7, 2}, {14, 3}, {21, 4}, {28, 5}};
    for (const auto& row : table)
        if (megahertz == row[0]) return row[1];
    return -1;
}

Text WorkedWithTitle(bool russian, const Text& year, const Text& call) {
    return Format(russian ? "SARTG-WW-RTTY-%s \xF0\xE0\xE1\xEE\xF2\xE0\xEB \xF1 %s" : "SARTG-WW-RTTY-%s worked with %s",
                  year.c_str(), call.c_str());
}

Text WorkedDxccTitle(bool russian, const Text& year, int count, const Text& slotLabel) {
    return Format(russian ? "SARTG-WW-RTTY-%s \xEE\xF2\xF0\xE0\xE1\xEE\xF2\xE0\xED\xEE DXCC %i \xE8\xE7 338 \xED\xE0 %s"
                          : "SARTG-WW-RTTY-%s worked DXCC %i of 338 on %s",
                  year.c_str(), count, slotLabel.c_str());
}

Text CallAreaTitle(bool russian, const Text& slotLabel) {
    return Format(russian ? "\xD0\xE0\xE9\xEE\xED\xFB \xED\xE0 %s" : "Area on %s", slotLabel.c_str());
}

int DistrictOfAreaKey(const Text& key) {
    // Groups in index order.
    const char* const groups[4] = {"K", "VE", "JA", "VK"};
    for (int g = 0; g < 4; ++g) {
        const Text prefix = groups[g];
        if (key.size() != prefix.size() + 1 || key.compare(0, prefix.size(), prefix) != 0) continue;
        const char digit = key.back();
        if (digit < '0' || digit > '9') return -1;
        return 10 * g + (digit == '0' ? 9 : digit - '1');
    }
    return -1;
}

void Setup::OnStatsUpdate() {
    // Every way out asks for the next refresh.
    struct RefreshDone {
        ~RefreshDone() { g_refreshPending = 1; }
    } done;
    if (WindowsClosing()) return;

    UpdateViews();
    if (!m_host.HasObject()) return;

    const Text call = HostEntryText(m_host).value_or(Text());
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

    const std::optional<double> frequency = HostFrequency(m_host);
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
        if (!call.empty()) Window(dxcc->Handle()).SetText(WorkedWithTitle(s.russianUi, s.contestYear, call));
    }

    if (frequency && std::fabs(*frequency - g_lastFrequency) > 300) {
        HostCommand(m_host, "<SP1>");
        g_lastFrequency = *frequency;
    }
    if (slot < 0) return;
    g_currentBand = slot;
    info.band = slot;

    const Text label = kBandSlotLabels[slot];
    const Text dxccTitle = WorkedDxccTitle(s.russianUi, s.contestYear, static_cast<int>(s.mults.size()), label);
    if (call.empty() && dxcc) Window(dxcc->Handle()).SetText(dxccTitle);
    if (Multiplier_Mult* ext = m_dxccExt.window.get()) Window(ext->Handle()).SetText(dxccTitle);

    if (Call_Area* area = m_callArea.window.get()) {
        if (slot != g_areaBand) {
            g_areaBand = slot;
            area->ResetDistricts();
        }
        Window(area->Handle()).SetText(CallAreaTitle(s.russianUi, label));
        for (const TextList* list : {&s.areasK, &s.areasVE, &s.areasJA, &s.areasVK})
            for (const Text& key : *list) area->MarkDistrict(DistrictOfAreaKey(key));
        area->PushToControls();
    }

    if (Multiplier_Mult* ext = m_dxccExt.window.get()) ext->ShowWorked(s.mults);
    if (dxcc) dxcc->ShowState(std::move(info));
}
