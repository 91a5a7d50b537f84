#include "views/view_window.h"

#include <algorithm>
#include <vector>

#include "engine/settings.h"
#include "platform/win32/module.h"

namespace {

// The item's text; the Russian one in Windows-1251 bytes.
const char* const kMultHintsItem = "Mult hints";
const char* const kMultHintsItemRussian = "\xCF\xEE\xE4\xF1\xEA\xE0\xE7\xEA\xE8 \xEC\xED\xEE\xE6\xE8\xF2\xE5\xEB\xE5\xE9";
bool g_multHints = false;
std::function<void()> g_multHintsToggled;
// The view windows whose system menu has the item.
std::vector<HWND> g_menuWindows;

void CheckMultHintsItem(HWND window) {
    if (HMENU menu = GetSystemMenu(window, FALSE))
        CheckMenuItem(menu, kMultHintsCommand, MF_BYCOMMAND | (g_multHints ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace

bool MultHintsOn() { return g_multHints; }
void SetMultHintsToggled(std::function<void()> handler) { g_multHintsToggled = std::move(handler); }

ViewWindow::ViewWindow(int templateId, const WindowPositionKeys& keys)
    : ModelessDialog(ModuleInstance(), templateId), m_keys(keys) {
    RouteMessage(WM_SETCURSOR, [this](WPARAM, LPARAM) -> Reply {
        RememberPosition(Handle(), m_keys);
        return kDefault;
    });
    RouteMessage(WM_SYSCOMMAND, [](WPARAM command, LPARAM) -> Reply {
        if ((command & 0xFFF0) != kMultHintsCommand) return kDefault;
        ToggleMultHints();
        return 0;
    });
    RouteMessage(WM_DESTROY, [this](WPARAM, LPARAM) -> Reply {
        g_menuWindows.erase(std::remove(g_menuWindows.begin(), g_menuWindows.end(), Handle()), g_menuWindows.end());
        return kDefault;
    });
}

ViewWindow::~ViewWindow() {
    // Also for a window abandoned at an unload, which no longer has a handle
    // here and gets no WM_DESTROY through this object.
    g_menuWindows.erase(std::remove(g_menuWindows.begin(), g_menuWindows.end(), m_menuWindow), g_menuWindows.end());
}

void ViewWindow::AddMultHintsItem() {
    g_multHints = ReadSettingFlag(kMultHintsSetting);
    HMENU menu = GetSystemMenu(Handle(), FALSE);
    if (!menu) return;
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, kMultHintsCommand, m_look.russian ? kMultHintsItemRussian : kMultHintsItem);
    m_menuWindow = Handle();
    g_menuWindows.push_back(m_menuWindow);
    for (HWND window : g_menuWindows) CheckMultHintsItem(window);
}

void ViewWindow::ToggleMultHints() {
    g_multHints = !g_multHints;
    WriteSettingFlag(kMultHintsSetting, g_multHints);
    for (HWND window : g_menuWindows) CheckMultHintsItem(window);
    if (g_multHintsToggled) g_multHintsToggled();
}

bool ViewWindow::Open(const Look& look) {
    m_look = look;
    if (!Create()) return false;
    Show(SW_SHOWNOACTIVATE);
    return true;
}

void ViewWindow::ShowTitle(const Text& title) {
    if (!Handle()) return;
    if (m_title && *m_title == title) return;
    if (SetText(title)) m_title = title;
    else m_title.reset();
}

bool ViewWindow::OnInitDialog() {
    m_title.reset();  // the template's caption
    Dialog::OnInitDialog();
    OpenContents();
    MoveToStoredPosition(Handle(), m_keys);
    if (m_look.onTop) MakeTopmost();
    // Both icons: a caption without one makes the system load its default
    // icon while the window paints.
    SetLargeIcon(m_look.icon);
    SetSmallIcon(m_look.icon);
    DisableSystemClose();
    AddMultHintsItem();
    // The system would give the focus to the first control, activating
    // the window: the operator's focus stays in the host.
    return false;
}
