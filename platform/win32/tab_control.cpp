/*
 * Each method sends one tab-control message to the viewed control. On an empty view nothing is
 * sent, and the method answers -1, 0 or empty text instead.
 */
#include "platform/win32/tab_control.h"

#include <commctrl.h>

#include <vector>

bool TabControl::RegisterClasses() {
    // The local static runs InitCommonControlsEx once, thread-safely, and every later call returns
    // that first result, a failure included.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{};
        controls.dwSize = sizeof controls;
        controls.dwICC = ICC_TAB_CLASSES | ICC_STANDARD_CLASSES;
        return InitCommonControlsEx(&controls) != FALSE;
    }();
    return registered;
}

int TabControl::InsertItem(int index, const Text& text) const {
    if (!Handle()) return -1;
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    // TCITEMA's text field is not const; inserting only reads it.
    item.pszText = const_cast<char*>(text.c_str());
    return static_cast<int>(
        SendMessageA(Handle(), TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

int TabControl::ItemCount() const { return Handle() ? static_cast<int>(SendMessageA(Handle(), TCM_GETITEMCOUNT, 0, 0)) : 0; }

Text TabControl::ItemText(int index) const {
    if (!Handle()) return Text();
    // 256 characters including the terminator limit the text to 255.
    std::vector<char> buffer(256, '\0');
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    // A failed TCM_GETITEMA, as for an index that is not a tab, gives empty text.
    if (!SendMessageA(Handle(), TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return Text();
    // The control may point pszText at its own copy instead of filling ours.
    return item.pszText ? Text(item.pszText) : Text();
}

int TabControl::Selection() const { return Handle() ? static_cast<int>(SendMessageA(Handle(), TCM_GETCURSEL, 0, 0)) : -1; }

int TabControl::SetSelection(int index) const {
    // The control itself takes a negative index as "no tab selected".
    if (!Handle() || index < 0) return -1;
    return static_cast<int>(SendMessageA(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0));
}

int TabControl::FocusItem() const {
    return Handle() ? static_cast<int>(SendMessageA(Handle(), TCM_GETCURFOCUS, 0, 0)) : -1;
}
