#include "ui/setup_window.h"

#include "engine/display_snapshot.h"
#include "engine/settings.h"
#include "platform/win32/module.h"
#include "platform/win32/window.h"
#include "resources/resource_ids.h"
#include "ui/ui_state.h"
#include "views/refresh_mode.h"
#include "views/window_position.h"

namespace {

const WindowPositionKeys kSetupPosition{kSetupXSetting, kSetupYSetting};

// The captions in English and Russian (Windows-1251 bytes).
struct SetupTexts {
    const char* titleFormat;
    const char* label;
    const char* dxcc;
    const char* callArea;
    const char* dxccExt;
    const char* onTop;
};
const SetupTexts kEnglish{"Setup SARTG-WW-RTTY-%s", "To display", "DXCC", "Area JA,W,VE,VK", "Extended DXCC",
                          "Window on top"};
const SetupTexts kRussian{"\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE8 SARTG-WW-RTTY%s",
                          "\xCE\xF2\xEE\xE1\xF0\xE0\xE6\xE0\xF2\xFC",
                          "\xD1\xF2\xF0\xE0\xED\xFB DXCC",
                          "\xD0\xE0\xE9\xEE\xED\xFB JA,W,VE,VK",
                          "\xD0\xE0\xF1\xF8. DXCC",
                          "\xCF\xEE\xE2\xE5\xF0\xF5 \xEE\xEA\xEE\xED"};

}  // namespace

Setup::Setup(HICON icon, WindowThread& thread)
    : ModalDialog(ModuleInstance(), IDD_SETUP),
      m_icon(icon),
      m_windowThread(thread),
      m_dxcc{nullptr, &m_showDxcc, kDxccViewSetting},
      m_dxccExt{nullptr, &m_showDxccExt, kDxccExtViewSetting},
      m_callArea{nullptr, &m_showCallArea, kCallAreaViewSetting, &g_callAreaWindow} {
    // The operator's focus stays in the host until they click here.
    ShowWithoutActivation();
    RouteCommand(IDC_SETUP_DXCC, [this] { OnShowDxcc(); });
    RouteCommand(IDC_SETUP_DXCC_EXT, [this] { OnShowDxccExt(); });
    RouteCommand(IDC_SETUP_CALL_AREA, [this] { OnShowCallArea(); });
    RouteCommand(IDC_SETUP_ON_TOP, [this] { OnWindowOnTop(); });
    RouteControlColor([this](HDC dc, HWND) {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 240, 198));
        return m_brush.Get();
    });
    RouteMessage(WM_SETCURSOR, [this](WPARAM, LPARAM) -> Reply {
        RememberPosition(Handle(), kSetupPosition);
        return kDefault;
    });
    RouteMessage(WM_STATS_UPDATE, [this](WPARAM, LPARAM) -> Reply {
        OnStatsUpdate();
        return 0;
    });
    RouteMessage(kResetDistrictsMessage, [this](WPARAM, LPARAM) -> Reply {
        if (m_windowThread.TakeDistrictReset() && !m_windowThread.Closing() && m_callArea.window)
            m_callArea.window->ResetDistricts();
        return 0;
    });
}

Setup::~Setup() {
    SetMultHintsToggled(nullptr);
    CloseViews();
}

void Setup::DoDataExchange(DataExchange& dx) {
    dx.Check(IDC_SETUP_DXCC, m_showDxcc);
    dx.Check(IDC_SETUP_DXCC_EXT, m_showDxccExt);
    dx.Check(IDC_SETUP_CALL_AREA, m_showCallArea);
    dx.Check(IDC_SETUP_ON_TOP, m_onTop);
}

bool Setup::OnInitDialog() {
    Dialog::OnInitDialog();
    // The host's thread may close this window from now on.
    m_windowThread.SetupWindowOpened(Handle());

    MoveToStoredPosition(Handle(), kSetupPosition);
    m_showDxccExt = ReadSettingFlag(kDxccExtViewSetting);
    m_showDxcc = ReadSettingFlag(kDxccViewSetting);
    m_showCallArea = ReadSettingFlag(kCallAreaViewSetting);
    // The box shows what the views will do: they open topmost exactly when
    // it is checked.
    m_onTop = ReadSettingFlag(kOnTopSetting);
    // Diagnostic: every refresh pushes everything again (views/refresh_mode.h).
    SetViewsPushEverything(ReadSettingFlag(kPushAllSetting));
    MakeTopmost();  // always, whatever "Window on top" says
    m_brush = SolidBrush(RGB(255, 250, 198));
    // Both icons: a caption without one makes the system load its default.
    SetLargeIcon(m_icon);
    SetSmallIcon(m_icon);

    ComPtr<IDispatch> host;
    if (SUCCEEDED(GetActiveDispatch(kHostProgId, host))) m_host.Attach(std::move(host));
    {
        const HostCallInProgress inHostCall(m_windowThread);
        HostCommand(m_host, "<MODE:RTTY>");
        HostCommand(m_host, "<BAUDRATE:45.45>");
    }

    const DisplaySnapshot engine = TakeDisplaySnapshot(Text(), -1);
    const Text& year = engine.contestYear;
    const bool russian = engine.russianUi;
    m_russian = russian;
    const SetupTexts& texts = russian ? kRussian : kEnglish;
    SetText(Format(texts.titleFormat, year.c_str()));
    SetDlgItemTextA(Handle(), IDC_SETUP_LABEL, texts.label);
    SetDlgItemTextA(Handle(), IDC_SETUP_DXCC, texts.dxcc);
    SetDlgItemTextA(Handle(), IDC_SETUP_CALL_AREA, texts.callArea);
    SetDlgItemTextA(Handle(), IDC_SETUP_DXCC_EXT, texts.dxccExt);
    SetDlgItemTextA(Handle(), IDC_SETUP_ON_TOP, texts.onTop);
    if (!russian) MoveWindow(Item(IDC_SETUP_LABEL), 85, 12, 100, 20, TRUE);
    PushToControls();
    // The view windows' "Mult hints" switch applies at the next refresh.
    SetMultHintsToggled([this] { AskForRefresh(); });
    // The first refresh runs as soon as the loop starts; it also opens the
    // view windows whose flags were read as 1.
    Post(WM_STATS_UPDATE);
    DisableSystemClose();
    // The system would give the focus to the first box, activating the
    // window: the operator's focus stays in the host.
    return false;
}

// ---- The view windows ---------------------------------------------------------

template <typename W>
void Setup::CloseView(View<W>& view, bool abandon) {
    if (view.published) *view.published = nullptr;
    std::unique_ptr<W> window = std::move(view.window);
    if (!window) return;
    if (abandon) window->AbandonWindows();
    else window->Destroy();
}

template <typename W>
void Setup::OpenView(View<W>& view) {
    view.window = std::make_unique<W>();
    if (view.published) *view.published = view.window.get();
    view.window->Open({m_onTop != 0, m_russian, m_icon});
}

template <typename W>
void Setup::ToggleView(View<W>& view) {
    // The window decides, not the box or the flag.
    if (view.window) {
        CloseView(view);
        *view.flag = 0;
        WriteSettingFlag(view.key, false);
    } else {
        OpenView(view);
        *view.flag = 1;
        WriteSettingFlag(view.key, true);
    }
    AskForRefresh();
}

template <typename W>
void Setup::KeepViewAsFlagged(View<W>& view) {
    if (*view.flag != 1) return;
    if (!view.window) OpenView(view);
    // Dismissed with Esc (hidden) or never made: the view is off.
    if (!view.window->IsVisible()) {
        CloseView(view);
        *view.flag = 0;
        WriteSettingFlag(view.key, false);
        PushToControls();
    }
}

void Setup::UpdateViews() {
    KeepViewAsFlagged(m_dxcc);
    KeepViewAsFlagged(m_callArea);
    KeepViewAsFlagged(m_dxccExt);
}

void Setup::CloseViews(bool abandon) {
    CloseView(m_dxcc, abandon);
    CloseView(m_callArea, abandon);
    CloseView(m_dxccExt, abandon);
}

void Setup::AskForRefresh() {
    g_refreshPending = 1;
    Post(WM_STATS_UPDATE);
}

void Setup::OnShowDxcc() { ToggleView(m_dxcc); }
void Setup::OnShowDxccExt() { ToggleView(m_dxccExt); }
void Setup::OnShowCallArea() { ToggleView(m_callArea); }

void Setup::OnWindowOnTop() {
    m_onTop = !m_onTop;
    WriteSettingFlag(kOnTopSetting, m_onTop != 0);
    // The open views close; the refresh reopens those still switched on,
    // and they read the new choice as they open.
    CloseView(m_dxccExt);
    CloseView(m_callArea);
    CloseView(m_dxcc);
    PushToControls();
    AskForRefresh();
}
