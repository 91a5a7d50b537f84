// What the three view windows (the DXCC list, the extended DXCC window and
// the call-area window) have in common: they open modelessly with no parent
// at the position their settings keys give, topmost when the operator asked
// for it, with the plug-in's icon and the system menu's Close disabled;
// they remember where the operator moved them; Enter never closes them and
// Esc (or WM_CLOSE) hides them, after which the setup window forgets them.
//
// Window thread only: a view window is made, used and destroyed on the
// thread that runs the setup window.
#pragma once

#include <windows.h>

#include "platform/win32/dialog.h"
#include "views/window_position.h"

class ViewWindow : public ModelessDialog {
public:
    // Creates the window and shows it; false when it could not be created.
    // `onTop` makes it a topmost window; `icon` (not owned) is its large and
    // small icon.
    bool Open(bool onTop, HICON icon);
    // Lets the window and its child dialogs go without destroying them
    // (ModelessDialog::Abandon).
    virtual void AbandonWindows() { Abandon(); }

protected:
    ViewWindow(int templateId, const WindowPositionKeys& keys);

    // The fields to the controls, the window's own contents (OpenContents),
    // then the position, the topmost state, the icon and the disabled Close.
    bool OnInitDialog() final;
    // The contents of the window, made when it opens (its controls exist).
    virtual void OpenContents() {}
    // Enter never closes a view window.
    void OnOK() override {}

private:
    WindowPositionKeys m_keys;
    bool m_onTop = false;
    HICON m_icon = nullptr;
};
