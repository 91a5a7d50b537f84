// The six continent pages, made from the real Stats.dll templates by their
// page classes, as children of a window of the test. Everything runs on the
// test's thread, so each message is handled before SendMessage returns; the
// per-test watchdog ends the program should a page hang all the same.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/win32/handles.h"
#include "views/continent_page.h"

namespace {

// A page made through its own class.
template <typename PageClass>
std::unique_ptr<ContinentPageDialog> Make(HINSTANCE resources, PageFlags& flags) {
    return std::make_unique<PageClass>(resources, flags);
}
using Maker = std::unique_ptr<ContinentPageDialog> (*)(HINSTANCE, PageFlags&);
const Maker kMakers[kContinentPageCount] = {Make<WAE_ALL>, Make<AF_DXCC>, Make<AS_DXCC>,
                                            Make<NA_DXCC>, Make<SA_DXCC>, Make<OC_DXCC>};

Text TextOf(HWND window) {
    char buffer[256] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

// The children of a window in their Z order, which is the template's order.
std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

bool Checked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The African "3W" (hidden) and "3X" (over it).
const int kAfrica3W = PageOf(ContinentPageId::AF_DXCC).ControlId(7);
const int kAfrica3X = PageOf(ContinentPageId::AF_DXCC).ControlId(8);

class ContinentPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* path = std::getenv("STATS_DLL");
        s_module = LoadLibraryA(path && *path ? path : "Stats.dll");
    }
    static void TearDownTestSuite() {
        if (s_module) FreeLibrary(s_module);
    }
    void SetUp() override {
        ASSERT_TRUE(std::getenv("DISPLAY")) << "the page tests need an X server: start Xvfb and set DISPLAY";
        ASSERT_NE(s_module, nullptr);
        m_parent = CreateWindowExA(0, "STATIC", "holder", WS_POPUP, 20, 20, 600, 300, nullptr, nullptr, nullptr,
                                   nullptr);
        ASSERT_NE(m_parent, nullptr);
    }
    void TearDown() override {
        if (m_parent) DestroyWindow(m_parent);
    }

    std::unique_ptr<ContinentPageDialog> Open(int index, PageFlags& flags) {
        auto page = kMakers[index](s_module, flags);
        EXPECT_TRUE(page->CreateIn(m_parent)) << kContinentPages[index].className;
        return page;
    }

    static HMODULE s_module;
    HWND m_parent = nullptr;
};
HMODULE ContinentPageTest::s_module = nullptr;

TEST_F(ContinentPageTest, EachPageIsAHiddenChildWithItsBoxesInFlagOrder) {
    for (int p = 0; p < kContinentPageCount; ++p) {
        const ContinentPage& table = kContinentPages[p];
        SCOPED_TRACE(table.className);
        PageFlags flags;
        auto page = Open(p, flags);
        HWND window = page->Handle();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(&page->Page(), &table);
        EXPECT_EQ(GetParent(window), m_parent);
        const LONG style = GetWindowLongA(window, GWL_STYLE);
        EXPECT_TRUE(style & WS_CHILD);
        EXPECT_FALSE(style & (WS_VISIBLE | WS_CAPTION | WS_BORDER | WS_THICKFRAME));

        // The template's font: Arial.
        LOGFONTA font{};
        ASSERT_TRUE(GetObjectA(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)), sizeof font, &font));
        EXPECT_STREQ(font.lfFaceName, "Arial");

        const std::vector<HWND> boxes = Children(window);
        ASSERT_EQ(static_cast<int>(boxes.size()), table.boxCount);
        for (int f = 0; f < table.boxCount; ++f) {
            const ContinentBox& box = table.Box(f);
            HWND control = boxes[static_cast<size_t>(f)];
            SCOPED_TRACE(box.caption);
            EXPECT_EQ(GetDlgCtrlID(control), table.ControlId(f));
            EXPECT_EQ(TextOf(control), box.caption);
            const LONG boxStyle = GetWindowLongA(control, GWL_STYLE);
            EXPECT_EQ(boxStyle & BS_TYPEMASK, BS_AUTOCHECKBOX);
            EXPECT_EQ((boxStyle & WS_VISIBLE) == 0, box.hidden);
            EXPECT_EQ(IsWindowEnabled(control) == FALSE, box.hidden);
            EXPECT_EQ((boxStyle & WS_TABSTOP) == 0, box.hidden);

            // Where the table says, in this page's dialog units (the system
            // converts the position and the size each on its own).
            const DluRect place = table.Place(box);
            RECT expected{place.x, place.y, place.width, place.height};
            MapDialogRect(window, &expected);
            RECT actual{};
            GetWindowRect(control, &actual);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&actual), 2);
            EXPECT_EQ(actual.left, expected.left);
            EXPECT_EQ(actual.top, expected.top);
            EXPECT_EQ(actual.right - actual.left, expected.right);
            EXPECT_EQ(actual.bottom - actual.top, expected.bottom);
        }
    }
}

TEST_F(ContinentPageTest, TheHiddenThreeWLiesUnderThreeX) {
    PageFlags flags;
    auto page = Open(static_cast<int>(ContinentPageId::AF_DXCC), flags);
    HWND w3 = page->Item(kAfrica3W), x3 = page->Item(kAfrica3X);
    ASSERT_TRUE(w3 && x3);
    EXPECT_EQ(TextOf(w3), "3W");
    EXPECT_EQ(TextOf(x3), "3X");
    RECT a{}, b{};
    GetWindowRect(w3, &a);
    GetWindowRect(x3, &b);
    EXPECT_TRUE(EqualRect(&a, &b));
}

// The flags the tick pass sets reach exactly their boxes, on every page; a
// click changes a box on screen only, and the next push restores it.
TEST_F(ContinentPageTest, PushedFlagsCheckTheirBoxes) {
    const struct Case {
        ContinentPageId page;
        const char* key;
        const char* caption;
    } cases[] = {
        {ContinentPageId::WAE_ALL, "UA2/f", "UA2"}, {ContinentPageId::AF_DXCC, "TZ", " TZ           "},
        {ContinentPageId::AS_DXCC, "E4", "E4"},     {ContinentPageId::NA_DXCC, "FO/c", "FO/c"},
        {ContinentPageId::SA_DXCC, "3Y/p", "3Y/p"}, {ContinentPageId::OC_DXCC, "VK0", "VK0"},
    };
    for (const Case& c : cases) {
        const int index = static_cast<int>(c.page);
        const ContinentPage& table = kContinentPages[index];
        SCOPED_TRACE(table.className);
        PageFlags flags;
        auto page = Open(index, flags);
        ShowWindow(m_parent, SW_SHOWNA);
        ShowWindow(page->Handle(), SW_SHOWNA);

        TickContinentPages({c.key}, flags);
        page->PushToControls();
        int ticked = -1;
        for (int f = 0; f < table.boxCount; ++f) {
            const bool on = Checked(page->Item(table.ControlId(f)));
            EXPECT_EQ(on, Text(table.Box(f).caption) == c.caption) << table.Box(f).caption;
            if (on) ticked = f;
        }
        ASSERT_GE(ticked, 0);

        HWND box = page->Item(table.ControlId(ticked));
        SendMessageA(box, BM_CLICK, 0, 0);
        EXPECT_FALSE(Checked(box)) << "a click unticks the box on screen";
        EXPECT_EQ(flags.Of(c.page)[ticked], 1) << "but leaves its flag";
        page->PushToControls();
        EXPECT_TRUE(Checked(box));

        TickContinentPages({}, flags);
        page->PushToControls();
        EXPECT_FALSE(Checked(box));
        ShowWindow(m_parent, SW_HIDE);
    }
}

// The boxes set while a hook counts them.
int g_boxesSet = 0;
LRESULT CALLBACK CountSetChecks(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lParam)->message == BM_SETCHECK) ++g_boxesSet;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// ShowFlags after one band's ticks and then another's, on a page shown and
// on a page hidden: every box ends as its flag says, and only the boxes
// whose flag differs from what they show are set; a box clicked since is
// set again though its flag did not change.
TEST_F(ContinentPageTest, ShowFlagsSetsOnlyTheBoxesThatDiffer) {
    const ContinentPageId pageId = ContinentPageId::WAE_ALL;
    const ContinentPage& table = PageOf(pageId);
    const struct Step {
        const char* what;
        TextList mults;
        const char* click;  // a box clicked before the step, or null
        int expectedSets;
    } steps[] = {
        {"the first band", {"DL", "F", "UA2/f"}, nullptr, 3},
        {"nothing changed", {"DL", "F", "UA2/f"}, nullptr, 0},
        {"another band", {"DL", "G", "I"}, nullptr, 4},   // F and UA2 off, G and I on
        {"a clicked box", {"DL", "G", "I"}, "DL", 1},     // DL ticked again
        {"an empty band", {}, nullptr, 3},
    };
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "page shown" : "page hidden");
        PageFlags flags;
        auto page = Open(static_cast<int>(pageId), flags);
        if (shown) {
            ShowWindow(m_parent, SW_SHOWNA);
            ShowWindow(page->Handle(), SW_SHOWNA);
        }
        HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &CountSetChecks, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook, nullptr);
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            if (s.click) {
                for (int f = 0; f < table.boxCount; ++f)
                    if (Text(table.Box(f).caption) == s.click) SendMessageA(page->Item(table.ControlId(f)), BM_CLICK, 0, 0);
            }
            TickContinentPages(s.mults, flags);
            g_boxesSet = 0;
            page->ShowFlags();
            EXPECT_EQ(g_boxesSet, s.expectedSets);
            for (int f = 0; f < table.boxCount; ++f)
                EXPECT_EQ(Checked(page->Item(table.ControlId(f))), flags.Of(pageId)[f] == 1) << table.Box(f).caption;
        }
        UnhookWindowsHookEx(hook);
        ShowWindow(m_parent, SW_HIDE);
    }
}

TEST_F(ContinentPageTest, TheHiddenBoxShowsItsFlagToo) {
    PageFlags flags;
    flags.afDxcc[7] = 1;
    auto page = Open(static_cast<int>(ContinentPageId::AF_DXCC), flags);  // opening pushes the flags
    EXPECT_TRUE(Checked(page->Item(kAfrica3W)));
    EXPECT_FALSE(Checked(page->Item(kAfrica3X)));
}

TEST_F(ContinentPageTest, ThePageAndItsBoxesAreLightYellowWithBlackText) {
    PageFlags flags;
    auto page = Open(0, flags);
    HWND window = page->Handle();
    HWND box = page->Item(kContinentPages[0].ControlId(10));
    WindowDc dc(window);
    for (UINT message : {WM_CTLCOLORDLG, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN}) {
        SCOPED_TRACE(message);
        SetTextColor(dc.Get(), RGB(9, 9, 9));
        SetBkColor(dc.Get(), RGB(9, 9, 9));
        const LPARAM control = reinterpret_cast<LPARAM>(message == WM_CTLCOLORDLG ? window : box);
        auto brush =
            reinterpret_cast<HBRUSH>(SendMessageA(window, message, reinterpret_cast<WPARAM>(dc.Get()), control));
        ASSERT_NE(brush, nullptr);
        LOGBRUSH logBrush{};
        ASSERT_TRUE(GetObjectA(brush, sizeof logBrush, &logBrush));
        EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_SOLID));
        EXPECT_EQ(logBrush.lbColor, RGB(255, 250, 198));
        EXPECT_EQ(GetTextColor(dc.Get()), RGB(0, 0, 0));
        EXPECT_EQ(GetBkColor(dc.Get()), RGB(255, 250, 198));
    }
}

}  // namespace
