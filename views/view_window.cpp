#include "views/view_window.h"

#include "platform/win32/module.h"
#include "views/refresh_mode.h"

ViewWindow::ViewWindow(int templateId, const WindowPositionKeys& keys)
    : ModelessDialog(ModuleInstance(), templateId), m_keys(keys) {
    RouteMessage(WM_SETCURSOR, [this](WPARAM, LPARAM) -> Reply {
        RememberPosition(Handle(), m_keys);
        return kDefault;
    });
}

bool ViewWindow::Open(bool onTop, HICON icon) {
    m_onTop = onTop;
    m_icon = icon;
    if (!Create()) return false;
    Show(SW_SHOW);
    return true;
}

void ViewWindow::ShowTitle(const Text& title) {
    if (!Handle()) return;
    if (m_title && *m_title == title && !ViewsPushEverything()) return;
    if (SetText(title)) m_title = title;
    else m_title.reset();
}

bool ViewWindow::OnInitDialog() {
    m_title.reset();  // the template's caption
    Dialog::OnInitDialog();
    OpenContents();
    MoveToStoredPosition(Handle(), m_keys);
    if (m_onTop) MakeTopmost();
    // Both icons: a caption without one makes the system load its default
    // icon while the window paints.
    SetLargeIcon(m_icon);
    SetSmallIcon(m_icon);
    DisableSystemClose();
    return true;
}
