// The six continent pages of the extended DXCC window as the refresh leaves
// them, read through the real check boxes (BM_GETCHECK) of the real
// Stats.dll; the tab control's labels, a tab clicked and the show message.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "resources/resource_ids.h"
#include "testhost/window_shots.h"
#include "tests/windows/gui/live_windows.h"
#include "views/continent_pages.h"

namespace {

// A box of a page, read from another thread than the page's.
bool BoxChecked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

HWND BoxWithCaption(const ContinentPageWindows& pages, ContinentPageId id, const Text& caption) {
    const ContinentPage& page = PageOf(id);
    for (int f = 0; f < page.boxCount; ++f)
        if (caption == page.Box(f).caption) return GetDlgItem(pages.page[static_cast<int>(id)], page.ControlId(f));
    return nullptr;
}

bool Ticked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Which page is visible ("WAE_ALL"...; several joined by "+", none "none")
// and which tab is selected.
Text ShownPage(HWND ext, const ContinentPageWindows& pages) {
    Text shown;
    for (int i = 0; i < kContinentPageCount; ++i)
        if (IsWindowVisible(pages.page[i])) shown += (shown.empty() ? "" : "+") + Text(kContinentPages[i].className);
    if (shown.empty()) shown = "none";
    const LRESULT tab = SendMessageA(GetDlgItem(ext, IDC_MULTIPLIER_MULT_TAB), TCM_GETCURSEL, 0, 0);
    return shown + Format(", tab %d", static_cast<int>(tab));
}

class PagesTest : public LiveWindowsTest {
protected:
    void StartWithLog() {
        SwitchViewsOn();
        ASSERT_NO_FATAL_FAILURE(StartLog("SM", "EU"));
        const HostQso log[] = {
            Qso("DL1ABC", "20m", "DL", "EU", "", 1),   Qso("K6XYZ", "20m", "K", "NA", "6", 2),
            Qso("UA2FA", "20m", "UA2/f", "EU", "", 3), Qso("SU1SK", "20m", "SU", "AF", "", 4),
            Qso("JA1ZZZ", "20m", "JA", "AS", "1", 5),  Qso("VK0EK", "40m", "VK", "OC", "0", 6),
            Qso("VK3ABC", "15m", "VK", "OC", "3", 7),
        };
        for (const HostQso& q : log) ASSERT_NO_FATAL_FAILURE(Log(q));
        Summary();
        HWND ext = m_windows.dxccExt;
        ASSERT_TRUE(WaitUntil([&] {
            m_pages = FindContinentPages(ext);
            for (HWND page : m_pages.page)
                if (!page) return false;
            return true;
        })) << "the six pages of the extended window";
    }

    ContinentPageWindows m_pages;
};

TEST_F(PagesTest, TheBoxesOfTheBandsEntitiesAreTicked) {
    ASSERT_NO_FATAL_FAILURE(StartWithLog());
    const struct {
        double hertz;
        const char* title;
        const char* checked;
    } bands[] = {
        // "UA2/f" ticks "UA2"; "SU" stands on two pages; the districts K6
        // and JA1 tick nothing.
        {14080000, "SARTG-WW-RTTY-2017 worked DXCC 7 of 338 on 20m",
         "WAE_ALL DL; WAE_ALL UA2; AF_DXCC SU; AS_DXCC JA; AS_DXCC SU; NA_DXCC K; "},
        // The district key "VK0" ticks the Oceania box "VK0"...
        {7020000, "SARTG-WW-RTTY-2017 worked DXCC 2 of 338 on 40m", "OC_DXCC VK; OC_DXCC VK0; "},
        // ... which "VK3" does not.
        {21080000, "SARTG-WW-RTTY-2017 worked DXCC 2 of 338 on 15m", "OC_DXCC VK; "},
        // A band with an empty list clears every tick.
        {3580000, "SARTG-WW-RTTY-2017 worked DXCC 0 of 338 on 80m", ""},
        {14080000, "SARTG-WW-RTTY-2017 worked DXCC 7 of 338 on 20m",
         "WAE_ALL DL; WAE_ALL UA2; AF_DXCC SU; AS_DXCC JA; AS_DXCC SU; NA_DXCC K; "},
    };
    HWND ext = m_windows.dxccExt;
    for (const auto& b : bands) {
        SCOPED_TRACE(Format("%.0f Hz", b.hertz));
        Host().SetFrequency(b.hertz);
        Text title, checked;
        WaitUntil([&] {
            title = TitleOf(ext);
            checked = CheckedBoxes(m_pages);
            return title == b.title && checked == b.checked;
        });
        EXPECT_EQ(title, b.title);
        EXPECT_EQ(checked, b.checked);
    }
}

TEST_F(PagesTest, AClickedBoxGetsItsFlagBackAtTheNextRefresh) {
    ASSERT_NO_FATAL_FAILURE(StartWithLog());
    HWND dl = BoxWithCaption(m_pages, ContinentPageId::WAE_ALL, "DL");
    HWND f = BoxWithCaption(m_pages, ContinentPageId::WAE_ALL, "F");
    ASSERT_TRUE(dl && f);
    ASSERT_TRUE(WaitUntil([&] { return Ticked(dl) && !Ticked(f); }));

    // No heartbeat meanwhile: no refresh runs between the clicks and the look.
    Quiesce();
    bool dlAfterClick = true, fAfterClick = false;
    OnWorker(
        [&] {
            SendMessageA(dl, BM_CLICK, 0, 0);
            SendMessageA(f, BM_CLICK, 0, 0);
            dlAfterClick = Ticked(dl);
            fAfterClick = Ticked(f);
        },
        20000, false);
    EXPECT_FALSE(dlAfterClick) << "a click unticks a ticked box";
    EXPECT_TRUE(fAfterClick) << "a click ticks a box";

    Settle();
    bool dlNow = false, fNow = true;
    EXPECT_TRUE(WaitUntil([&] {
        dlNow = Ticked(dl);
        fNow = Ticked(f);
        return dlNow && !fNow;
    })) << "after the refresh: DL " << dlNow << ", F " << fNow;
}

// The dark pixels of a check box's square (its left end) on the screen:
// many with the check mark, few without.
int DarkPixelsOfSquare(HWND box) {
    const Picture p = CaptureFromScreen(box);
    int dark = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < std::min(p.width, 14); ++x) {
            const COLORREF c = p.At(x, y);
            dark += GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80 ? 1 : 0;
        }
    return dark;
}

// The Asian page is hidden while the band changes under it, twice; shown
// afterwards it paints the ticks of the band now shown.
TEST_F(PagesTest, APageShownAfterBandChangesShowsTheTicksOfTheBand) {
    ASSERT_NO_FATAL_FAILURE(StartWithLog());
    HWND ext = m_windows.dxccExt;
    HWND ja = BoxWithCaption(m_pages, ContinentPageId::AS_DXCC, "JA");
    HWND by = BoxWithCaption(m_pages, ContinentPageId::AS_DXCC, "BY");
    ASSERT_TRUE(ja && by);
    for (double hertz : {7020000.0, 14080000.0}) {
        Host().SetFrequency(hertz);
        const bool on20 = hertz > 10e6;
        EXPECT_TRUE(WaitUntil([&] { return BoxChecked(ja) == on20 && !IsWindowVisible(m_pages.page[2]); }));
    }
    Observe([&] { ClickTab(GetDlgItem(ext, IDC_MULTIPLIER_MULT_TAB), 2); });
    int jaDark = 0, byDark = 0;
    EXPECT_TRUE(WaitUntil([&] {
        if (!IsWindowVisible(m_pages.page[2])) return false;
        jaDark = DarkPixelsOfSquare(ja);
        byDark = DarkPixelsOfSquare(by);
        return jaDark > byDark + 5;
    })) << "dark pixels in the square: JA (ticked) " << jaDark << ", BY (not) " << byDark;
    EXPECT_TRUE(BoxChecked(ja));
    EXPECT_FALSE(BoxChecked(by));
}

TEST_F(PagesTest, TheTabsChooseThePageAndAShowBringsEuropeBack) {
    ASSERT_NO_FATAL_FAILURE(StartWithLog());
    HWND ext = m_windows.dxccExt;
    HWND tab = GetDlgItem(ext, IDC_MULTIPLIER_MULT_TAB);

    TextList labels;
    OnWorker([&] {
        const int count = static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[64] = "";
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            labels.push_back(text);
        }
    });
    EXPECT_EQ(labels, (TextList{"   EU ", "   AF ", "   AS ", "   NA ", "   SA ", "   OC "}));

    const struct {
        const char* what;
        std::function<void()> act;
        const char* shown;
    } steps[] = {
        {"as opened", [] {}, "WAE_ALL, tab 0"},
        {"the NA tab clicked", [&] { ClickTab(tab, 3); }, "NA_DXCC, tab 3"},
        {"the OC tab clicked", [&] { ClickTab(tab, 5); }, "OC_DXCC, tab 5"},
        {"a show message", [&] { SendMessageA(ext, WM_SHOWWINDOW, TRUE, 0); }, "WAE_ALL, tab 0"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        Text shown;
        OnWorker(s.act);
        WaitUntil([&] { return (shown = ShownPage(ext, m_pages)) == s.shown; });
        EXPECT_EQ(shown, s.shown);
    }
}

}  // namespace
