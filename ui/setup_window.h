// `Setup`, the setup window: the window thread's modal dialog. Its modal
// loop is the thread's only message loop; the three view windows are made
// from it and live in it. Four check boxes open and close the DXCC list,
// the extended DXCC window and the call-area window, and choose whether
// they open topmost. It connects to the host's automation object when it
// opens and is the target of the refresh message (WM_STATS_UPDATE), whose
// handler brings every window up to date (display_update.cpp).
//
// Window thread only, except the messages other threads post to it.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <optional>

#include "platform/win32/com.h"
#include "platform/win32/dialog.h"
#include "platform/win32/handles.h"
#include "engine/display_snapshot.h"
#include "engine/settings.h"
#include "platform/text.h"
#include "ui/window_thread.h"
#include "views/call_area_window.h"
#include "views/multiplier_mult_window.h"
#include "views/multiplier_window.h"

// The refresh message (WM_USER + 500), posted to the setup window.
constexpr UINT WM_STATS_UPDATE = WM_USER + 500;
// Posted by the host's thread when a QSO left the log: the districts of the
// call-area window go green and unmarked.
constexpr UINT kResetDistrictsMessage = WM_APP + 1;

class Setup : public ModalDialog {
public:
    // `icon` (not owned) is the plug-in's icon for every window of the
    // thread; `thread` is the window thread that runs this window.
    Setup(HICON icon, WindowThread& thread);
    ~Setup() override;

    // Closes and frees the view windows (at the end of the thread). With
    // `abandon` (the library unloads) their windows are only hidden and cut
    // off, and the system destroys them with the thread.
    void CloseViews(bool abandon = false);
    // Lets go of the host's automation object.
    void ReleaseHost() { m_host.Release(); }

    // The view flags, bound to check boxes 1014 to 1017.
    int m_showDxcc = 0;
    int m_showDxccExt = 0;
    int m_showCallArea = 0;
    int m_onTop = 0;

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    // One view window: its object while it is open (the one record of an
    // open view), its flag (switched on) and the flag's settings key, and
    // where the open window is published for the host's thread, if it is.
    template <typename W>
    struct View {
        std::unique_ptr<W> window;
        int* flag;
        const SettingKey& key;
        std::atomic<W*>* published = nullptr;
    };

    void OnShowDxcc();
    void OnShowDxccExt();
    void OnShowCallArea();
    void OnWindowOnTop();
    void AskForRefresh();
    template <typename W>
    void OpenView(View<W>& view);
    template <typename W>
    void ToggleView(View<W>& view);
    template <typename W>
    void CloseView(View<W>& view, bool abandon = false);
    template <typename W>
    void KeepViewAsFlagged(View<W>& view);

    // The refresh (display_update.cpp) and its steps.
    void OnStatsUpdate();
    void UpdateViews();
    // What a call into the host's object answered; `closing` when closing
    // began before the call (which is then not made) or while it ran: then
    // nothing more is shown.
    template <typename T>
    struct HostAnswer {
        bool closing = true;
        T value{};
    };
    template <typename Call>
    auto AskHost(Call call) -> HostAnswer<decltype(call())>;
    // Tells the host "<SP1>" when it moved more than 300 Hz since last told.
    void FollowFrequency(double hertz);
    // The call alone, in the DXCC list's state, for its next paint.
    void ShowCallBeingTyped(const Text& call);
    InfoButtonState WorkedWithState(const Text& call, const DisplaySnapshot& s);
    void ShowWorkedWithTitle(const DisplaySnapshot& s, const Text& call);
    // The DXCC list's whole state, once per refresh.
    void ShowWorkedWith(InfoButtonState info, Multiplier::Repaint repaint);
    void ShowTitles(const DisplaySnapshot& s);
    void ShowDistricts(const DisplaySnapshot& s);
    void ShowPages(const DisplaySnapshot& s);
    // Every open view sets everything again at this refresh.
    void ForgetWhatViewsShow();

    HICON m_icon;
    WindowThread& m_windowThread;
    bool m_russian = false;  // the captions' language, chosen at the opening
    Brush m_brush;
    DispatchDriver m_host;
    View<Multiplier> m_dxcc;
    View<Multiplier_Mult> m_dxccExt;
    View<Call_Area> m_callArea;
};
