// The plug-in's live windows under Wine, driven as the host drives them
// (gui_harness.h): a fresh working folder whose settings switch the views
// on, the reset that starts the window thread, QSOs and the summary through
// the exports, and CheckCall0 as the heartbeat of the refresh while the main
// thread pumps. Every look at the windows (titles, check marks, pixels) runs
// on a second thread while the main thread pumps and beats.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "tests/windows/gui/gui_harness.h"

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

class LiveWindowsTest : public GuiPluginTest {
protected:
    void SetUp() override;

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
    Text Summary();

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

    // How many calls for the entry field the host's object has had.
    int EntryFieldCalls();
    // What the heartbeat checks from now on: the call, band, entity,
    // continent and area text of `check`.
    void SetHeartbeat(const HostQso& check) {
        m_beatCall = check.call;
        m_beatBand = check.band;
        m_beatCountry = check.country;
        m_beatContinent = check.continent;
        m_beatAreaText = check.areaText;
    }
    // Runs `look` on a second thread while this thread pumps (and beats).
    bool Observe(const std::function<void()>& look, DWORD bound = kOnWorkerMs, bool beat = true) {
        return OnWorker(look, bound, beat);
    }
    // Returns once a whole refresh has run with what the host object answers
    // now: the second call for the entry field from now on means the refresh
    // of the first one has ended.
    void Settle();
    // Pumps without beating until the host's object has had no call for a
    // while: no refresh is then half done, and the host's answers can be
    // changed together (the entry field and the frequency, say).
    void Quiesce();

    PluginWindows m_windows;
};
