// A view of a tab control ("SysTabControl32"): its items, its selected tab
// and its focused tab. Like `Window`, it does not own the control.
#pragma once

#include <windows.h>

#include "platform/win32/window.h"

class TabControl : public Window {
public:
    TabControl() = default;
    explicit TabControl(HWND control) : Window(control) {}

    // Registers the common control classes the plug-in's templates use (the
    // tab control among them), once per process; later calls only answer.
    // Call it before creating a dialog whose template holds a tab control.
    static bool RegisterClasses();

    // Inserts a text-only tab at `index` (0 first); returns the index it got,
    // or -1.
    int InsertItem(int index, const Text& text) const;
    int ItemCount() const;
    // The text of a tab (up to 255 characters), empty when there is none.
    Text ItemText(int index) const;

    // The selected tab, -1 for none.
    int Selection() const;
    // Selects a tab (no TCN_SELCHANGE is sent); returns the tab selected
    // before. An index that is not a tab (negative ones included) changes
    // nothing and gives -1.
    int SetSelection(int index) const;
    // The tab that has the keyboard focus (the one being clicked, during
    // TCN_SELCHANGE), -1 for none.
    int FocusItem() const;
};
