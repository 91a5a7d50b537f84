/*
 * Hosts the DXCC list window's single info button, which is attached when the contents open and
 * stretched to the client area on every resize. It is given new states that are invalidated only
 * when its picture is behind.
 */
#include "views/multiplier_window.h"

#include "resources/resource_ids.h"

namespace {
const WindowPositionKeys kKeys{kDxccXSetting, kDxccYSetting};
}  // namespace

Multiplier::Multiplier() : ViewWindow(IDD_MULTIPLIER, kKeys) {
    RouteMessage(WM_SIZE, [this](WPARAM, LPARAM) -> Reply {
        FitInfoButton();
        return kDefault;
    });
}

void Multiplier::OpenContents() { m_infoButton.Attach(IDC_MULTIPLIER_INFO, Handle()); }

void Multiplier::FitInfoButton() {
    HWND button = Item(IDC_MULTIPLIER_INFO);
    if (!button) return;  // the first size message comes before the controls
    RECT client;
    GetClientRect(Handle(), &client);
    // A 300 by 200 client area gives a button at 1,1 sized 296 by 196.
    MoveWindow(button, 1, 1, client.right - 4, client.bottom - 4, TRUE);
}

void Multiplier::ShowState(InfoButtonState state, Repaint repaint) {
    m_infoButton.SetState(std::move(state));
    if (repaint == Repaint::Later || !m_infoButton.Stale()) return;  // the picture shows this state already
    if (HWND button = Item(IDC_MULTIPLIER_INFO)) InvalidateRect(button, nullptr, FALSE);
}

void Multiplier::ForgetShown() {
    ViewWindow::ForgetShown();
    m_infoButton.ForgetPainted();
}
