/*
 * Works on the plug-in's windows from outside through Win32. It enumerates top-level windows and
 * sorts this process's visible ones by the control ids they carry. It also finds dialogs by
 * caption, copies a window's pixels from the screen into RGB rows, and clicks a tab with mouse
 * messages. FindPluginWindows reads window data only. WindowText, FindDialogByCaption and ClickTab
 * send messages the window's thread must answer. The picture is taken from the screen, so it shows
 * only what is visible of the window there.
 */
#include "testhost/window_shots.h"

#include <commctrl.h>

#include "platform/win32/handles.h"
#include "resources/resource_ids.h"

namespace {

// EnumWindows callback: the LPARAM is the address of the vector to fill, and returning TRUE keeps
// the enumeration going.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

}  // namespace

// The top-level windows of every thread.
std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> all;
    EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&all));
    return all;
}

PluginWindows FindPluginWindows() {
    const std::vector<HWND> all = TopLevelWindows();
    const DWORD process = GetCurrentProcessId();
    PluginWindows found;
    for (HWND w : all) {
        DWORD pid = 0;
        const DWORD thread = GetWindowThreadProcessId(w, &pid);
        // Windows of other processes and hidden windows are skipped, so a view that is hidden
        // before it is freed already counts as closed.
        if (pid != process || !IsWindowVisible(w)) continue;
        // The setup window first: its box ids recur on the other windows.
        if (GetDlgItem(w, IDC_SETUP_LABEL) && GetDlgItem(w, IDC_SETUP_ON_TOP)) {
            found.setup = w;
            // The setup window's thread is kept so that callers can restrict FindDialogByCaption
            // to that thread.
            found.thread = thread;
        } else if (GetDlgItem(w, IDC_MULTIPLIER_MULT_TAB)) {
            found.dxccExt = w;
        } else if (GetDlgItem(w, IDC_AREA_VE1)) {
            found.callArea = w;
        } else if (GetDlgItem(w, IDC_MULTIPLIER_INFO)) {
            found.dxcc = w;
        } else {
            ++found.others;
        }
    }
    return found;
}


Text WindowText(HWND window) {
    // Asks for the length first, then uses a buffer one byte longer for the terminating NUL. The
    // count WM_GETTEXT reports bounds the result, so text that shrank in between comes out at its
    // new length. A length of zero or less gives empty text.
    const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return Text();
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied = SendMessageA(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return Text(buffer.data(), static_cast<size_t>(copied > 0 ? copied : 0));
}

HWND FindDialogByCaption(const Text& caption, DWORD thread) {
    const DWORD process = GetCurrentProcessId();
    for (HWND w : TopLevelWindows()) {
        DWORD pid = 0;
        const DWORD owner = GetWindowThreadProcessId(w, &pid);
        // A thread of 0 accepts a dialog of any thread in this process.
        if (pid != process || (thread && owner != thread) || !IsWindowVisible(w)) continue;
        char className[32] = {};
        GetClassNameA(w, className, sizeof className);
        // "#32770" is the system class of dialog boxes. Longer class names are cut off at 31
        // characters and cannot match it.
        if (Text(className) == "#32770" && WindowText(w) == caption) return w;
    }
    return nullptr;
}

bool CaptureWindow(HWND window, int& width, int& height, std::vector<unsigned char>& rgb) {
    RECT r{};
    if (!GetWindowRect(window, &r)) return false;
    // The window rectangle includes the title bar and frame, in screen coordinates, which also
    // serve as the source of the copy.
    width = r.right - r.left;
    height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return false;
    WindowDc screen(nullptr);
    MemoryDc memory(CreateCompatibleDC(screen.Get()));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    // 32 bits per pixel gives BGRA pixels in rows of width*4 bytes with no padding, so pixel i
    // starts at byte 4*i.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Bitmap picture(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // A failed DC, bitmap or bit pointer ends the capture before anything is drawn. Width and
    // height have already been set at that point.
    if (!memory || !picture || !bits) return false;
    {
        // The bitmap is selected into the memory DC only for the copy. GdiFlush makes sure pending
        // GDI work has reached the bits before they are read through the pointer.
        SelectedObject selected(memory.Get(), picture.Get());
        // The screen as it shows the window: the dialog with its controls.
        if (!BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), r.left, r.top, SRCCOPY)) return false;
        GdiFlush();
    }
    rgb.resize(static_cast<size_t>(width) * height * 3);
    const auto* bgra = static_cast<const unsigned char*>(bits);
    // Each BGRA pixel becomes RGB by swapping bytes 0 and 2 and dropping the fourth byte.
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        rgb[3 * i] = bgra[4 * i + 2];
        rgb[3 * i + 1] = bgra[4 * i + 1];
        rgb[3 * i + 2] = bgra[4 * i];
    }
    return true;
}

void ClickTab(HWND tab, int index) {
    RECT item{};
    if (!SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return;
    // Clicks the middle of the tab's rectangle, in the tab control's client coordinates. An index
    // the control does not have makes TCM_GETITEMRECT fail, and then nothing is sent.
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageA(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(tab, WM_LBUTTONUP, 0, at);
}
