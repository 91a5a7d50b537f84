#include "testhost/windows_session.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <vector>

#include "platform/profile.h"
#include "testhost/host_automation.h"
#include "testhost/png_writer.h"

namespace {

const char* const kIni = "Plugins\\SARTG-WW-RTTY.ini";

void Set(const char* key, const char* value) { WriteProfileText(kIni, "Settings", key, value); }

// The plug-in's windows, told apart by their controls.
struct PluginWindows {
    HWND setup = nullptr, dxcc = nullptr, dxccExt = nullptr, callArea = nullptr;
    DWORD thread = 0;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
    auto* out = reinterpret_cast<std::vector<HWND>*>(param);
    out->push_back(window);
    return TRUE;
}

PluginWindows FindPluginWindows() {
    PluginWindows found;
    std::vector<HWND> all;
    EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&all));
    // By its controls, not its title: reading a title sends a message, which
    // the window thread may not answer while it waits for this thread.
    for (HWND w : all) {
        DWORD process = 0;
        const DWORD thread = GetWindowThreadProcessId(w, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(w) && GetDlgItem(w, 1278)) {
            found.setup = w;
            found.thread = thread;
        }
    }
    if (!found.setup) return found;
    for (HWND w : all) {
        if (GetWindowThreadProcessId(w, nullptr) != found.thread || w == found.setup || !IsWindowVisible(w)) continue;
        if (GetDlgItem(w, 1073)) found.dxccExt = w;
        else if (GetDlgItem(w, 1030)) found.callArea = w;
        else if (GetDlgItem(w, 1016)) found.dxcc = w;
    }
    return found;
}

// The window as it stands on the screen, title bar and frame included.
bool Capture(HWND window, const Text& path) {
    RECT r;
    if (!GetWindowRect(window, &r)) return false;
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    const auto* pixels = static_cast<const unsigned char*>(bits);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        rgb[i * 3] = pixels[i * 4 + 2];
        rgb[i * 3 + 1] = pixels[i * 4 + 1];
        rgb[i * 3 + 2] = pixels[i * 4];
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return WritePng(path, width, height, rgb);
}

// Clicks a tab of the tab control as the mouse does.
void ClickTab(HWND tab, int index) {
    RECT item{};
    if (!SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return;
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageA(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(tab, WM_LBUTTONUP, 0, at);
}

// The pictures, taken on a thread of their own: it may wait for the plug-in's
// windows while the main thread goes on answering the host's calls.
struct Shots {
    PluginWindows windows;
    Text dir;
    Text report;
};

DWORD WINAPI TakeShots(void* param) {
    auto* shots = static_cast<Shots*>(param);
    const PluginWindows& w = shots->windows;
    auto take = [&](HWND window, const char* name) {
        if (!window) {
            shots->report += Text("no window for ") + name + "\n";
            return;
        }
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Sleep(300);
        const Text path = shots->dir + "\\" + name + ".png";
        shots->report += (Capture(window, path) ? "wrote " : "could not write ") + path + "\n";
    };
    take(w.setup, "setup");
    take(w.dxcc, "dxcc");
    take(w.callArea, "call_area");
    if (HWND tab = w.dxccExt ? GetDlgItem(w.dxccExt, 1073) : nullptr) {
        const char* const pages[] = {"dxcc_ext_eu", "dxcc_ext_af", "dxcc_ext_as", "dxcc_ext_na", "dxcc_ext_sa", "dxcc_ext_oc"};
        for (int i = 0; i < 6; ++i) {
            ClickTab(tab, i);
            take(w.dxccExt, pages[i]);
        }
    } else {
        take(nullptr, "dxcc_ext");
    }
    return 0;
}

}  // namespace

struct WindowsSession::Impl {
    WindowsOptions options;
    HRESULT com = E_FAIL;
    std::unique_ptr<HostAutomation> host;
};

WindowsSession::WindowsSession(const WindowsOptions& options) : m_impl(new Impl) {
    m_impl->options = options;
    m_impl->com = CoInitialize(nullptr);
    m_impl->host = std::make_unique<HostAutomation>();
    m_impl->host->SetFrequency(options.frequencyHz);
    m_impl->host->SetEntryText(options.entry);
    Set("Start", "0");  // this reset starts the window thread
    if (!options.screenshotDir.empty()) {
        for (const char* key : {"DXCC", "Call_Area", "setup_view_dxcc_extended"}) Set(key, "1");
        Set("Setup_x", "10");
        Set("Setup_y", "10");
        Set("area_x", "420");
        Set("area_y", "10");
        Set("dxcc_x", "10");
        Set("dxcc_y", "300");
        Set("dxcc_extended_x", "580");
        Set("dxcc_extended_y", "300");
    }
}

WindowsSession::~WindowsSession() {
    m_impl->host.reset();
    if (SUCCEEDED(m_impl->com)) CoUninitialize();
    delete m_impl;
}

bool WindowsSession::Run(const PluginApi& api, Text& report) {
    const WindowsOptions& o = m_impl->options;
    if (FAILED(m_impl->host->Status()))
        report += Format("the host's automation object could not be registered (0x%08lX)\n",
                         static_cast<unsigned long>(m_impl->host->Status()));
    PluginCalls calls(api);
    // The operator "types" the entry call: each check is a heartbeat.
    auto heartbeat = [&] { calls.Check(o.entry, "20m", "RTTY", "", "", ""); };
    auto pumpFor = [&](DWORD ms) {
        for (DWORD spent = 0; spent < ms; spent += 100) {
            heartbeat();
            PumpMessagesFor(100);
        }
    };

    // The windows come up.
    PluginWindows windows;
    for (int i = 0; i < 50 && !windows.setup; ++i) {
        pumpFor(100);
        windows = FindPluginWindows();
    }
    if (!windows.setup) {
        report += "the setup window did not open\n";
        return false;
    }
    if (!o.screenshotDir.empty()) {
        pumpFor(1500);  // the views open and refresh
        CreateDirectoryA(o.screenshotDir.c_str(), nullptr);
        Shots shots{FindPluginWindows(), o.screenshotDir, Text()};
        HANDLE thread = CreateThread(nullptr, 0, &TakeShots, &shots, 0, nullptr);
        while (thread && !WaitPumping(thread, 100)) heartbeat();
        if (thread) CloseHandle(thread);
        report += shots.report;
        return true;
    }
    const DWORD start = GetTickCount();
    while (IsWindow(windows.setup)) {
        if (o.seconds > 0 && GetTickCount() - start >= o.seconds * 1000) break;
        pumpFor(100);
    }
    report += IsWindow(windows.setup) ? "time is up: the windows close with the plug-in\n" : "the setup window was closed\n";
    return true;
}
