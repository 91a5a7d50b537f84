// The multiplier hints through the real windows of the real Stats.dll: the
// "Mult hints" item of the view windows' system menus and its settings key,
// the worked-with table's "Mult" column read from the screen, the blue
// captions of the continent pages, the amber districts, and the windows as
// they were with the hints off.
#include <windows.h>

#include <algorithm>

#include "platform/profile.h"
#include "testhost/window_shots.h"
#include "tests/windows/gui/live_windows.h"
#include "views/continent_pages.h"

namespace {

constexpr UINT kMultHintsCommand = 0x0180;
constexpr int kInfoButtonId = 1016;
constexpr int kTabControlId = 1073;
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kAmber = RGB(255, 192, 0);

// The log: DL and JA area 1 on 20 m; K area 6 and SU on 40 m; K area 1 and
// VE area 3 on 15 m. On 20 m, then, K, SU and VE (entities) and K6, K1 and
// VE3 (areas) are worked elsewhere only.
const HostQso kLog[] = {
    Qso("DL1ABC", "20m", "DL", "EU", "", 1),  Qso("JA1ZZZ", "20m", "JA", "AS", "1", 2),
    Qso("K6XYZ", "40m", "K", "NA", "6", 3),   Qso("SU1SK", "40m", "SU", "AF", "", 4),
    Qso("K1AA", "15m", "K", "NA", "1", 5),    Qso("VE3ABC", "15m", "VE", "NA", "3", 6),
};
// The call in the entry field: a K in area 6 the host checks while it is typed.
const HostQso kEntry = Qso("W6ABC", "20m", "K", "NA", "6");

// Menu state of the item in a window's system menu: "checked", "unchecked"
// or what is wrong. Not on the main thread.
Text MenuItem(HWND window) {
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu) return "no system menu";
    char text[64] = "";
    if (GetMenuStringA(menu, kMultHintsCommand, text, sizeof text, MF_BYCOMMAND) <= 0) return "no item";
    const UINT state = GetMenuState(menu, kMultHintsCommand, MF_BYCOMMAND);
    return Text(text) + ((state & MF_CHECKED) ? ", checked" : ", unchecked");
}

// ---- Texts of the worked-with table, read from the screen -----------------------------

// A dark pixel: text, not a face or a stripe.
bool Dark(COLORREF c) { return c != CLR_INVALID && GetRValue(c) < 110 && GetGValue(c) < 110 && GetBValue(c) < 110; }

struct Cell {
    int x, y, width, height;
};

std::vector<bool> DarkPixels(const Picture& p, const Cell& cell) {
    std::vector<bool> dark;
    for (int y = cell.y; y < cell.y + cell.height; ++y)
        for (int x = cell.x; x < cell.x + cell.width; ++x) dark.push_back(Dark(p.At(x, y)));
    return dark;
}

// The dark pixels of the cell when `text` alone is drawn at (x, y) in the
// font a fresh memory context has (the info button paints through one),
// black on white.
std::vector<bool> TextPixels(const Text& text, int x, int y, const Cell& cell) {
    Picture p;
    p.width = cell.x + cell.width;
    p.height = cell.y + cell.height;
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = p.width;
    info.bmiHeader.biHeight = -p.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, p.width, p.height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
    const auto* bgra = static_cast<const unsigned char*>(bits);
    for (size_t i = 0, n = static_cast<size_t>(p.width) * p.height; i < n; ++i) {
        p.rgb[3 * i] = bgra[4 * i + 2];
        p.rgb[3 * i + 1] = bgra[4 * i + 1];
        p.rgb[3 * i + 2] = bgra[4 * i];
    }
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return DarkPixels(p, cell);
}

// Which of `candidates`, drawn at (x, y), a cell shows: the one whose pixels
// differ least from it, when they differ in fewer than a tenth of its text's
// pixels (and "" for a cell without a dark pixel); else a description.
Text ReadCell(const Picture& p, int x, int y, const Cell& cell, const TextList& candidates) {
    const std::vector<bool> seen = DarkPixels(p, cell);
    const int darkSeen = static_cast<int>(std::count(seen.begin(), seen.end(), true));
    if (darkSeen == 0) return "";
    Text best = "?";
    int bestDiff = 1 << 30;
    for (const Text& c : candidates) {
        if (c.empty()) continue;
        const std::vector<bool> expected = TextPixels(c, x, y, cell);
        int diff = 0, dark = 0;
        for (size_t i = 0; i < seen.size(); ++i) {
            diff += seen[i] != expected[i] ? 1 : 0;
            dark += expected[i] ? 1 : 0;
        }
        if (diff < bestDiff && diff * 10 < dark) {
            bestDiff = diff;
            best = c;
        }
    }
    return best == "?" ? Format("unreadable (%d dark pixels)", darkSeen) : best;
}

// The "Mult" column of the info button as "heading|160m|80m|40m|20m|15m|10m".
Text MultColumn(HWND dxcc) {
    HWND button = GetDlgItem(dxcc, kInfoButtonId);
    const Picture p = CaptureFromScreen(button);
    if (p.Empty()) return "no picture";
    // Each text's cell begins below the text above, which may reach a few
    // pixels into it (rows stand h pixels apart, the heading at 18).
    const int h = p.height / 7, width = p.width - 320 - 2;
    const TextList texts = {"Mult", "DXCC", "K6", "DXCC K6"};
    Text column = ReadCell(p, 320, 18, {320, 18, width, std::min(12, h - 18)}, texts);
    for (int r = 1; r <= 6; ++r) column += "|" + ReadCell(p, 320, h * r, {320, h * r + 4, width, 10}, texts);
    return column;
}

// ---- The continent pages ------------------------------------------------------------------

// "blue" when a box's caption has blue pixels, "black" when it has none.
Text CaptionColour(HWND box) {
    const Picture p = CaptureFromScreen(box);
    if (p.Empty()) return "no picture";
    return p.Count(kBlue) > 0 ? "blue" : "black";
}

HWND Box(HWND page, ContinentPageId id, const char* caption) {
    const ContinentPage& pg = PageOf(id);
    for (int f = 0; f < pg.boxCount; ++f)
        if (Text(caption) == pg.Box(f).caption) return GetDlgItem(page, pg.ControlId(f));
    return nullptr;
}

class HintsTest : public LiveWindowsTest {
protected:
    void StartWithLog(bool hints) {
        SwitchViewsOn();
        if (hints) SetSetting("mult_hints", "1");
        ASSERT_NO_FATAL_FAILURE(StartLog("SM", "EU"));
        for (const HostQso& q : kLog) ASSERT_NO_FATAL_FAILURE(Log(q));
        Summary();
        Host().SetEntryText(kEntry.call);
        SetHeartbeat(kEntry);
        HWND ext = m_windows.dxccExt;
        ASSERT_TRUE(WaitUntil([&] {
            m_pages = FindContinentPages(ext);
            return std::all_of(std::begin(m_pages.page), std::end(m_pages.page), [](HWND p) { return p != nullptr; });
        })) << "the six pages of the extended window";
        // The North American page on top: K and VE stand there.
        HWND tab = GetDlgItem(ext, kTabControlId);
        Observe([tab] { ClickTab(tab, 3); });
    }

    Look Column(const Text& expected) {
        HWND dxcc = m_windows.dxcc;
        return {"the Mult column", [dxcc] { return MultColumn(dxcc); }, expected};
    }
    Look Caption(const char* caption, const char* colour) {
        HWND box = Box(m_pages.page[static_cast<int>(ContinentPageId::NA_DXCC)], ContinentPageId::NA_DXCC, caption);
        return {Text("NA box ") + caption, [box] { return CaptionColour(box); }, colour};
    }
    Look Menu(const char* what, HWND window, const char* expected) {
        return {Text("system menu of the ") + what, [window] { return MenuItem(window); }, expected};
    }
    Look Setting(const char* expected) {
        return {"settings key mult_hints",
                [] { return ReadProfileText("Plugins\\SARTG-WW-RTTY.ini", "Settings", "mult_hints"); }, expected};
    }
    std::vector<Look> Menus(const char* expected) {
        return {Menu("DXCC list", m_windows.dxcc, expected), Menu("extended window", m_windows.dxccExt, expected),
                Menu("call-area window", m_windows.callArea, expected)};
    }
    static std::vector<Look> Join(std::vector<Look> a, const std::vector<Look>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    ContinentPageWindows m_pages;
};

// 160 m is no band of the contest; K6 is worked on 40 m, K on 15 m.
const char* const kColumnOfW6 = "Mult||DXCC K6||DXCC K6|K6|DXCC K6";
const char* const kNoColumn = "||||||";

TEST_F(HintsTest, WithTheHintsOnEveryWindowShowsThem) {
    ASSERT_NO_FATAL_FAILURE(StartWithLog(true));
    // The districts worked on 40 and 15 m only are amber, JA1 (20 m) magenta.
    std::vector<Look> looks = Districts({"JA1"});
    for (const char* key : {"K6", "K1", "VE3"})
        for (Look& l : looks)
            if (l.what == Text("district ") + key) l.expected = "amber";
    looks.push_back(Column(kColumnOfW6));
    for (const char* blue : {"K", "VE"}) looks.push_back(Caption(blue, "blue"));
    for (const char* black : {"XE", "KL", "VP9"}) looks.push_back(Caption(black, "black"));
    ExpectSoon(Join(looks, Menus("Mult hints, checked")));

    // The host checks another call than the one in the entry field: the
    // column has nothing to say of the entry's call.
    SetHeartbeat(Qso("SM5TST", "20m", "SM", "EU"));
    ExpectSoon({Column("Mult||||||")});
    SetHeartbeat(kEntry);
    ExpectSoon({Column(kColumnOfW6)});

    // On 40 m: K6 is worked there, K1, VE3 and JA1 are not.
    Host().SetFrequency(7040000);
    ExpectSoon({District(5, "magenta"), District(0, "amber"), District(12, "amber"), District(20, "amber"),
                Caption("K", "black"), Caption("VE", "blue")});
}

TEST_F(HintsTest, TheSystemMenuSwitchesThemForAllThreeWindowsAndTheSettingsKeepIt) {
    ASSERT_NO_FATAL_FAILURE(StartWithLog(false));
    ExpectSoon(Join({Setting(""), Column(kNoColumn), District(5, "green"), Caption("K", "black")},
                    Menus("Mult hints, unchecked")));

    // Chosen in the DXCC list's menu: on for all three at once.
    PostMessageA(m_windows.dxcc, WM_SYSCOMMAND, kMultHintsCommand, 0);
    ExpectSoon(Join({Setting("1"), Column(kColumnOfW6), District(5, "amber"), Caption("K", "blue")},
                    Menus("Mult hints, checked")));

    // And off again from the call-area window's menu: today's faces.
    PostMessageA(m_windows.callArea, WM_SYSCOMMAND, kMultHintsCommand, 0);
    ExpectSoon(Join({Setting("0"), Column(kNoColumn), District(5, "green"), Caption("K", "black")},
                    Menus("Mult hints, unchecked")));
}

TEST_F(HintsTest, WithTheHintsOffTheWindowsShowNone) {
    ASSERT_NO_FATAL_FAILURE(StartWithLog(false));
    ExpectSoon({Title("DXCC list title", m_windows.dxcc, "SARTG-WW-RTTY-2017 worked with W6ABC")});
    std::vector<Look> looks = Districts({"JA1"});
    looks.push_back(Column(kNoColumn));
    for (const char* box : {"K", "VE", "XE"}) looks.push_back(Caption(box, "black"));
    HWND area = m_windows.callArea, ext = m_windows.dxccExt;
    looks.push_back({"amber pixels of the call-area window",
                     [area] { return std::to_string(CaptureFromScreen(area).Count(kAmber)); }, "0"});
    looks.push_back({"blue pixels of the extended window",
                     [ext] { return std::to_string(CaptureFromScreen(ext).Count(kBlue)); }, "0"});
    ExpectStill(looks);
}

// The item speaks the operator's language, as the setup window does
// (Windows-1251 bytes).
TEST_F(HintsTest, ARussianOperatorReadsTheItemInRussian) {
    SwitchViewsOn();
    ASSERT_NO_FATAL_FAILURE(StartLog("UA", "EU"));
    ExpectSoon(Menus("\xCF\xEE\xE4\xF1\xEA\xE0\xE7\xEA\xE8 \xEC\xED\xEE\xE6\xE8\xF2\xE5\xEB\xE5\xE9, unchecked"));
}

}  // namespace
