// The operator's focus: the host's window with its entry field keeps the
// foreground and the focus while the plug-in's windows open, refresh and
// reopen, and keys typed on the keyboard land in the entry field.
//
// Wine sends no foreground event to a hook, so the test looks at each pump
// of the host's thread: the foreground window and the focus of that thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/windows/gui/live_windows.h"

namespace {

const char* const kHostClass = "StatsTestHostWindow";

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The host's main window: a frame with the entry field where the operator
// types the call, on the host's (this test's main) thread.
class HostWindow {
public:
    HostWindow() {
        WNDCLASSA c{};
        c.lpfnWndProc = &HostWindowProc;
        c.hInstance = GetModuleHandleA(nullptr);
        c.lpszClassName = kHostClass;
        c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassA(&c);
        m_frame = CreateWindowExA(0, kHostClass, "Host log", WS_OVERLAPPEDWINDOW, 300, 600, 500, 200, nullptr, nullptr,
                                  c.hInstance, nullptr);
        m_entry = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_UPPERCASE | ES_AUTOHSCROLL, 10,
                                  10, 200, 24, m_frame, nullptr, c.hInstance, nullptr);
        ShowWindow(m_frame, SW_SHOWNORMAL);
        SetForegroundWindow(m_frame);
        SetFocus(m_entry);
    }
    ~HostWindow() {
        DestroyWindow(m_frame);
        UnregisterClassA(kHostClass, GetModuleHandleA(nullptr));
    }

    HWND Frame() const { return m_frame; }
    HWND Entry() const { return m_entry; }
    Text EntryText() const {
        char text[64] = "";
        GetWindowTextA(m_entry, text, sizeof text);
        return text;
    }
    void ClearEntry() const { SetWindowTextA(m_entry, ""); }

private:
    HWND m_frame = nullptr;
    HWND m_entry = nullptr;
};

// "the title" of a window, or what it is.
Text Describe(HWND window) {
    if (!window) return "no window";
    char title[128] = "";
    // InternalGetWindowText sends no message: safe for another thread's window.
    wchar_t wide[128] = L"";
    InternalGetWindowText(window, wide, 128);
    WideCharToMultiByte(CP_ACP, 0, wide, -1, title, sizeof title, nullptr, nullptr);
    return Format("\"%s\" (%p)", title, static_cast<void*>(window));
}

class FocusTest : public LiveWindowsTest {
protected:
    void SetUp() override {
        LiveWindowsTest::SetUp();
        if (HasFatalFailure()) return;
        m_hostWindow = std::make_unique<HostWindow>();
        PumpMessagesFor(50);
        ASSERT_EQ(GetForegroundWindow(), m_hostWindow->Frame()) << "the host's window did not get the foreground";
        ASSERT_EQ(GetFocus(), m_hostWindow->Entry());
        m_eachPump = [this] { Watch(); };
    }
    void TearDown() override {
        m_eachPump = nullptr;
        LiveWindowsTest::TearDown();
        m_hostWindow.reset();
    }

    // What the operator would meet now; the first thing wrong is kept.
    void Watch() {
        ++m_looks;
        if (!m_lost.empty()) return;
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        const HWND foreground = GetForegroundWindow();
        const bool gotInfo = GetGUIThreadInfo(GetCurrentThreadId(), &info) != FALSE;
        if (foreground != m_hostWindow->Frame())
            m_lost = Format("during %s the foreground went to %s", m_phase, Describe(foreground).c_str());
        else if (!gotInfo || info.hwndFocus != m_hostWindow->Entry())
            m_lost = Format("during %s the focus went to %s", m_phase, Describe(info.hwndFocus).c_str());
    }
    void During(const char* phase) {
        m_phase = phase;
        Phase(phase);
    }
    void ExpectFocusKept() {
        Watch();
        EXPECT_EQ(m_lost, "") << "after " << m_looks << " looks";
    }

    // Types `keys` (capitals and digits) on the keyboard, as the operator does.
    void TypeOnKeyboard(const Text& keys) {
        std::vector<INPUT> inputs;
        for (char c : keys) {
            for (DWORD flags : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
                INPUT in{};
                in.type = INPUT_KEYBOARD;
                in.ki.wVk = static_cast<WORD>(c);
                in.ki.dwFlags = flags;
                inputs.push_back(in);
            }
        }
        ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
    }

    std::unique_ptr<HostWindow> m_hostWindow;
    const char* m_phase = "the set-up";
    Text m_lost;
    int m_looks = 0;
};

TEST_F(FocusTest, TheHostsEntryFieldKeepsTheFocusThroughEverything) {
    SwitchViewsOn();
    During("a log start with every window switched on");
    ASSERT_NO_FATAL_FAILURE(StartLog("SM", "EU"));
    // The setup window shows once its thread's queue is first empty.
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(m_windows.setup) != FALSE; }));
    Settle();
    ExpectFocusKept();

    During("typing, logging and band changes");
    const char* const calls[] = {"DL1ABC", "W1AW", "JA1XYZ", "VK2ABC", "VE3ABC", "OH2XX", "G4ABC", "F5ABC", "I2ABC",
                                 "EA3ABC", "UA3ABC", "LZ1ABC", "YO3ABC", "HA5ABC", "OK1ABC", "SP9ABC", "ZS6ABC",
                                 "PY2ABC", "LU1ABC", "K6ABC"};
    const char* const countries[] = {"DL", "K", "JA", "VK", "VE", "OH", "G", "F", "I", "EA",
                                     "UA", "LZ", "YO", "HA", "OK", "SP", "ZS", "PY", "LU", "K"};
    const char* const continents[] = {"EU", "NA", "AS", "OC", "NA", "EU", "EU", "EU", "EU", "EU",
                                      "EU", "EU", "EU", "EU", "EU", "EU", "AF", "SA", "SA", "NA"};
    const char* band = "20m";
    for (int round = 0; round < 20; ++round) {
        if (round == 7) {
            band = "40m";
            Host().SetFrequency(7040000);
        } else if (round == 14) {
            band = "15m";
            Host().SetFrequency(21080000);
        }
        const Text call = calls[round];
        // The call as it is typed, a letter at a time, with a check each.
        for (size_t typed = 1; typed <= call.size(); ++typed) {
            Host().SetEntryText(call.substr(0, typed));
            m_beatCall = call.substr(0, typed);
            m_beatBand = band;
            Settle();
        }
        ASSERT_NO_FATAL_FAILURE(Log(Qso(call, band, countries[round], continents[round], "", round)));
        Summary();
        Host().SetEntryText("");
        Settle();
    }
    ExpectFocusKept();

    During("keys typed on the keyboard");
    TypeOnKeyboard("SM5ABC");
    EXPECT_TRUE(PumpUntil([&] { return m_hostWindow->EntryText() == "SM5ABC"; }))
        << "the entry field shows \"" << m_hostWindow->EntryText() << "\"";
    ExpectFocusKept();

    During("a restart after Esc in the setup window");
    const HWND oldSetup = m_windows.setup;
    Press(oldSetup, VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(oldSetup); }));
    SetSetting("Start", "0");
    ASSERT_NO_FATAL_FAILURE(StartLog("SM", "EU"));
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(m_windows.setup) != FALSE; }));
    Settle();
    ExpectFocusKept();

    During("keys typed after the restart");
    m_hostWindow->ClearEntry();
    TypeOnKeyboard("OH2BH");
    EXPECT_TRUE(PumpUntil([&] { return m_hostWindow->EntryText() == "OH2BH"; }))
        << "the entry field shows \"" << m_hostWindow->EntryText() << "\"";
    ExpectFocusKept();
}

// A click on a plug-in window activates it as any window: the windows take
// no focus by themselves, yet the operator can still work them.
TEST_F(FocusTest, AClickActivatesAPluginWindow) {
    m_eachPump = nullptr;  // the focus leaves the host on purpose here
    SetSetting("Call_Area", "1");
    SetSetting("area_x", "420");  // clear of the setup window
    SetSetting("area_y", "10");
    ASSERT_NO_FATAL_FAILURE(StartLog("SM", "EU"));
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(m_windows.setup) != FALSE; }));
    const HWND area = m_windows.callArea;
    const RECT r = [&] {
        RECT rect{};
        GetWindowRect(area, &rect);
        return rect;
    }();
    // A click on the title bar, a little right of the icon.
    SetCursorPos(r.left + 60, r.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2);
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(2, click, sizeof(INPUT)), 2u);
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == area; }))
        << "foreground: " << Describe(GetForegroundWindow());
}

}  // namespace
