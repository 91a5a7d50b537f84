// The plug-in's live windows under Wine, driven as the host drives them: COM
// on the test's main thread (the host's thread) with the host's automation
// object, a fresh working folder whose settings switch the views on, the
// reset that starts the window thread, QSOs and the summary through the
// exports, and CheckCall0 as the heartbeat of the refresh while the main
// thread pumps.
//
// The window thread calls into the host's object, which answers only while
// the main thread pumps, so the main thread never sends a message to a
// plug-in window: every look at the windows (titles, check marks, pixels)
// runs on a second thread (Observe, WaitUntil) while the main thread pumps
// and beats. Every wait is bounded; each test has a watchdog besides.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "testhost/host_automation.h"
#include "tests/windows/plugin_test_support.h"
#include "tests/windows/watchdog.h"

// The plug-in's windows, told apart by their controls; null when not open.
struct LiveWindows {
    HWND setup = nullptr, dxcc = nullptr, dxccExt = nullptr, callArea = nullptr;
    DWORD thread = 0;
};
// Looks for them among the visible top-level windows of this process. Reads
// nothing from the windows themselves, so it is safe on any thread.
LiveWindows FindLiveWindows();

// A window's text, read with a (sent) WM_GETTEXT: not on the main thread.
Text TitleOf(HWND window);

// What a control shows on the screen, as rows of RGB.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    bool Empty() const { return width <= 0 || height <= 0; }
    COLORREF At(int x, int y) const;
    // How many pixels have exactly this colour.
    int Count(COLORREF colour) const;
};
Picture CaptureFromScreen(HWND window);
// "RGB(r,g,b)", for messages.
Text ColourText(COLORREF colour);

// The call-area window's district buttons in index order (USA 1..9, 0; VE;
// JA; VK): control ids and call-area keys.
extern const int kDistrictIds[40];
extern const char* const kDistrictKeys[40];
// The face of a district button on the screen: "green", "magenta" or
// "amber" (the multiplier hints) when that colour covers a fifth of it and
// the others are absent.
Text FaceOf(HWND area, int id);

// The six continent pages of the extended window (tab order), told apart by
// their first box; null where one is missing.
struct ContinentPageWindows {
    HWND page[6] = {};
};
ContinentPageWindows FindContinentPages(HWND ext);
// Every checked box of the six pages as "PAGE caption; ", in page and flag
// order (BM_GETCHECK: not on the main thread).
Text CheckedBoxes(const ContinentPageWindows& pages);

// One QSO as the host hands it over.
HostQso Qso(const Text& call, const Text& band, const Text& country, const Text& continent,
            const Text& areaText = Text(), int minute = 0);

class LiveWindowsTest : public PluginTest {
protected:
    void SetUp() override;
    void TearDown() override;

    HostAutomation& Host() { return *m_host; }

    // The settings of the working folder, section "Settings".
    static void SetSetting(const char* key, const char* value);
    // Switches the three views on and places every window apart.
    static void SwitchViewsOn();

    // The reset (own call "SM5TST", the contest of August 2017, the operator's
    // entity and continent) that starts the window thread; then waits until
    // the setup window and every view switched on in the settings are open.
    void StartLog(const Text& ownCountry, const Text& ownContinent);
    void Log(const HostQso& qso);
    void Remove(const HostQso& qso);
    void Summary();

    // One thing to see on the windows: how to read it (on a second thread)
    // and what it must be.
    struct Look {
        Text what;
        std::function<Text()> read;
        Text expected;
    };
    // Waits (bounded) until every look shows what it must, then reports
    // those that do not.
    void ExpectSoon(const std::vector<Look>& looks);
    // After a whole refresh and a moment for the screen: every look still
    // shows what it must.
    void ExpectStill(const std::vector<Look>& looks);
    static Look Title(const char* what, HWND window, const Text& expected);
    Look District(int index, const char* face) const;
    // Every district: magenta when listed in `worked`, else green.
    std::vector<Look> Districts(const TextList& worked) const;

    // The host's heartbeat: a call check, as while the operator types; by
    // default of "SM5TST" (entity SM, Europe) on 20 m.
    void Beat();
    // What the heartbeat checks from now on: the call, band, entity,
    // continent and area text of `check`.
    void SetHeartbeat(const HostQso& check) { m_beat = check; }
    // Runs `look` on a second thread while this thread pumps and beats;
    // false (and a failure) when it did not end within `bound` ms.
    // Without `beat` no refresh is asked for meanwhile.
    bool Observe(const std::function<void()>& look, DWORD bound = 20000, bool beat = true);
    // Waits, pumping and beating, until `condition` (evaluated on a second
    // thread) holds; false when `bound` ms passed first.
    bool WaitUntil(const std::function<bool()>& condition, DWORD bound = 10000);
    // Returns once a whole refresh has run with what the host object answers
    // now: the second call for the entry field from now on means the refresh
    // of the first one has ended.
    void Settle();
    // Pumps and beats for `ms` milliseconds.
    void PumpFor(DWORD ms);
    // Pumps without beating until the host's object has had no call for a
    // while: no refresh is then half done, and the host's answers can be
    // changed together (the entry field and the frequency, say).
    void Quiesce();

    LiveWindows m_windows;

private:
    // What the test is doing, for the watchdog's message.
    void Phase(const char* what);

    char m_phase[128] = "";
    HostQso m_beat = Qso("SM5TST", "20m", "SM", "EU");
    std::unique_ptr<Watchdog> m_watchdog;
    HRESULT m_com = E_FAIL;
    std::unique_ptr<HostAutomation> m_host;
};
