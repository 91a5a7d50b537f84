/*
 * Keeps the plug-in's windows up under the test host. The constructor starts COM and the host's
 * automation object, and writes ini settings so that the next reset opens the windows. Run then
 * keeps the main thread pumping messages and sending call checks while the windows are up. With a
 * screenshot folder, every view is switched on and placed apart, and Run hands the pictures to a
 * second thread. This matters because the window thread may be waiting for the main thread, so the
 * capture messages must come from elsewhere while the main thread keeps pumping. Without that
 * folder, Run waits until the setup window closes or the time runs out.
 */
#include "testhost/windows_session.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/profile.h"
#include "resources/resource_ids.h"
#include "testhost/host_automation.h"
#include "testhost/png_writer.h"
#include "testhost/window_shots.h"

namespace {

// The plug-in's settings file, as a path relative to the host's working folder; every Set writes
// to its "Settings" section.
const char* const kIni = "Plugins\\SARTG-WW-RTTY.ini";

void Set(const char* key, const char* value) { WriteProfileText(kIni, "Settings", key, value); }

// The window's picture from the screen, as a PNG file.
bool Capture(HWND window, const Text& path) {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    return CaptureWindow(window, width, height, rgb) && WritePng(path, width, height, rgb);
}

// The pictures, taken on a thread of their own: it may wait for the plug-in's
// windows while the main thread goes on answering the host's calls.
struct Shots {
    PluginWindows windows;
    Text dir;
    Text report;
};

// Runs on its own thread, and param points at the Shots that Run owns. Run waits for this thread
// to end before it reads the report.
DWORD WINAPI TakeShots(void* param) {
    auto* shots = static_cast<Shots*>(param);
    const PluginWindows& w = shots->windows;
    auto take = [&](HWND window, const char* name) {
        if (!window) {
            shots->report += Text("no window for ") + name + "\n";
            return;
        }
        // Raises the window without moving or activating it and forces a full repaint of frame and
        // children. The 300 ms pause gives the screen time to show the new drawing before it is
        // read.
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Sleep(300);
        const Text path = shots->dir + "\\" + name + ".png";
        shots->report += (Capture(window, path) ? "wrote " : "could not write ") + path + "\n";
    };
    take(w.setup, "setup");
    take(w.dxcc, "dxcc");
    take(w.callArea, "call_area");
    // The extended view gets one picture per tab, clicked in order: i = 2 gives "dxcc_ext_as".
    // Without the window or its tab control, a single "no window for dxcc_ext" line is reported.
    if (HWND tab = w.dxccExt ? GetDlgItem(w.dxccExt, IDC_MULTIPLIER_MULT_TAB) : nullptr) {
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
    // COM is started before the automation object is made. The result is kept so that the
    // destructor uninitializes COM only when this call succeeded.
    m_impl->com = CoInitialize(nullptr);
    m_impl->host = std::make_unique<HostAutomation>();
    m_impl->host->SetFrequency(options.frequencyHz);
    m_impl->host->SetEntryText(options.entry);
    Set("Start", "0");  // this reset starts the window thread
    if (options.multHints) Set("mult_hints", "1");
    if (!options.screenshotDir.empty()) {
        // For pictures, every view is switched on and given its own position: setup and call area
        // along the top, dxcc and the extended view from y 300.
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
    // The automation object is released before COM is uninitialized on this thread.
    m_impl->host.reset();
    if (SUCCEEDED(m_impl->com)) CoUninitialize();
    delete m_impl;
}

bool WindowsSession::Run(const PluginApi& api, Text& report) {
    const WindowsOptions& o = m_impl->options;
    // A failed registration is reported, but Run goes on.
    if (FAILED(m_impl->host->Status()))
        report += Format("the host's automation object could not be registered (0x%08lX)\n",
                         static_cast<unsigned long>(m_impl->host->Status()));
    PluginCalls calls(api);
    // The operator "types" the entry call: each check is a heartbeat.
    auto heartbeat = [&] {
        calls.Check(o.entry, "20m", "RTTY", o.entryCountry, o.entryContinent, o.entryArea);
    };
    // Waits in 100 ms slices with a call check before each: pumpFor(1500) makes 15 checks, and any
    // value from 1 to 100 makes one.
    auto pumpFor = [&](DWORD ms) {
        for (DWORD spent = 0; spent < ms; spent += 100) {
            heartbeat();
            PumpMessagesFor(100);
        }
    };

    // The windows come up.
    PluginWindows windows;
    // Up to 50 rounds of 100 ms, about five seconds, for the setup window to appear; the other
    // views are not waited for here.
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
        // The windows are looked up again after the views have had time to open. Shots lives in
        // this stack frame, so the wait below must end before its report is read.
        Shots shots{FindPluginWindows(), o.screenshotDir, Text()};
        HANDLE thread = CreateThread(nullptr, 0, &TakeShots, &shots, 0, nullptr);
        while (thread && !WaitPumping(thread, 100)) heartbeat();
        if (thread) CloseHandle(thread);
        report += shots.report;
        return true;
    }
    const DWORD start = GetTickCount();
    // IsWindow turns false once the setup window is destroyed. A positive seconds value adds a
    // time limit, and the unsigned GetTickCount difference stays correct across its wraparound.
    while (IsWindow(windows.setup)) {
        if (o.seconds > 0 && GetTickCount() - start >= o.seconds * 1000) break;
        pumpFor(100);
    }
    report += IsWindow(windows.setup) ? "time is up: the windows close with the plug-in\n" : "the setup window was closed\n";
    return true;
}
