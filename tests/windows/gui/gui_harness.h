// The harness of the tests that drive the real Stats.dll's windows as the
// host drives them: COM on the test's main thread (the host's thread) with
// the host's automation object, a freshly loaded library in a fresh working
// folder, the reset that starts the window thread and CheckCall0 as the
// heartbeat of the refresh.
//
// The window thread calls into the host's object, which answers only while
// the main thread pumps. So the main thread never sends a message to a
// plug-in window and never waits without pumping: it waits for conditions
// it can see without messages (PumpUntil), and every look at the windows
// that needs a message (texts, check marks, clicks, pixels) runs on a second
// thread while the main thread pumps and beats (OnWorker, WaitUntil). Every
// wait is bounded, with room for a loaded machine; the per-test watchdog
// (tests/windows/watchdog.h) ends a program that hangs all the same.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "testhost/host_automation.h"
#include "testhost/window_shots.h"
#include "tests/windows/plugin_test_support.h"
#include "tests/windows/watchdog.h"

// ---- The plug-in's windows and threads ----------------------------------------
//
// FindPluginWindows (testhost/window_shots.h) finds the windows by their
// controls, on any thread.

// The threads of this process that run the plug-in's code (started at an
// address inside `module`): the window thread, when one runs. Seen without
// any message, at once, so it tells "no window thread was started" the
// moment a reset returns.
int ThreadsStartedIn(HMODULE module);

// ---- The fixture ---------------------------------------------------------------------

class GuiPluginTest : public PluginTest {
protected:
    // How long a wait for a condition may take before it fails: many times
    // what it takes on an idle machine. The first window with Cyrillic text
    // in a new prefix can wait many seconds for Wine's font cache.
    static constexpr DWORD kWaitMs = 20000;
    static constexpr DWORD kFirstWindowsMs = 40000;
    static constexpr DWORD kOnWorkerMs = 20000;

    void SetUp() override;
    void TearDown() override;

    HostAutomation& Host() { return *m_host; }
    // No host object from now on (a host without automation).
    void DropHost() { m_host.reset(); }

    // The reset (own call `ownCall`, the contest of August 2017, the
    // operator's entity and continent); 1 when the plug-in took it.
    int Reset(const Text& ownCountry = "SM", const Text& ownContinent = "EU", int exportRun = 0);
    // The host's heartbeat: a call check, as while the operator types. Each
    // asks the window thread for a refresh.
    void Beat();
    // The window threads running the plug-in's code now.
    int PluginThreads() const;

    // Pumps (and beats, unless `beat` is false) until `condition` holds;
    // false when `bound` ms passed first. `condition` runs on this thread:
    // it must not send a message to a plug-in window (FindPluginWindows,
    // IsWindow, the settings and the host's record are fine).
    bool PumpUntil(const std::function<bool()>& condition, DWORD bound = kWaitMs, bool beat = true);
    // Pumps (and beats) for `ms`: only where no event can be waited for.
    void PumpFor(DWORD ms);
    // Runs `work` on a second thread while this one pumps (and beats, unless
    // `beat` is false); false and a failure when it did not end within
    // `bound` ms. A thread that never ends ends the program.
    bool OnWorker(const std::function<void()>& work, DWORD bound = kOnWorkerMs, bool beat = true);
    // Waits, pumping and beating, until `condition`, evaluated on a second
    // thread (so it may read the windows), holds; false when `bound` ms
    // passed first.
    bool WaitUntil(const std::function<bool()>& condition, DWORD bound = kWaitMs);
    // Pumps, without beating, until the plug-in's windows satisfy `enough`;
    // the windows as last seen.
    PluginWindows WaitForWindows(const std::function<bool(const PluginWindows&)>& enough,
                                 DWORD bound = kFirstWindowsMs);
    // ... until at least the setup window is up.
    PluginWindows WaitForSetup(DWORD bound = kFirstWindowsMs);

    // A control's text, its check state, a click, all from a second thread.
    Text ItemText(HWND window, int id);
    int Checked(HWND window, int id);
    void Click(HWND window, int id);
    // A key down and up posted to a window, as the keyboard gives it.
    static void Press(HWND window, WPARAM key);

    // What the test is doing, for the watchdog's message.
    void Phase(const char* what);

    // Runs after each round of every pump of this thread (PumpUntil,
    // PumpFor, OnWorker and the waits built on them): a watch on what the
    // host's thread sees between its messages, such as who has the
    // foreground. It must send no message to a plug-in window.
    std::function<void()> m_eachPump;

    // The heartbeat's check: call, band, entity, continent and area text.
    Text m_beatCall = "SM5AAA", m_beatBand = "20m", m_beatCountry = "SM", m_beatContinent = "EU", m_beatAreaText;
    Text m_ownCall = "SM5XYZ";   // the operator's call at the reset

private:
    HRESULT m_com = E_FAIL;
    std::unique_ptr<HostAutomation> m_host;
};
