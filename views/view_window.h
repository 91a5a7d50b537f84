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

#include <functional>
#include <optional>

#include "platform/text.h"
#include "platform/win32/dialog.h"
#include "views/window_position.h"

// The "Mult hints" switch: a checked item of each view window's system
// menu ("Mult hints", in Russian for a Russian operator), one switch for all
// three, kept in the settings as "mult_hints" ("1" on; missing or "0" off). With it on, the windows show where the call being
// typed is still a multiplier and what the band still lacks.
//
// The system-menu command of the item (its low four bits clear, as the
// system keeps them for itself).
constexpr UINT kMultHintsCommand = 0x0180;
// The switch as last read from the settings or toggled. Window thread only.
bool MultHintsOn();
// What runs after the operator toggled the switch (the setup window asks
// for the next refresh); null for nothing. Window thread only.
void SetMultHintsToggled(std::function<void()> handler);

class ViewWindow : public ModelessDialog {
public:
    ~ViewWindow() override;

    // How a view window opens: topmost or not, its texts in Russian or
    // English, and its large and small icon (not owned).
    struct Look {
        bool onTop = false;
        bool russian = false;
        HICON icon = nullptr;
    };
    // Creates the window and shows it without activating it (the operator's
    // focus stays where it is); false when it could not be created.
    bool Open(const Look& look);
    // Lets the window and its child dialogs go without destroying them
    // (ModelessDialog::Abandon).
    virtual void AbandonWindows() { Abandon(); }
    // Sets the window's title, unless the last title set is this one.
    // Nothing before the window exists.
    void ShowTitle(const Text& title);
    // Forgets what the window shows: the next refresh sets everything again,
    // whether it changed or not (refresh_mode.h).
    virtual void ForgetShown() { m_title.reset(); }

protected:
    ViewWindow(int templateId, const WindowPositionKeys& keys);

    // The fields to the controls, the window's own contents (OpenContents),
    // then the position, the topmost state, the icon and the disabled Close.
    // No control takes the focus.
    bool OnInitDialog() final;
    // The contents of the window, made when it opens (its controls exist).
    virtual void OpenContents() {}
    // Enter never closes a view window.
    void OnOK() override {}

private:
    // Reads the switch from the settings and adds the item to the system menu.
    void AddMultHintsItem();
    // Flips the switch, keeps it, checks the item of every view window and
    // tells the setup window.
    static void ToggleMultHints();

    WindowPositionKeys m_keys;
    Look m_look;
    HWND m_menuWindow = nullptr;  // the window whose system menu got the item
    std::optional<Text> m_title;  // the last title set on this window
};
