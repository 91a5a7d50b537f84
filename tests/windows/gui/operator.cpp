/*
 * Drives a host's dialog from a second thread. Operator's constructor starts a thread that polls
 * every 5 ms, passing the host's thread id, for the dialog with the given caption. It runs the
 * script once on that dialog through a DialogWindow, and on every pass clicks OK on any "Output"
 * box, keeping the box's text under a mutex. DialogWindow works controls by sending messages,
 * which the host thread handles as it pumps its queue. PressKey and CloseBox post instead, so the
 * dialog's own loop sees them. Stop, also called by the destructor, ends the polling and joins the
 * thread.
 */
#include "tests/windows/gui/operator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/handles.h"
#include "testhost/window_shots.h"

namespace {

// The control that takes the keys: a combo box's edit part, or the control.
HWND KeyTarget(HWND control) {
    // The class name is read into a 32-byte buffer, which "ComboBox" fits, and is compared
    // ignoring case.
    char className[32] = {};
    GetClassNameA(control, className, sizeof className);
    if (EqualsNoCase(className, "ComboBox")) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        // hwndItem is the combo box's edit child; when none is reported the keys go to the control
        // itself.
        if (GetComboBoxInfo(control, &info) && info.hwndItem) return info.hwndItem;
    }
    return control;
}

bool WaitUntilGone(HWND window, int milliseconds) {
    // Polls every 5 ms, and a hidden window counts as gone as well as a destroyed one. With 10000
    // that is at most 2000 checks, plus the final one after the loop, which catches a window that
    // went during the last sleep.
    for (int waited = 0; waited < milliseconds; waited += 5) {
        if (!IsWindow(window) || !IsWindowVisible(window)) return true;
        Sleep(5);
    }
    return !IsWindow(window) || !IsWindowVisible(window);
}

struct TextSearch {
    Text text;
    HWND found;
};

BOOL CALLBACK MatchChildText(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<TextSearch*>(param);
    if (WindowText(window) == search->text) {
        search->found = window;
        // FALSE stops EnumChildWindows at the first match, so of two children with the same text
        // the first in enumeration order wins; grandchildren are visited too.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// ---- DialogWindow --------------------------------------------------------------

HWND DialogWindow::ChildWithText(const Text& text) const {
    TextSearch search{text, nullptr};
    EnumChildWindows(m_window, &MatchChildText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

Text DialogWindow::Caption() const { return WindowText(m_window); }

Text DialogWindow::TextOf(int id) const { return WindowText(Control(id)); }

ComboView DialogWindow::Combo(int id) const {
    HWND combo = Control(id);
    // CB_GETCURSEL answers CB_ERR (-1) when nothing is selected, which is the -1 of
    // ComboView::selected.
    ComboView view{WindowText(combo), static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)), {},
                   IsWindowEnabled(combo) != FALSE};
    // On failure CB_GETCOUNT answers CB_ERR (-1), and the loop then reads no items.
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char item[256] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        view.items.push_back(item);
    }
    return view;
}

void DialogWindow::Type(int id, const Text& keys) const {
    HWND target = KeyTarget(Control(id));
    // Selecting all first makes the first character replace the old content. These messages are
    // sent straight to the window procedure, so unlike PressKey they bypass the dialog's loop.
    SendMessageA(target, EM_SETSEL, 0, -1);
    // unsigned char keeps characters above 127 from being sign-extended into WPARAM; lParam 1 is a
    // repeat count of one.
    for (unsigned char c : keys) SendMessageA(target, WM_CHAR, c, 1);
}

void DialogWindow::Pick(int id, const Text& prefix) const {
    HWND combo = Control(id);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // With -1 the search starts at the top of the list and takes the first item beginning with the
    // prefix; if none matches, the selection stays as it was.
    SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(prefix.c_str()));
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    // A selection set by message does not notify the parent, so the CBN_SELCHANGE a user's pick
    // would bring is sent to the dialog by hand, whether or not an item matched.
    SendMessageA(m_window, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void DialogWindow::Paste(int id, const Text& text) const {
    HWND target = KeyTarget(Control(id));
    // If the clipboard cannot be opened, nothing is pasted and no error is reported.
    if (!OpenClipboard(m_window)) return;
    EmptyClipboard();
    auto put = [](UINT format, const void* bytes, size_t size) {
        // Zeroed: the block is rounded up in size, and a reader that goes by
        // the block's size instead of the terminating zero must find zeros.
        if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size)) {
            if (void* p = GlobalLock(block)) {
                std::memcpy(p, bytes, size);
                GlobalUnlock(block);
                if (!SetClipboardData(format, block)) GlobalFree(block);  // owned by the clipboard once set
            } else {
                GlobalFree(block);
            }
        }
    };
    // The size counts the terminating zero: "abc" puts 4 bytes.
    put(CF_TEXT, text.c_str(), text.size() + 1);
    // The wide form too, so that no conversion of the system's is needed.
    std::wstring wide(text.size() + 1, L'\0');
    // A length that includes the terminator makes n count the wide terminator too, so for "abc" n
    // is 4 and 8 bytes are put.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size() + 1), &wide[0],
                                      static_cast<int>(wide.size()));
    if (n > 0) put(CF_UNICODETEXT, wide.data(), static_cast<size_t>(n) * sizeof(wchar_t));
    // The clipboard is closed before WM_PASTE so that the control can open it to read.
    CloseClipboard();
    SendMessageA(target, EM_SETSEL, 0, -1);
    SendMessageA(target, WM_PASTE, 0, 0);
}

void DialogWindow::SetText(int id, const Text& text) const {
    SendMessageA(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void DialogWindow::Click(int id) const { SendMessageA(Control(id), BM_CLICK, 0, 0); }

void DialogWindow::PressKey(int id, WPARAM key) const {
    HWND target = KeyTarget(Control(id));
    // Posted, not sent, so the keys pass through the dialog's message loop, where Tab, Enter and
    // Esc are handled. The key-up's 0xC0000001 sets the previous-state and transition bits with a
    // repeat count of one.
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

void DialogWindow::CloseBox() const { PostMessageA(m_window, WM_SYSCOMMAND, SC_CLOSE, 0); }

// ---- Operator ----------------------------------------------------------------------

Operator::Operator(DWORD hostThread, const Text& caption, Script script)
    : m_hostThread(hostThread), m_caption(caption), m_script(std::move(script)) {
    // The thread starts last, once every member that Watch reads is set.
    m_thread = std::thread([this] { Watch(); });
}

void Operator::Stop() {
    // The exchange makes Stop act once; the destructor's later call returns here. The join waits
    // for Watch's current pass, which can include the script and two 10-second waits.
    if (!m_running.exchange(false)) return;
    if (m_thread.joinable()) m_thread.join();
}

TextList Operator::OutputMessages() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A copy, taken under the same lock that Watch holds while appending.
    return m_messages;
}

void Operator::Watch() {
    bool scripted = false;
    while (m_running) {
        if (!scripted) {
            if (HWND found = FindDialogByCaption(m_caption, m_hostThread)) {
                scripted = true;
                // scripted confines the script to the first dialog found; later dialogs with that
                // caption are left alone.
                m_sawDialog = true;
                DialogWindow dialog(found);
                if (m_script) m_script(dialog);
                if (!WaitUntilGone(found, 10000)) {
                    ADD_FAILURE() << "the script left the dialog open; cancelling it";
                    dialog.Click(IDCANCEL);
                    WaitUntilGone(found, 10000);
                }
            }
        }
        if (HWND box = FindDialogByCaption("Output", m_hostThread)) {
            // The text is read before OK is clicked, since the click closes the box. It is kept
            // only once the box is gone, so a box that stays open is not recorded.
            const Text text = WindowText(GetDlgItem(box, kMessageBoxTextId));
            SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
            if (WaitUntilGone(box, 10000)) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_messages.push_back(text);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

