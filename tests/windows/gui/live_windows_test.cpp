// The refresh through the real windows of the real Stats.dll: the titles,
// the call-area districts read as pixels from the screen, the info button's
// table and stripe, the "<SP1>" command, the entry field and the frequency
// of the host's automation object, the removal of a QSO, the English and the
// Russian texts.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "resources/resource_ids.h"
#include "testhost/png_writer.h"
#include "tests/windows/gui/live_windows.h"

namespace {

constexpr COLORREF kListFace = RGB(255, 250, 198);
constexpr COLORREF kTableFace = RGB(255, 255, 198);
constexpr COLORREF kStripe = RGB(198, 255, 255);

// Five QSOs on 20 m: seven multipliers there (DL, K, K6, UA2/f, SU, JA, JA1).
const HostQso kDl = Qso("DL1ABC", "20m", "DL", "EU", "", 1);
const HostQso kK6 = Qso("K6XYZ", "20m", "K", "NA", "6", 2);
const HostQso kUa2 = Qso("UA2FA", "20m", "UA2/f", "EU", "", 3);
const HostQso kSu = Qso("SU1SK", "20m", "SU", "AF", "", 4);
const HostQso kJa1 = Qso("JA1ZZZ", "20m", "JA", "AS", "1", 5);
// And one on 40 m: VE, VE3.
const HostQso kVe3 = Qso("VE3ABC", "40m", "VE", "NA", "3", 6);

Text DxccTitle(int count, const char* band) {
    return Format("SARTG-WW-RTTY-2017 worked DXCC %d of 338 on %s", count, band);
}

// The colour at the left end of row `row` (1..6 = band slot + 1) of the
// info button's table, just below the row's top.
Text TableRowColour(HWND dxcc, int row) {
    const Picture p = CaptureFromScreen(GetDlgItem(dxcc, IDC_MULTIPLIER_INFO));
    return ColourText(p.At(3, p.height / 7 * row + 2));
}
// The bottom-left corner of the info button, clear of every text.
Text InfoCornerColour(HWND dxcc) {
    const Picture p = CaptureFromScreen(GetDlgItem(dxcc, IDC_MULTIPLIER_INFO));
    return ColourText(p.At(3, p.height - 3));
}

class RefreshTest : public LiveWindowsTest {
protected:
    Look TableRow(int slot, COLORREF colour) {
        HWND dxcc = m_windows.dxcc;
        return {Format("table row of band slot %d", slot), [dxcc, slot] { return TableRowColour(dxcc, slot + 1); },
                ColourText(colour)};
    }
    Look ListFace() {
        HWND dxcc = m_windows.dxcc;
        return {"the prefix list's face", [dxcc] { return InfoCornerColour(dxcc); }, ColourText(kListFace)};
    }
    Look Sp1Count(size_t expected) {
        HostAutomation* host = &Host();
        return {"\"<SP1>\" commands sent",
                [host] {
                    size_t n = 0;
                    for (const Text& c : host->Commands()) n += c == "<SP1>" ? 1 : 0;
                    return std::to_string(n);
                },
                std::to_string(expected)};
    }

    // The windows up, with the 20 m log and its summary.
    void StartWith20mLog(const Text& ownCountry = "SM", const Text& ownContinent = "EU") {
        SwitchViewsOn();
        ASSERT_NO_FATAL_FAILURE(StartLog(ownCountry, ownContinent));
        for (const HostQso& q : {kDl, kK6, kUa2, kSu, kJa1}) ASSERT_NO_FATAL_FAILURE(Log(q));
        Summary();
        Settle();
    }
};

// ---- The band of the host's frequency ------------------------------------------------

TEST_F(RefreshTest, TheBandOfTheFrequencyChoosesTitlesAndDistricts) {
    ASSERT_NO_FATAL_FAILURE(StartWith20mLog());
    ASSERT_NO_FATAL_FAILURE(Log(kVe3));
    Summary();

    const struct {
        double hertz;
        int count;
        const char* band;
        TextList worked;
    } steps[] = {
        {14080000, 7, "20m", {"K6", "JA1"}},
        {7020000, 2, "40m", {"VE3"}},  // every district green, then the 40 m ones marked
        {21080000, 0, "15m", {}},      // nothing worked there
        {14080000, 7, "20m", {"K6", "JA1"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(Format("%.0f Hz", s.hertz));
        Host().SetFrequency(s.hertz);
        std::vector<Look> looks = Districts(s.worked);
        looks.push_back(Title("DXCC list title", m_windows.dxcc, DxccTitle(s.count, s.band)));
        looks.push_back(Title("extended window title", m_windows.dxccExt, DxccTitle(s.count, s.band)));
        looks.push_back(Title("call-area title", m_windows.callArea, Text("Area on ") + s.band));
        looks.push_back(ListFace());
        ExpectSoon(looks);
    }
}

TEST_F(RefreshTest, ARemovedQsoTakesItsDistrictAtTheNextRefresh) {
    ASSERT_NO_FATAL_FAILURE(StartWith20mLog());
    ExpectSoon({District(5, "magenta"), District(20, "magenta"), District(0, "green")});

    Remove(kK6);
    Summary();
    std::vector<Look> looks = Districts({"JA1"});
    looks.push_back(Title("DXCC list title", m_windows.dxcc, DxccTitle(5, "20m")));
    ExpectSoon(looks);
}

// What the window thread is sent while a hook counts: the paints of each
// district (WM_DRAWITEM to the call-area window), the check boxes set
// (BM_SETCHECK), the titles set (WM_SETTEXT to a view window) and the
// paints of the info button.
struct SentCounts {
    HWND area = nullptr, dxcc = nullptr, views[3] = {};
    std::atomic<int> districtPaints[40] = {};
    std::atomic<int> infoPaints{0};
    std::atomic<int> boxesSet{0}, titlesSet{0};
};
SentCounts* g_sent = nullptr;

LRESULT CALLBACK CountSent(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && g_sent) {
        const auto& m = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (m.message == WM_DRAWITEM && m.hwnd == g_sent->dxcc && m.wParam == IDC_MULTIPLIER_INFO) {
            ++g_sent->infoPaints;
        } else if (m.message == WM_DRAWITEM && m.hwnd == g_sent->area) {
            for (int k = 0; k < 40; ++k)
                if (static_cast<int>(m.wParam) == kDistrictIds[k]) ++g_sent->districtPaints[k];
        } else if (m.message == BM_SETCHECK) {
            ++g_sent->boxesSet;
        } else if (m.message == WM_SETTEXT) {
            for (HWND view : g_sent->views) g_sent->titlesSet += m.hwnd == view ? 1 : 0;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A band change touches only what differs between the bands: each district
// whose colour changes repaints once (not first green, then marked), the
// others not at all; only the boxes whose tick changes are set, each title
// once, the DXCC list paints once; and the refresh after it, with nothing
// changed, touches nothing.
TEST_F(RefreshTest, ABandChangeRepaintsOnlyWhatChangedAndEachOnce) {
    ASSERT_NO_FATAL_FAILURE(StartWith20mLog());
    ASSERT_NO_FATAL_FAILURE(Log(kVe3));
    Summary();
    ExpectSoon(Districts({"K6", "JA1"}));
    Quiesce();

    SentCounts sent;
    sent.area = m_windows.callArea;
    sent.dxcc = m_windows.dxcc;
    sent.views[0] = m_windows.dxcc;
    sent.views[1] = m_windows.dxccExt;
    sent.views[2] = m_windows.callArea;
    g_sent = &sent;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &CountSent, nullptr, m_windows.thread);
    ASSERT_NE(hook, nullptr);
    Host().SetFrequency(7020000);
    Settle();   // the refresh of the band change, and one more begun
    Quiesce();  // and ended
    UnhookWindowsHookEx(hook);
    g_sent = nullptr;

    const TextList changed = {"K6", "JA1", "VE3"};
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(sent.districtPaints[k].load(), ListContains(changed, kDistrictKeys[k]) ? 1 : 0)
            << "paints of district " << kDistrictKeys[k];
    // 20 m: DL, UA2, SU (Africa and Asia), JA, K ticked; 40 m: VE.
    EXPECT_EQ(sent.boxesSet.load(), 7);
    EXPECT_EQ(sent.titlesSet.load(), 3);
    EXPECT_EQ(sent.infoPaints.load(), 1) << "paints of the DXCC list";
    ExpectStill(Districts({"VE3"}));
}

// ---- The host's entry field ----------------------------------------------------------

TEST_F(RefreshTest, TheEntryFieldChoosesTheListOrTheTableOfACall) {
    ASSERT_NO_FATAL_FAILURE(StartWith20mLog());
    const Text dxccTitle = DxccTitle(7, "20m");
    ExpectSoon({Title("DXCC list title", m_windows.dxcc, dxccTitle), ListFace()});

    // A logged call: its table, the 20 m row striped.
    Host().SetEntryText("DL1ABC");
    ExpectSoon({Title("DXCC list title", m_windows.dxcc, "SARTG-WW-RTTY-2017 worked with DL1ABC"),
                Title("extended window title", m_windows.dxccExt, dxccTitle), TableRow(3, kStripe),
                TableRow(2, kTableFace), TableRow(4, kTableFace), Sp1Count(1)});

    // A call still being typed changes nothing, not even for a new band.
    for (const char* partial : {"K", "DL"}) {
        SCOPED_TRACE(partial);
        Quiesce();
        Host().SetEntryText(partial);
        Host().SetFrequency(7020000);
        ExpectStill({Title("DXCC list title", m_windows.dxcc, "SARTG-WW-RTTY-2017 worked with DL1ABC"),
                     Title("call-area title", m_windows.callArea, "Area on 20m"), District(5, "magenta"),
                     TableRow(3, kStripe), Sp1Count(1)});
    }

    // Outside the six bands the update ends after the table of the call:
    // the band (and the stripe with it) stays 20 m.
    const struct {
        double hertz;
        const char* call;
        size_t sp1;
    } outside[] = {{29000000, "SU1SK", 2}, {10100000, "JA1ZZZ", 3}};
    for (const auto& o : outside) {
        SCOPED_TRACE(o.call);
        Quiesce();
        Host().SetFrequency(o.hertz);
        Host().SetEntryText(o.call);
        ExpectSoon({Title("DXCC list title", m_windows.dxcc, Text("SARTG-WW-RTTY-2017 worked with ") + o.call),
                    Sp1Count(o.sp1)});
        ExpectStill({Title("extended window title", m_windows.dxccExt, dxccTitle),
                     Title("call-area title", m_windows.callArea, "Area on 20m"), District(5, "magenta"),
                     TableRow(3, kStripe), TableRow(5, kTableFace)});
    }
}

TEST_F(RefreshTest, SP1GoesOutOnMovesOfMoreThan300Hz) {
    ASSERT_NO_FATAL_FAILURE(StartLog("SM", "EU"));  // no view window: the refresh still asks the host
    const struct {
        double hertz;
        size_t sp1;  // sent so far
    } steps[] = {
        {14080000, 1},  // the first frequency seen
        {14080300, 1},  // exactly 300 Hz: nothing
        {14080301, 2},  // remembered from now on
        {14080301, 2},  //
        {14080000, 3},  // 301 Hz back
        {14079700, 3},  // 300 Hz down
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(Format("%.0f Hz", s.hertz));
        Host().SetFrequency(s.hertz);
        ExpectStill({Sp1Count(s.sp1)});
    }
    TextList expected = {"<MODE:RTTY>", "<BAUDRATE:45.45>"};
    expected.resize(5, "<SP1>");
    EXPECT_EQ(Host().Commands(), expected);
}

// ---- Russian ------------------------------------------------------------------------

TEST_F(RefreshTest, ARussianOperatorReadsRussianTitles) {
    ASSERT_NO_FATAL_FAILURE(StartWith20mLog("UA", "EU"));
    // Windows-1251 bytes.
    const Text worked = "SARTG-WW-RTTY-2017 \xEE\xF2\xF0\xE0\xE1\xEE\xF2\xE0\xED\xEE DXCC 7 \xE8\xE7 338 \xED\xE0 20m";
    ExpectSoon({Title("DXCC list title", m_windows.dxcc, worked), Title("extended window title", m_windows.dxccExt, worked),
                Title("call-area title", m_windows.callArea, "\xD0\xE0\xE9\xEE\xED\xFB \xED\xE0 20m"),
                Title("setup window title", m_windows.setup, "\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE8 SARTG-WW-RTTY2017")});
    Host().SetEntryText("SU1SK");
    ExpectSoon({Title("DXCC list title", m_windows.dxcc,
                      "SARTG-WW-RTTY-2017 \xF0\xE0\xE1\xEE\xF2\xE0\xEB \xF1 SU1SK")});
}

// ---- The setup window in both languages ----------------------------------------------

struct LanguageCase {
    const char* ownCountry;
    const char* picture;  // written to STATS_SCREENSHOT_DIR when it is set
    UINT codePage;        // ... in this ANSI code page only (0: any)
    const char* title;
    const char* captions[5];  // the label, the boxes DXCC, call areas, extended, on top
};
const LanguageCase kLanguages[] = {
    {"SM", "setup_en.png", 0, "Setup SARTG-WW-RTTY-2017",
     {"To display", "DXCC", "Area JA,W,VE,VK", "Extended DXCC", "Window on top"}},
    {"UA2/f", "setup_ru.png", 1251, "\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE8 SARTG-WW-RTTY2017",
     {"\xCE\xF2\xEE\xE1\xF0\xE0\xE6\xE0\xF2\xFC", "\xD1\xF2\xF0\xE0\xED\xFB DXCC", "\xD0\xE0\xE9\xEE\xED\xFB JA,W,VE,VK",
      "\xD0\xE0\xF1\xF8. DXCC", "\xCF\xEE\xE2\xE5\xF0\xF5 \xEE\xEA\xEE\xED"}},
};

class SetupLanguageTest : public LiveWindowsTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(SetupLanguageTest, TheSetupWindowSpeaksTheOperatorsLanguage) {
    const LanguageCase& c = GetParam();
    SetSetting("Setup_x", "10");
    SetSetting("Setup_y", "10");
    ASSERT_NO_FATAL_FAILURE(StartLog(c.ownCountry, "EU"));
    const int ids[5] = {IDC_SETUP_LABEL, IDC_SETUP_DXCC, IDC_SETUP_CALL_AREA, IDC_SETUP_DXCC_EXT, IDC_SETUP_ON_TOP};
    Text title, captions[5];
    HWND setup = m_windows.setup;
    OnWorker([&] {
        title = TitleOf(setup);
        for (int i = 0; i < 5; ++i) captions[i] = TitleOf(GetDlgItem(setup, ids[i]));
    });
    EXPECT_EQ(title, c.title);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(captions[i], c.captions[i]) << "control " << ids[i];

    const char* dir = std::getenv("STATS_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    // The Russian texts are Windows-1251 bytes: a system of another code
    // page shows other letters. The bytes are right all the same (above).
    if (c.codePage && GetACP() != c.codePage) {
        std::printf("no %s: the code page is %u, not %u\n", c.picture, GetACP(), c.codePage);
        return;
    }
    Text folder = dir;
    if (folder[0] == '/') folder = "Z:" + folder;  // a Unix path, through drive Z:
    CreateDirectoryA(folder.c_str(), nullptr);
    Picture picture;
    PumpFor(500);  // painted and on the screen
    OnWorker([&] { picture = CaptureFromScreen(setup); });
    ASSERT_FALSE(picture.Empty());
    EXPECT_TRUE(WritePng(folder + "\\" + c.picture, picture.width, picture.height, picture.rgb)) << folder;
}

INSTANTIATE_TEST_SUITE_P(Languages, SetupLanguageTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             return info.index == 0 ? Text("English") : Text("Russian");
                         });

}  // namespace
