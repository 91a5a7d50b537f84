#include "views/view_window.h"

#include "platform/win32/module.h"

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

bool ViewWindow::OnInitDialog() {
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
