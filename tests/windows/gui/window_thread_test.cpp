// The window thread of the real Stats.dll, driven as a host drives it: the
// host's automation object lives on this (the host's) thread, which pumps
// messages whenever it waits, so that the window thread's calls into it are
// answered. The plug-in's windows are read and clicked from a second thread
// of the test (OnWorker), never with a message sent from this one.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/profile.h"
#include "testhost/dialog_answerer.h"
#include "testhost/host_automation.h"
#include "tests/windows/plugin_test_support.h"
#include "tests/windows/watchdog.h"

namespace {

const char* const kIni = "Plugins\\SARTG-WW-RTTY.ini";

Text Key(const char* key) { return ReadProfileText(kIni, "Settings", key, "(none)"); }
void SetKey(const char* key, const char* value) { WriteProfileText(kIni, "Settings", key, value); }
// The three view windows open with the next setup window.
void SwitchOnEveryView() {
    for (const char* key : {"DXCC", "Call_Area", "setup_view_dxcc_extended"}) SetKey(key, "1");
}

// The plug-in's windows of this process, told apart by their controls.
struct Windows {
    HWND setup = nullptr, dxcc = nullptr, dxccExt = nullptr, callArea = nullptr;
    int Count() const { return !!setup + !!dxcc + !!dxccExt + !!callArea; }
};

BOOL CALLBACK Collect(HWND window, LPARAM param) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

// Visible windows only (a dismissed view is hidden before it is freed).
Windows FindWindows() {
    std::vector<HWND> all;
    EnumWindows(&Collect, reinterpret_cast<LPARAM>(&all));
    Windows w;
    for (HWND h : all) {
        if (!IsWindowVisible(h)) continue;
        if (GetDlgItem(h, 1278)) w.setup = h;
        else if (GetDlgItem(h, 1073)) w.dxccExt = h;
        else if (GetDlgItem(h, 1030)) w.callArea = h;
        else if (GetDlgItem(h, 1016)) w.dxcc = h;
    }
    return w;
}

RECT ScreenRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}
bool Topmost(HWND w) { return (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

class WindowThreadTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        m_com = CoInitialize(nullptr);
        m_host = std::make_unique<HostAutomation>();
        ASSERT_EQ(m_host->Status(), S_OK);
        m_host->SetFrequency(14080000);
    }
    void TearDown() override {
        {
            Watchdog dog(20000, "unloading the plug-in");
            UnloadPlugin();
        }
        m_host.reset();
        if (SUCCEEDED(m_com)) CoUninitialize();
        PluginTest::TearDown();
    }

    int Reset(const char* ownCountry = "SM", int exportRun = 0) {
        return Calls().Reset(HostFolder(), exportRun, "SM5XYZ", DateTime::FromParts(2017, 8, 19),
                             DateTime::FromParts(2017, 8, 20), ownCountry, "EU");
    }
    // The host's heartbeat: the call check the operator's typing causes.
    void Heartbeat() { Calls().Check("SM5AAA", "20m", "RTTY", "SM", "EU", ""); }

    // Pumps (with the heartbeat) until `done` holds, at most `ms`.
    bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000) {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > ms) return false;
            Heartbeat();
            PumpMessagesFor(20);
        }
        return true;
    }
    // The first window with Cyrillic text in a new prefix can wait many
    // seconds for Wine's font cache.
    Windows WaitForWindows(int count, DWORD ms = 40000) {
        Windows w;
        PumpUntil([&] { return (w = FindWindows()).Count() >= count; }, ms);
        return w;
    }
    // Runs `work` on a thread of its own while this thread pumps.
    static DWORD WINAPI RunJob(void* job) {
        (*static_cast<std::function<void()>*>(job))();
        return 0;
    }
    void OnWorker(std::function<void()> work) {
        HANDLE thread = CreateThread(nullptr, 0, &RunJob, &work, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        Watchdog dog(15000, "work on the plug-in's windows");
        while (!WaitPumping(thread, 50)) {}
        CloseHandle(thread);
    }
    Text ItemText(HWND window, int id) {
        char text[256] = "";
        OnWorker([&] { GetDlgItemTextA(window, id, text, sizeof text); });
        return text;
    }
    int Checked(HWND window, int id) {
        int state = -1;
        OnWorker([&] { state = static_cast<int>(SendDlgItemMessageA(window, id, BM_GETCHECK, 0, 0)); });
        return state;
    }
    void Click(HWND window, int id) {
        OnWorker([&] { SendDlgItemMessageA(window, id, BM_CLICK, 0, 0); });
    }
    void Press(HWND window, WPARAM key) {
        PostMessageA(window, WM_KEYDOWN, key, 0);
        PostMessageA(window, WM_KEYUP, key, 0xC0000000);
    }

    HRESULT m_com = E_FAIL;
    std::unique_ptr<HostAutomation> m_host;
};

TEST_F(WindowThreadTest, TheSetupWindowOpensOnItsOwnThreadAsItIsMadeToOpen) {
    Watchdog dog(60000, "the setup window");
    ASSERT_EQ(Reset(), 1);
    const Windows w = WaitForWindows(1);
    ASSERT_NE(w.setup, nullptr);
    EXPECT_NE(GetWindowThreadProcessId(w.setup, nullptr), GetCurrentThreadId());
    char title[128] = "";
    OnWorker([&] { GetWindowTextA(w.setup, title, sizeof title); });
    EXPECT_STREQ(title, "Setup SARTG-WW-RTTY-2017");
    EXPECT_EQ(ScreenRect(w.setup).left, 10);
    EXPECT_EQ(ScreenRect(w.setup).top, 10);
    EXPECT_TRUE(Topmost(w.setup));
    UINT close = 0;
    OnWorker([&] { close = GetMenuState(GetSystemMenu(w.setup, FALSE), SC_CLOSE, MF_BYCOMMAND); });
    EXPECT_TRUE(close & MF_DISABLED);
    const struct {
        int id;
        const char* caption;
    } items[] = {{1278, "To display"}, {1014, "DXCC"}, {1016, "Area JA,W,VE,VK"}, {1015, "Extended DXCC"},
                 {1017, "Window on top"}};
    for (const auto& item : items) {
        EXPECT_EQ(ItemText(w.setup, item.id), item.caption);
        if (item.id != 1278) {
            EXPECT_EQ(Checked(w.setup, item.id), BST_UNCHECKED) << item.caption;
        }
    }
    // English moves the label; its new place in the client area, in pixels.
    RECT label{};
    OnWorker([&] {
        GetWindowRect(GetDlgItem(w.setup, 1278), &label);
        MapWindowPoints(nullptr, w.setup, reinterpret_cast<POINT*>(&label), 2);
    });
    EXPECT_EQ(label.left, 85);
    EXPECT_EQ(label.top, 12);
    ASSERT_TRUE(PumpUntil([&] { return m_host->Commands().size() >= 2; }));
    const TextList commands = m_host->Commands();
    EXPECT_EQ(commands[0], "<MODE:RTTY>");
    EXPECT_EQ(commands[1], "<BAUDRATE:45.45>");
    EXPECT_EQ(FindWindows().Count(), 1);  // no view window
}

TEST_F(WindowThreadTest, RussianCaptionsAreWindows1251Bytes) {
    Watchdog dog(60000, "the Russian setup window");
    ASSERT_EQ(Reset("UA"), 1);
    const Windows w = WaitForWindows(1);
    ASSERT_NE(w.setup, nullptr);
    char title[128] = "";
    OnWorker([&] { GetWindowTextA(w.setup, title, sizeof title); });
    EXPECT_STREQ(title, "\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE8 SARTG-WW-RTTY2017");
    EXPECT_EQ(ItemText(w.setup, 1278), "\xCE\xF2\xEE\xE1\xF0\xE0\xE6\xE0\xF2\xFC");
    EXPECT_EQ(ItemText(w.setup, 1014), "\xD1\xF2\xF0\xE0\xED\xFB DXCC");
    EXPECT_EQ(ItemText(w.setup, 1016), "\xD0\xE0\xE9\xEE\xED\xFB JA,W,VE,VK");
    EXPECT_EQ(ItemText(w.setup, 1015), "\xD0\xE0\xF1\xF8. DXCC");
    EXPECT_EQ(ItemText(w.setup, 1017), "\xCF\xEE\xE2\xE5\xF0\xF5 \xEE\xEA\xEE\xED");
}

// Which resets start the window thread, and what they leave in "Start".
TEST_F(WindowThreadTest, TheStartKeyTogglesAndDecidesTheStart) {
    Watchdog dog(90000, "the window start");
    // Two normal resets: the first starts the thread, the second nothing.
    ASSERT_EQ(Reset(), 1);
    const HWND first = WaitForWindows(1).setup;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Key("Start"), "1");
    ASSERT_EQ(Reset(), 1);
    PumpMessagesFor(300);
    EXPECT_EQ(FindWindows().setup, first);
    EXPECT_EQ(Key("Start"), "0");
    // With the window open, a reset that finds "0" changes nothing.
    ASSERT_EQ(Reset(), 1);
    EXPECT_EQ(Key("Start"), "0");
    EXPECT_EQ(FindWindows().setup, first);

    // Esc ends the setup window (and its thread); a later reset starts it again.
    Press(first, VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(first); }));
    ASSERT_EQ(Reset(), 1);  // "0" and no window: starts
    EXPECT_NE(WaitForWindows(1).setup, nullptr);
    EXPECT_EQ(Key("Start"), "1");
}

// The operator presses Esc and the host resets at once, before it pumps
// again: the setup window is gone, but its thread is still letting go of
// the host's object, a call that waits for this (the host's) thread. The
// reset must not take that thread for a running window: it waits for it to
// end (keeping COM flowing), then starts a fresh one and toggles "Start".
TEST_F(WindowThreadTest, AResetRightAfterEscStartsAFreshSetupWindow) {
    Watchdog dog(90000, "a reset right after Esc");
    for (int round = 0; round < 3; ++round) {
        SetKey("Start", "0");
        const size_t commands = m_host->Commands().size();
        ASSERT_EQ(Reset(), 1);
        const HWND setup = WaitForWindows(1).setup;
        ASSERT_NE(setup, nullptr) << round;
        // The setup window holds the host's object once it has sent its commands.
        ASSERT_TRUE(PumpUntil([&] { return m_host->Commands().size() >= commands + 2; }));
        Press(setup, VK_ESCAPE);
        // Not pumping: the window thread cannot finish letting go of the
        // host's object, but its window goes.
        const DWORD start = GetTickCount();
        while (IsWindow(setup)) {
            ASSERT_LT(GetTickCount() - start, 20000u) << "the setup window never ended";
            Sleep(5);
        }
        SetKey("Start", "0");  // the reset before this one left it so
        ASSERT_EQ(Reset(), 1);
        EXPECT_EQ(Key("Start"), "1") << round;
        const HWND fresh = WaitForWindows(1).setup;
        ASSERT_NE(fresh, nullptr) << round;
        EXPECT_NE(fresh, setup) << round;
        Press(fresh, VK_ESCAPE);
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(fresh); }));
    }
}

TEST_F(WindowThreadTest, ExportRunsAndOldHostsNeverStartIt) {
    Watchdog dog(90000, "export run and old host");
    DialogAnswerer answerer;  // OK on the header dialog
    answerer.Start();
    ASSERT_EQ(Reset("SM", 1), 1);
    answerer.Stop();
    PumpMessagesFor(300);
    EXPECT_EQ(FindWindows().setup, nullptr);
    EXPECT_EQ(Key("Start"), "0");

    WriteFile("Vokt2.ini", "[Vokt]\r\nVokt=2.16\r\n");
    ASSERT_EQ(Reset(), 1);
    PumpMessagesFor(300);
    EXPECT_EQ(FindWindows().setup, nullptr);
    EXPECT_EQ(Key("Start"), "1");  // toggled all the same
}

TEST_F(WindowThreadTest, WithoutTheHostObjectTheWindowOpensQuietly) {
    Watchdog dog(60000, "no host object");
    m_host.reset();
    ASSERT_EQ(Reset(), 1);
    const Windows w = WaitForWindows(1);
    ASSERT_NE(w.setup, nullptr);
    PumpMessagesFor(200);
    EXPECT_EQ(FindWindows().Count(), 1);  // no message box, nothing else
}

TEST_F(WindowThreadTest, PositionsComeFromTheSettings) {
    Watchdog dog(60000, "positions");
    const struct {
        const char *x, *y;
        int left, top;
    } cases[] = {{"0", "0", 10, 10}, {"-50", "-20", -50, -20}, {"junk", "37", 10, 37}};
    for (const auto& c : cases) {
        SetKey("Setup_x", c.x);
        SetKey("Setup_y", c.y);
        SetKey("Start", "0");
        ASSERT_EQ(Reset(), 1);
        const HWND setup = WaitForWindows(1).setup;
        ASSERT_NE(setup, nullptr) << c.x;
        EXPECT_EQ(ScreenRect(setup).left, c.left) << c.x;
        EXPECT_EQ(ScreenRect(setup).top, c.top) << c.y;
        Press(setup, VK_ESCAPE);
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(setup); }));
    }
}

TEST_F(WindowThreadTest, TheViewBoxesOpenAndCloseTheirWindows) {
    Watchdog dog(90000, "the view boxes");
    ASSERT_EQ(Reset(), 1);
    const HWND setup = WaitForWindows(1).setup;
    ASSERT_NE(setup, nullptr);
    const struct {
        int box;
        const char* key;
        HWND Windows::*window;
        int left, top;
    } views[] = {{1014, "DXCC", &Windows::dxcc, 10, 400},
                 {1015, "setup_view_dxcc_extended", &Windows::dxccExt, 10, 400},
                 {1016, "Call_Area", &Windows::callArea, 10, 10}};
    for (const auto& v : views) {
        Click(setup, v.box);
        Windows w;
        ASSERT_TRUE(PumpUntil([&] { return (w = FindWindows()).*v.window != nullptr; })) << v.key;
        EXPECT_EQ(Key(v.key), "1");
        const RECT r = ScreenRect(w.*v.window);
        EXPECT_EQ(r.left, v.left) << v.key;
        EXPECT_EQ(r.top, v.top) << v.key;
        EXPECT_FALSE(Topmost(w.*v.window)) << v.key;
        Click(setup, v.box);
        ASSERT_TRUE(PumpUntil([&] { return FindWindows().*v.window == nullptr; })) << v.key;
        EXPECT_EQ(Key(v.key), "0");
    }
}

TEST_F(WindowThreadTest, ViewWindowsKeepTheirKeysAndPositions) {
    Watchdog dog(90000, "view windows");
    SwitchOnEveryView();
    SetKey("area_x", "0");
    SetKey("area_y", "250");
    ASSERT_EQ(Reset(), 1);
    Windows w = WaitForWindows(4);
    ASSERT_EQ(w.Count(), 4);
    EXPECT_EQ(ScreenRect(w.callArea).left, 10);
    EXPECT_EQ(ScreenRect(w.callArea).top, 250);
    for (int box : {1014, 1015, 1016}) EXPECT_EQ(Checked(w.setup, box), BST_CHECKED) << box;

    // Moved far left, then the mouse rests on it.
    OnWorker([&] {
        SetWindowPos(w.callArea, nullptr, -1500, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageA(w.callArea, WM_SETCURSOR, reinterpret_cast<WPARAM>(w.callArea), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    });
    EXPECT_EQ(Key("area_x"), "-1500");
    EXPECT_EQ(Key("area_y"), "20");

    // Enter leaves a view open; Esc hides it, and the next refresh drops it.
    Press(w.dxcc, VK_RETURN);
    PumpMessagesFor(200);
    EXPECT_TRUE(IsWindowVisible(w.dxcc));
    Press(w.dxcc, VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return Key("DXCC") == "0"; }));
    EXPECT_EQ(Checked(w.setup, 1014), BST_UNCHECKED);
    EXPECT_EQ(FindWindows().dxcc, nullptr);
}

TEST_F(WindowThreadTest, WindowOnTopReopensTheOpenViewsTopmost) {
    Watchdog dog(90000, "window on top");
    SwitchOnEveryView();
    ASSERT_EQ(Reset(), 1);
    Windows w = WaitForWindows(4);
    ASSERT_EQ(w.Count(), 4);
    EXPECT_FALSE(Topmost(w.dxcc));
    Click(w.setup, 1017);
    EXPECT_EQ(Key("setup_window_on_top"), "1");
    Windows after;
    ASSERT_TRUE(PumpUntil([&] {
        after = FindWindows();
        return after.Count() == 4 && after.dxcc != w.dxcc && after.callArea != w.callArea && after.dxccExt != w.dxccExt;
    }));
    EXPECT_TRUE(Topmost(after.dxcc));
    EXPECT_TRUE(Topmost(after.callArea));
    EXPECT_TRUE(Topmost(after.dxccExt));
    EXPECT_EQ(Checked(after.setup, 1017), BST_CHECKED);
}

// ---- Unloading -------------------------------------------------------------------

TEST_F(WindowThreadTest, UnloadWithEveryWindowOpenIsPromptAndLeavesNoWindow) {
    Watchdog dog(60000, "unload with windows open");
    SwitchOnEveryView();
    ASSERT_EQ(Reset(), 1);
    ASSERT_EQ(WaitForWindows(4).Count(), 4);
    const auto start = std::chrono::steady_clock::now();
    UnloadPlugin();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0);
    EXPECT_EQ(FindWindows().Count(), 0);
    std::printf("unload with four windows open: %.3f s\n", seconds);
    ASSERT_TRUE(LoadPlugin());
}

TEST_F(WindowThreadTest, UnloadAndResetWhileTheWindowThreadWaitsForASlowHost) {
    Watchdog dog(60000, "unload during a slow host call");
    m_host->SetDelay(1500);
    m_host->SetEntryText("SM5AAA");
    ASSERT_EQ(Reset(), 1);
    ASSERT_NE(WaitForWindows(1).setup, nullptr);
    // The first refresh is inside the host's entry-text call now, or soon.
    PumpMessagesFor(200);
    const auto t0 = std::chrono::steady_clock::now();
    Heartbeat();
    ASSERT_EQ(Reset(), 1);  // the window runs: nothing to start, nothing to wait for
    const double resetSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(resetSeconds, 1.0);
    const auto t1 = std::chrono::steady_clock::now();
    UnloadPlugin();
    const double unloadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    std::printf("reset %.3f s, unload %.3f s while the window thread waits for a host answering after 1.5 s\n",
                resetSeconds, unloadSeconds);
    EXPECT_LT(unloadSeconds, 4.0);
    EXPECT_EQ(FindWindows().Count(), 0);
    ASSERT_TRUE(LoadPlugin());
}

TEST_F(WindowThreadTest, AHundredCyclesOfLoadResetCheckAndUnload) {
    Watchdog dog(240000, "100 load/unload cycles");
    m_host->SetDelay(30);
    SwitchOnEveryView();
    double slowest = 0, total = 0;
    int opened = 0;
    for (int cycle = 0; cycle < 100; ++cycle) {
        if (cycle) {
            ASSERT_TRUE(LoadPlugin()) << cycle;
        }
        const auto start = std::chrono::steady_clock::now();
        SetKey("Start", "0");
        ASSERT_EQ(Reset(), 1);
        // Vary how far the windows get before the unload.
        for (int i = 0; i < cycle % 5; ++i) {
            Heartbeat();
            PumpMessagesFor(15);
        }
        if (FindWindows().setup) ++opened;
        UnloadPlugin();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, seconds);
        total += seconds;
        ASSERT_EQ(FindWindows().Count(), 0) << cycle;
    }
    std::printf("100 cycles: %.2f s in all, slowest %.3f s, setup window up before the unload in %d\n", total,
                slowest, opened);
    // A thread stuck on the loader lock is stopped after 1.2 s standing still
    // (3 s inside a host call); room above that for a loaded machine.
    EXPECT_LT(slowest, 6.0);
    ASSERT_TRUE(LoadPlugin());
}

}  // namespace
