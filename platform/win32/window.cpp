/*
 * Each Window method checks the handle and then makes a single user32 call. Button reaches its
 * control through Handle() and adds the check-box messages.
 */
#include "platform/win32/window.h"

#include <vector>

// ---- Window -------------------------------------------------------------------

Text Window::GetText() const {
    if (!m_window) return Text();
    const int length = GetWindowTextLengthA(m_window);
    // A zero length, or the 0 returned on error, gives empty text with no buffer made.
    if (length <= 0) return Text();
    // The extra byte holds the terminator; the length may overstate the text, so only the `copied`
    // count is kept.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(m_window, buffer.data(), length + 1);
    return Text(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

bool Window::SetText(const Text& text) const { return m_window && SetWindowTextA(m_window, text.c_str()); }

RECT Window::ScreenRect() const {
    RECT rect{};
    // On failure the rectangle comes back all zeros, never half filled.
    if (!m_window || !GetWindowRect(m_window, &rect)) return RECT{};
    return rect;
}

bool Window::MoveTo(int left, int top) const {
    // The zero width and height are ignored because of SWP_NOSIZE.
    return m_window && SetWindowPos(m_window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Window::MakeTopmost() const {
    return m_window && SetWindowPos(m_window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

bool Window::IsTopmost() const {
    // Reads the extended style bit rather than searching the z-order.
    return m_window && (GetWindowLongPtrA(m_window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void Window::Show(int command) const {
    if (m_window) ShowWindow(m_window, command);
}

bool Window::IsVisible() const { return m_window && IsWindowVisible(m_window); }

bool Window::Post(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_window && PostMessageA(m_window, message, wParam, lParam);
}

HICON Window::SetLargeIcon(HICON icon) const {
    if (!m_window) return nullptr;
    // The returned previous icon stays the caller's to free, as does the new one.
    return reinterpret_cast<HICON>(SendMessageA(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)));
}

HICON Window::SetSmallIcon(HICON icon) const {
    if (!m_window) return nullptr;
    return reinterpret_cast<HICON>(SendMessageA(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

bool Window::DisableSystemClose() const {
    HMENU menu = m_window ? GetSystemMenu(m_window, FALSE) : nullptr;
    // EnableMenuItem gives -1 only when there is no SC_CLOSE item; otherwise it returns the item's
    // previous state, and 0 counts as success.
    return menu && EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED) != -1;
}

// ---- Button -------------------------------------------------------------------

int Button::CheckState() const {
    // An empty view reads as unchecked without sending a message.
    if (!Handle()) return BST_UNCHECKED;
    return static_cast<int>(SendMessageA(Handle(), BM_GETCHECK, 0, 0));
}

void Button::SetCheckState(int state) const {
    if (Handle()) SendMessageA(Handle(), BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

void Button::Click() const {
    if (Handle()) SendMessageA(Handle(), BM_CLICK, 0, 0);
}
