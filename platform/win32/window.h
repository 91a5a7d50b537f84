// Thin views of a window and of a button: the few window services the
// plug-in's windows use, each one system call. A view does not own its
// window (nothing is destroyed with it) and may be empty; on an empty view
// or a window that has gone, every call fails quietly (false, an empty
// text, a zero rectangle).
//
// Calls run on any thread, but those that send a message to the window
// (texts, check state, click) wait for the window's own thread: use them
// from that thread, or where blocking on it cannot deadlock.
#pragma once

#include <windows.h>

#include "platform/text.h"

class Window {
public:
    Window() = default;
    explicit Window(HWND window) : m_window(window) {}

    HWND Handle() const { return m_window; }
    explicit operator bool() const { return m_window != nullptr; }

    // The window's text (a caption, or a control's content), of any length.
    Text GetText() const;
    bool SetText(const Text& text) const;

    // The window's rectangle in screen coordinates.
    RECT ScreenRect() const;
    // Moves the top-left corner to (left, top) in screen coordinates
    // (a child window: in its parent's client area), keeping the size and
    // the z-order, never activating the window.
    bool MoveTo(int left, int top) const;
    // Puts the window among the topmost windows without moving, sizing or
    // activating it.
    bool MakeTopmost() const;
    bool IsTopmost() const;

    // ShowWindow with `command` (SW_SHOW, SW_SHOWNORMAL, SW_HIDE...).
    void Show(int command = SW_SHOW) const;
    void Hide() const { Show(SW_HIDE); }
    // True when the window and all its parents have WS_VISIBLE.
    bool IsVisible() const;

    // Queues a message for the window's thread and returns at once.
    bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // WM_SETICON: the icon of the title bar and Alt+Tab (large) or of the
    // title bar alone (small). The window does not own the icon; the icon
    // set before is returned.
    HICON SetLargeIcon(HICON icon) const;
    HICON SetSmallIcon(HICON icon) const;

    // Disables (without greying) the Close item of the window's system
    // menu, which also disables the title bar's close button. False when
    // the window has no system menu.
    bool DisableSystemClose() const;

protected:
    // For a class whose objects follow one window through its life (a
    // dialog): the handle it views from now on.
    void SetHandle(HWND window) { m_window = window; }

private:
    HWND m_window = nullptr;
};

// A push button, check box or radio button.
class Button : public Window {
public:
    Button() = default;
    explicit Button(HWND button) : Window(button) {}

    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    int CheckState() const;
    void SetCheckState(int state) const;
    // A click as the mouse gives it: an automatic check box toggles, and the
    // parent gets BN_CLICKED. Returns when the parent has handled it.
    void Click() const;
};
