// The window thread of the real Stats.dll, driven as a host drives it
// (tests/windows/gui/gui_harness.h): the host's automation object lives on
// this (the host's) thread, which pumps messages whenever it waits, so that
// the window thread's calls into it are answered. The plug-in's windows are
// read and clicked from a second thread of the test (OnWorker), never with a
// message sent from this one.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/profile.h"
#include "resources/resource_ids.h"
#include "testhost/dialog_answerer.h"
#include "tests/windows/gui/gui_harness.h"

namespace {

const char* const kIni = "Plugins\\SARTG-WW-RTTY.ini";

Text Key(const char* key) { return ReadProfileText(kIni, "Settings", key, "(none)"); }
void SetKey(const char* key, const char* value) { WriteProfileText(kIni, "Settings", key, value); }
// The three view windows open with the next setup window.
void SwitchOnEveryView() {
    for (const char* key : {"DXCC", "Call_Area", "setup_view_dxcc_extended"}) SetKey(key, "1");
}

RECT ScreenRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}
bool Topmost(HWND w) { return (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// An unload stops a window thread that has stood still for 1.2 s (1.7 s
// inside a call into the host): the whole bounded path of a stuck thread,
// with room for a loaded machine.
constexpr double kUnloadLimitSeconds = 5.0;

class WindowThreadTest : public GuiPluginTest {
protected:
    // How many calls for the entry field the host's object has had: each
    // refresh that gets past the view windows asks for it first.
    size_t EntryFieldCalls() {
        size_t n = 0;
        for (const HostCall& call : Host().Calls()) n += call.id == 8 ? 1 : 0;
        return n;
    }
    bool EveryWindowUp() { return FindPluginWindows().EveryWindowUp(); }
};

TEST_F(WindowThreadTest, TheSetupWindowOpensOnItsOwnThreadAsItIsMadeToOpen) {
    ASSERT_EQ(Reset(), 1);
    const PluginWindows w = WaitForSetup();
    ASSERT_NE(w.setup, nullptr);
    EXPECT_NE(w.thread, GetCurrentThreadId());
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
    } items[] = {{IDC_SETUP_LABEL, "To display"},
                 {IDC_SETUP_DXCC, "DXCC"},
                 {IDC_SETUP_CALL_AREA, "Area JA,W,VE,VK"},
                 {IDC_SETUP_DXCC_EXT, "Extended DXCC"},
                 {IDC_SETUP_ON_TOP, "Window on top"}};
    for (const auto& item : items) {
        EXPECT_EQ(ItemText(w.setup, item.id), item.caption);
        if (item.id != IDC_SETUP_LABEL) {
            EXPECT_EQ(Checked(w.setup, item.id), BST_UNCHECKED) << item.caption;
        }
    }
    // English moves the label; its new place in the client area, in pixels.
    RECT label{};
    OnWorker([&] {
        GetWindowRect(GetDlgItem(w.setup, IDC_SETUP_LABEL), &label);
        MapWindowPoints(nullptr, w.setup, reinterpret_cast<POINT*>(&label), 2);
    });
    EXPECT_EQ(label.left, 85);
    EXPECT_EQ(label.top, 12);
    ASSERT_TRUE(PumpUntil([&] { return Host().Commands().size() >= 2; }));
    const TextList commands = Host().Commands();
    EXPECT_EQ(commands[0], "<MODE:RTTY>");
    EXPECT_EQ(commands[1], "<BAUDRATE:45.45>");
    // A refresh has asked for the entry field: it has kept the views first.
    ASSERT_TRUE(PumpUntil([&] { return EntryFieldCalls() >= 1; }));
    EXPECT_EQ(FindPluginWindows().Count(), 1);  // no view window
}

TEST_F(WindowThreadTest, RussianCaptionsAreWindows1251Bytes) {
    ASSERT_EQ(Reset("UA"), 1);
    const PluginWindows w = WaitForSetup();
    ASSERT_NE(w.setup, nullptr);
    char title[128] = "";
    OnWorker([&] { GetWindowTextA(w.setup, title, sizeof title); });
    EXPECT_STREQ(title, "\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE8 SARTG-WW-RTTY2017");
    EXPECT_EQ(ItemText(w.setup, IDC_SETUP_LABEL), "\xCE\xF2\xEE\xE1\xF0\xE0\xE6\xE0\xF2\xFC");
    EXPECT_EQ(ItemText(w.setup, IDC_SETUP_DXCC), "\xD1\xF2\xF0\xE0\xED\xFB DXCC");
    EXPECT_EQ(ItemText(w.setup, IDC_SETUP_CALL_AREA), "\xD0\xE0\xE9\xEE\xED\xFB JA,W,VE,VK");
    EXPECT_EQ(ItemText(w.setup, IDC_SETUP_DXCC_EXT), "\xD0\xE0\xF1\xF8. DXCC");
    EXPECT_EQ(ItemText(w.setup, IDC_SETUP_ON_TOP), "\xCF\xEE\xE2\xE5\xF0\xF5 \xEE\xEA\xEE\xED");
}

// Which resets start the window thread, and what they leave in "Start". The
// start is decided inside the reset: once it returns, a thread it started
// runs the plug-in's code (PluginThreads), before any window shows.
TEST_F(WindowThreadTest, TheStartKeyTogglesAndDecidesTheStart) {
    // Two normal resets: the first starts the thread, the second nothing.
    ASSERT_EQ(Reset(), 1);
    const HWND first = WaitForSetup().setup;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Key("Start"), "1");
    EXPECT_EQ(PluginThreads(), 1);
    ASSERT_EQ(Reset(), 1);
    EXPECT_EQ(PluginThreads(), 1);  // no second window thread
    EXPECT_EQ(FindPluginWindows().setup, first);
    EXPECT_EQ(Key("Start"), "0");
    // With the window open, a reset that finds "0" changes nothing.
    ASSERT_EQ(Reset(), 1);
    EXPECT_EQ(Key("Start"), "0");
    EXPECT_EQ(PluginThreads(), 1);
    EXPECT_EQ(FindPluginWindows().setup, first);

    // Esc ends the setup window (and its thread); a later reset starts it again.
    Press(first, VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(first); }));
    ASSERT_EQ(Reset(), 1);  // "0" and no window: starts
    EXPECT_NE(WaitForSetup().setup, nullptr);
    EXPECT_EQ(Key("Start"), "1");
}

// The operator presses Esc and the host resets at once, before it pumps
// again: the setup window is gone, but its thread is still letting go of
// the host's object, a call that waits for this (the host's) thread. The
// reset must not take that thread for a running window: it waits for it to
// end (keeping COM flowing), then starts a fresh one and toggles "Start".
TEST_F(WindowThreadTest, AResetRightAfterEscStartsAFreshSetupWindow) {
    for (int round = 0; round < 3; ++round) {
        SetKey("Start", "0");
        const size_t commands = Host().Commands().size();
        ASSERT_EQ(Reset(), 1);
        const HWND setup = WaitForSetup().setup;
        ASSERT_NE(setup, nullptr) << round;
        // The setup window holds the host's object once it has sent its commands.
        ASSERT_TRUE(PumpUntil([&] { return Host().Commands().size() >= commands + 2; }));
        Press(setup, VK_ESCAPE);
        // The host's calls of a refresh still running are answered, but
        // nothing once the window has gone: its thread is then left letting
        // go of the host's object, a call this thread does not answer.
        const DWORD start = GetTickCount();
        while (IsWindow(setup)) {
            ASSERT_LT(GetTickCount() - start, kWaitMs) << "the setup window never ended";
            MSG message;
            if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            } else {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            }
        }
        SetKey("Start", "0");  // the reset before this one left it so
        ASSERT_EQ(Reset(), 1);
        EXPECT_EQ(Key("Start"), "1") << round;
        const HWND fresh = WaitForSetup().setup;
        ASSERT_NE(fresh, nullptr) << round;
        EXPECT_NE(fresh, setup) << round;
        Press(fresh, VK_ESCAPE);
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(fresh); }));
    }
}

// No window thread runs once the reset has returned, so none can show a
// window later.
TEST_F(WindowThreadTest, ExportRunsAndOldHostsNeverStartIt) {
    DialogAnswerer answerer;  // OK on the header dialog
    answerer.Start();
    ASSERT_EQ(Reset("SM", "EU", 1), 1);
    answerer.Stop();
    EXPECT_EQ(PluginThreads(), 0);
    EXPECT_EQ(FindPluginWindows().setup, nullptr);
    EXPECT_EQ(Key("Start"), "0");

    WriteFile("Vokt2.ini", "[Vokt]\r\nVokt=2.16\r\n");
    ASSERT_EQ(Reset(), 1);
    EXPECT_EQ(PluginThreads(), 0);
    EXPECT_EQ(FindPluginWindows().setup, nullptr);
    EXPECT_EQ(Key("Start"), "1");  // toggled all the same
}

// With the DXCC view switched on, its window shows that the first refresh
// has run (it keeps the views before it looks for the host).
TEST_F(WindowThreadTest, WithoutTheHostObjectTheWindowOpensQuietly) {
    DropHost();
    SetKey("DXCC", "1");
    ASSERT_EQ(Reset(), 1);
    const PluginWindows w = WaitForWindows([](const PluginWindows& w) { return w.setup && w.dxcc; });
    ASSERT_NE(w.setup, nullptr);
    ASSERT_NE(w.dxcc, nullptr);
    const PluginWindows now = FindPluginWindows();
    EXPECT_EQ(now.Count(), 2);   // nothing else of ours...
    EXPECT_EQ(now.others, 0);    // ... and no message box
}

// The setup window opens at its stored place when its title bar can be
// grabbed there, else inside the work area, each coordinate moved no further
// than it must (Wine under Xvfb shows one monitor; the rule over several is
// tested natively).
TEST_F(WindowThreadTest, PositionsComeFromTheSettings) {
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    // Opens the setup window from these keys; its rectangle.
    auto openAt = [&](const Text& x, const Text& y) {
        SetKey("Setup_x", x.c_str());
        SetKey("Setup_y", y.c_str());
        SetKey("Start", "0");
        RECT r{};
        EXPECT_EQ(Reset(), 1);
        const HWND setup = WaitForSetup().setup;
        EXPECT_NE(setup, nullptr) << x << ", " << y;
        if (!setup) return r;
        r = ScreenRect(setup);
        Press(setup, VK_ESCAPE);
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(setup); }));
        return r;
    };
    const RECT first = openAt("0", "0");
    EXPECT_EQ(first.left, 10);
    EXPECT_EQ(first.top, 10);
    const int w = first.right - first.left, h = first.bottom - first.top;
    ASSERT_GT(w, 100);
    const int right = work.right - w, bottom = work.bottom - h;
    const struct {
        const char* what;
        Text x, y;
        int left, top;
    } cases[] = {
        {"not a number", "junk", "37", 10, 37},
        {"partly off the left edge", "-50", "20", -50, 20},
        {"partly off the right edge, 60 px on the screen", Format("%d", static_cast<int>(work.right - 60)), "200", work.right - 60, 200},
        {"title bar above the screen", "100", "-10", 100, work.top},
        // Moved wholly inside: the left edge too.
        {"partly off the left, title bar above", "-50", "-20", work.left, work.top},
        {"far off to the left and above", "-5000", "-4000", work.left, work.top},
        {"far off to the right and below", "9000", "9000", right, bottom},
        {"just off the right edge", Format("%d", static_cast<int>(work.right + 50)), "100", right, 100},
        {"30 px on the screen", Format("%d", static_cast<int>(work.right - 30)), "100", right, 100},
        {"below the screen", "100", "5000", 100, bottom},
        {"top 10 px above the bottom", "100", Format("%d", static_cast<int>(work.bottom - 10)), 100, bottom},
    };
    for (const auto& c : cases) {
        const RECT r = openAt(c.x, c.y);
        EXPECT_EQ(r.left, c.left) << c.what;
        EXPECT_EQ(r.top, c.top) << c.what;
    }
}

// The view windows follow the same rule from their own keys; a window moved
// onto the screen writes its new place once the mouse rests on it.
TEST_F(WindowThreadTest, ViewWindowsStoredOffTheScreenOpenOnIt) {
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    SwitchOnEveryView();
    SetKey("dxcc_x", "-5000");
    SetKey("dxcc_y", "9000");
    SetKey("dxcc_extended_x", "3000");
    SetKey("dxcc_extended_y", "200");
    SetKey("area_x", "-60");  // partly off the left edge (over 50 px on the screen): kept
    SetKey("area_y", "300");
    ASSERT_EQ(Reset(), 1);
    const PluginWindows w = WaitForWindows([](const PluginWindows& w) { return w.EveryWindowUp(); });
    ASSERT_EQ(w.Count(), 4);
    const RECT dxcc = ScreenRect(w.dxcc), ext = ScreenRect(w.dxccExt), area = ScreenRect(w.callArea);
    EXPECT_EQ(dxcc.left, work.left);
    EXPECT_EQ(dxcc.bottom, work.bottom);
    EXPECT_EQ(ext.right, work.right);
    EXPECT_EQ(ext.top, 200);
    EXPECT_EQ(area.left, -60);
    EXPECT_EQ(area.top, 300);

    OnWorker([&] {
        SendMessageA(w.dxcc, WM_SETCURSOR, reinterpret_cast<WPARAM>(w.dxcc), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    });
    EXPECT_EQ(Key("dxcc_x"), Format("%d", static_cast<int>(work.left)));
    EXPECT_EQ(Key("dxcc_y"), Format("%d", static_cast<int>(dxcc.top)));
}

// "Window on top" reads its key at each opening: the box shows it and the
// views open topmost exactly when it is checked.
TEST_F(WindowThreadTest, TheOnTopBoxTellsWhatTheViewsDo) {
    SwitchOnEveryView();
    const struct {
        const char* stored;  // null: missing
        bool onTop;
    } cases[] = {{nullptr, false}, {"1", true}, {"0", false}, {"1", true}};
    for (const auto& c : cases) {
        const char* name = c.stored ? c.stored : "(missing)";
        if (c.stored) SetKey("setup_window_on_top", c.stored);
        SetKey("Start", "0");
        ASSERT_EQ(Reset(), 1);
        const PluginWindows w = WaitForWindows([](const PluginWindows& w) { return w.EveryWindowUp(); });
        ASSERT_EQ(w.Count(), 4) << name;
        EXPECT_EQ(Checked(w.setup, IDC_SETUP_ON_TOP), c.onTop ? BST_CHECKED : BST_UNCHECKED) << name;
        EXPECT_TRUE(Topmost(w.setup)) << name;  // always
        for (HWND view : {w.dxcc, w.dxccExt, w.callArea}) EXPECT_EQ(Topmost(view), c.onTop) << name;
        Press(w.setup, VK_ESCAPE);
        ASSERT_TRUE(PumpUntil([&] { return FindPluginWindows().Count() == 0; })) << name;
    }
}

TEST_F(WindowThreadTest, TheViewBoxesOpenAndCloseTheirWindows) {
    ASSERT_EQ(Reset(), 1);
    const HWND setup = WaitForSetup().setup;
    ASSERT_NE(setup, nullptr);
    const struct {
        int box;
        const char* key;
        HWND PluginWindows::*window;
        int left, top;
    } views[] = {{IDC_SETUP_DXCC, "DXCC", &PluginWindows::dxcc, 10, 400},
                 {IDC_SETUP_DXCC_EXT, "setup_view_dxcc_extended", &PluginWindows::dxccExt, 10, 400},
                 {IDC_SETUP_CALL_AREA, "Call_Area", &PluginWindows::callArea, 10, 10}};
    for (const auto& v : views) {
        Click(setup, v.box);
        PluginWindows w;
        ASSERT_TRUE(PumpUntil([&] { return (w = FindPluginWindows()).*v.window != nullptr; })) << v.key;
        EXPECT_EQ(Key(v.key), "1");
        const RECT r = ScreenRect(w.*v.window);
        EXPECT_EQ(r.left, v.left) << v.key;
        EXPECT_EQ(r.top, v.top) << v.key;
        EXPECT_FALSE(Topmost(w.*v.window)) << v.key;
        Click(setup, v.box);
        ASSERT_TRUE(PumpUntil([&] { return FindPluginWindows().*v.window == nullptr; })) << v.key;
        EXPECT_EQ(Key(v.key), "0");
    }
}

TEST_F(WindowThreadTest, ViewWindowsKeepTheirKeysAndPositions) {
    SwitchOnEveryView();
    SetKey("area_x", "0");
    SetKey("area_y", "250");
    ASSERT_EQ(Reset(), 1);
    const PluginWindows w = WaitForWindows([](const PluginWindows& w) { return w.EveryWindowUp(); });
    ASSERT_EQ(w.Count(), 4);
    EXPECT_EQ(ScreenRect(w.callArea).left, 10);
    EXPECT_EQ(ScreenRect(w.callArea).top, 250);
    for (int box : {IDC_SETUP_DXCC, IDC_SETUP_DXCC_EXT, IDC_SETUP_CALL_AREA})
        EXPECT_EQ(Checked(w.setup, box), BST_CHECKED) << box;

    // Moved far left, then the mouse rests on it.
    OnWorker([&] {
        SetWindowPos(w.callArea, nullptr, -1500, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageA(w.callArea, WM_SETCURSOR, reinterpret_cast<WPARAM>(w.callArea), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    });
    EXPECT_EQ(Key("area_x"), "-1500");
    EXPECT_EQ(Key("area_y"), "20");

    // Enter leaves a view open. The window thread takes posted keys in
    // order: once an Esc posted after the Enter has hidden the call-area
    // window, the Enter has been handled.
    Press(w.dxcc, VK_RETURN);
    Press(w.callArea, VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(w.callArea); }));
    EXPECT_TRUE(IsWindowVisible(w.dxcc));
    // Esc hides a view, and the next refresh drops it.
    Press(w.dxcc, VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return Key("DXCC") == "0"; }));
    EXPECT_EQ(Checked(w.setup, IDC_SETUP_DXCC), BST_UNCHECKED);
    EXPECT_EQ(FindPluginWindows().dxcc, nullptr);
}

TEST_F(WindowThreadTest, WindowOnTopReopensTheOpenViewsTopmost) {
    SwitchOnEveryView();
    ASSERT_EQ(Reset(), 1);
    const PluginWindows w = WaitForWindows([](const PluginWindows& w) { return w.EveryWindowUp(); });
    ASSERT_EQ(w.Count(), 4);
    EXPECT_FALSE(Topmost(w.dxcc));
    Click(w.setup, IDC_SETUP_ON_TOP);
    EXPECT_EQ(Key("setup_window_on_top"), "1");
    PluginWindows after;
    ASSERT_TRUE(PumpUntil([&] {
        after = FindPluginWindows();
        return after.Count() == 4 && after.dxcc != w.dxcc && after.callArea != w.callArea && after.dxccExt != w.dxccExt;
    }));
    EXPECT_TRUE(Topmost(after.dxcc));
    EXPECT_TRUE(Topmost(after.callArea));
    EXPECT_TRUE(Topmost(after.dxccExt));
    EXPECT_EQ(Checked(after.setup, IDC_SETUP_ON_TOP), BST_CHECKED);
}

// ---- Unloading -------------------------------------------------------------------

TEST_F(WindowThreadTest, UnloadWithEveryWindowOpenIsPromptAndLeavesNoWindow) {
    SwitchOnEveryView();
    ASSERT_EQ(Reset(), 1);
    ASSERT_TRUE(WaitForWindows([](const PluginWindows& w) { return w.EveryWindowUp(); }).EveryWindowUp());
    const auto start = std::chrono::steady_clock::now();
    UnloadPlugin();
    const double seconds = SecondsSince(start);
    std::printf("unload with four windows open: %.3f s\n", seconds);
    EXPECT_LT(seconds, kUnloadLimitSeconds);
    EXPECT_EQ(FindPluginWindows().Count(), 0);
    ASSERT_TRUE(LoadPlugin());
}

TEST_F(WindowThreadTest, UnloadAndResetWhileTheWindowThreadWaitsForASlowHost) {
    Host().SetDelay(1500);
    Host().SetEntryText("SM5AAA");
    ASSERT_EQ(Reset(), 1);
    ASSERT_NE(WaitForSetup().setup, nullptr);
    // The first refresh has asked for the entry field (answered while this
    // thread pumped); its next call, for the frequency, waits for this thread.
    ASSERT_TRUE(PumpUntil([&] { return EntryFieldCalls() >= 1; }, kWaitMs, false));
    Phase("the heartbeat and the reset");
    const auto t0 = std::chrono::steady_clock::now();
    Beat();
    ASSERT_EQ(Reset(), 1);  // the window runs: nothing to start, nothing to wait for
    const double resetSeconds = SecondsSince(t0);
    Phase("the unload");
    const auto t1 = std::chrono::steady_clock::now();
    UnloadPlugin();
    const double unloadSeconds = SecondsSince(t1);
    Phase("the test's body");
    std::printf("reset %.3f s, unload %.3f s while the window thread waits for a host answering after 1.5 s\n",
                resetSeconds, unloadSeconds);
    // A reset that waited for the host's answer would take 1.5 s.
    EXPECT_LT(resetSeconds, 1.0);
    // The unload's bounds, and the host's answer of 1.5 s inside them.
    EXPECT_LT(unloadSeconds, kUnloadLimitSeconds + 1.5);
    EXPECT_EQ(FindPluginWindows().Count(), 0);
    ASSERT_TRUE(LoadPlugin());
}

// Load, reset and unload a hundred times. Every third cycle waits for the
// setup window and the three views before the unload; the others unload
// soon after the reset has returned (the thread has opened its windows), its
// first refreshes still asking the host, at varying points.
TEST_F(WindowThreadTest, AHundredCyclesOfLoadResetCheckAndUnload) {
    WatchThisTest(400000, "100 load/unload cycles");
    Host().SetDelay(30);
    SwitchOnEveryView();
    double slowestUnload = 0, totalUnload = 0, slowestCycle = 0, total = 0;
    int everyWindowUp = 0, setupUp = 0;
    for (int cycle = 0; cycle < 100; ++cycle) {
        if (cycle) {
            ASSERT_TRUE(LoadPlugin()) << cycle;
        }
        const auto start = std::chrono::steady_clock::now();
        SetKey("Start", "0");
        ASSERT_EQ(Reset(), 1);
        if (cycle % 3 == 0) {
            // As WaitForWindows: without heartbeats (see there).
            const bool up = PumpUntil([&] { return EveryWindowUp(); }, kFirstWindowsMs, false);
            const PluginWindows w = FindPluginWindows();
            ASSERT_TRUE(up) << "cycle " << cycle << ": setup " << !!w.setup << ", DXCC " << !!w.dxcc
                            << ", extended " << !!w.dxccExt << ", call areas " << !!w.callArea;
        } else {
            for (int i = 0; i < cycle % 5; ++i) {
                Beat();
                PumpMessagesFor(15);
            }
        }
        const PluginWindows before = FindPluginWindows();
        everyWindowUp += before.EveryWindowUp() ? 1 : 0;
        setupUp += before.setup ? 1 : 0;
        const auto unloadStart = std::chrono::steady_clock::now();
        UnloadPlugin();
        const double unload = SecondsSince(unloadStart), seconds = SecondsSince(start);
        slowestUnload = std::max(slowestUnload, unload);
        totalUnload += unload;
        slowestCycle = std::max(slowestCycle, seconds);
        total += seconds;
        ASSERT_EQ(FindPluginWindows().Count(), 0) << cycle;
    }
    std::printf("100 cycles: %.2f s in all, slowest cycle %.3f s; unloads %.2f s in all, slowest %.3f s; "
                "every window up before the unload in %d, the setup window in %d\n",
                total, slowestCycle, totalUnload, slowestUnload, everyWindowUp, setupUp);
    EXPECT_GE(everyWindowUp, 33);
    EXPECT_LT(slowestUnload, kUnloadLimitSeconds);
    ASSERT_TRUE(LoadPlugin());
}

}  // namespace
