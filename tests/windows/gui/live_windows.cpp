/*
 * Helpers for the live-window tests: reading titles, capturing a control's pixels and naming a
 * district button by its colour, finding the extended window's continent pages and listing their
 * ticked boxes, and building host QSOs. LiveWindowsTest writes the plug-in's settings, resets and
 * waits for the windows, and logs, removes and summarises QSOs through Calls(). ExpectSoon polls
 * until every look matches. ExpectStill waits for a whole refresh and a painting pause, then reads
 * once on a worker thread. Settle and Quiesce pump the main thread while they watch the host's
 * call list: Settle until two more entry-field calls arrive, Quiesce until no call has come for
 * 200 ms.
 */
#include "tests/windows/gui/live_windows.h"

#include <cstdio>

#include "platform/profile.h"
#include "resources/resource_ids.h"
#include "testhost/window_shots.h"
#include "views/continent_pages.h"

namespace {

// Every setting read or written in this file goes to section "Settings" of this file.
const char* const kIni = "Plugins\\SARTG-WW-RTTY.ini";

}  // namespace

Text TitleOf(HWND window) {
    // Titles longer than 511 characters are cut, since GetWindowTextA keeps room for the
    // terminator.
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

COLORREF Picture::At(int x, int y) const {
    // Any point outside the picture, and every point of an empty one, gives CLR_INVALID, which
    // ColourText prints as "no pixel".
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    // Pixels are stored row by row, three bytes each: with width 10, pixel (2,1) starts at byte
    // (1*10+2)*3 = 36.
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
}

int Picture::Count(COLORREF colour) const {
    int n = 0;
    // The bound i + 2 < size skips a trailing partial pixel instead of reading past the end.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        n += RGB(rgb[i], rgb[i + 1], rgb[i + 2]) == colour ? 1 : 0;
    return n;
}

Picture CaptureFromScreen(HWND window) {
    Picture picture;
    // A failed capture resets the picture, so Empty() holds and callers can tell it apart from a
    // real image.
    if (!CaptureWindow(window, picture.width, picture.height, picture.rgb)) picture = Picture();
    return picture;
}

Text ColourText(COLORREF c) {
    if (c == CLR_INVALID) return "no pixel";
    return Format("RGB(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c));
}

// Index k here and in kDistrictKeys names the same button; the VE, JA and VK ids after the first
// are taken as consecutive from it, except VK9 and VK0, which have ids of their own.
const int kDistrictIds[40] = {
    IDC_AREA_K1,     IDC_AREA_K2,     IDC_AREA_K3,     IDC_AREA_K4,     IDC_AREA_K5,
    IDC_AREA_K6,     IDC_AREA_K7,     IDC_AREA_K8,     IDC_AREA_K9,     IDC_AREA_K0,
    IDC_AREA_VE1,    IDC_AREA_VE1 + 1, IDC_AREA_VE1 + 2, IDC_AREA_VE1 + 3, IDC_AREA_VE1 + 4,
    IDC_AREA_VE1 + 5, IDC_AREA_VE1 + 6, IDC_AREA_VE1 + 7, IDC_AREA_VE1 + 8, IDC_AREA_VE1 + 9,
    IDC_AREA_JA1,    IDC_AREA_JA1 + 1, IDC_AREA_JA1 + 2, IDC_AREA_JA1 + 3, IDC_AREA_JA1 + 4,
    IDC_AREA_JA1 + 5, IDC_AREA_JA1 + 6, IDC_AREA_JA1 + 7, IDC_AREA_JA1 + 8, IDC_AREA_JA1 + 9,
    IDC_AREA_VK1,    IDC_AREA_VK1 + 1, IDC_AREA_VK1 + 2, IDC_AREA_VK1 + 3, IDC_AREA_VK1 + 4,
    IDC_AREA_VK1 + 5, IDC_AREA_VK1 + 6, IDC_AREA_VK1 + 7, IDC_AREA_VK9,    IDC_AREA_VK0};
const char* const kDistrictKeys[40] = {"K1",  "K2",  "K3",  "K4",  "K5",  "K6",  "K7",  "K8",  "K9",  "K0",
                                       "VE1", "VE2", "VE3", "VE4", "VE5", "VE6", "VE7", "VE8", "VE9", "VE0",
                                       "JA1", "JA2", "JA3", "JA4", "JA5", "JA6", "JA7", "JA8", "JA9", "JA0",
                                       "VK1", "VK2", "VK3", "VK4", "VK5", "VK6", "VK7", "VK8", "VK9", "VK0"};

Text FaceOf(HWND area, int id) {
    const COLORREF green = RGB(0, 255, 0), magenta = RGB(255, 0, 255), amber = RGB(255, 192, 0);
    const Picture p = CaptureFromScreen(GetDlgItem(area, id));
    if (p.Empty()) return "no picture";
    const int greens = p.Count(green), magentas = p.Count(magenta), ambers = p.Count(amber),
              fifth = p.width * p.height / 5;
    if (greens > fifth && magentas == 0 && ambers == 0) return "green";
    if (magentas > fifth && greens == 0 && ambers == 0) return "magenta";
    if (ambers > fifth && greens == 0 && magentas == 0) return "amber";
    return Format("mixed: %d green, %d magenta, %d amber of %d pixels", greens, magentas, ambers, p.width * p.height);
}

ContinentPageWindows FindContinentPages(HWND ext) {
    ContinentPageWindows found;
    // Each direct child is tried against every page: a child that holds the control of a page's
    // box 0 becomes that page, a later match replaces an earlier one, and pages matched by no
    // child stay null.
    for (HWND child = GetWindow(ext, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        for (int i = 0; i < kContinentPageCount; ++i)
            if (GetDlgItem(child, kContinentPages[i].ControlId(0))) found.page[i] = child;
    return found;
}

Text CheckedBoxes(const ContinentPageWindows& pages) {
    Text checked;
    for (int i = 0; i < kContinentPageCount; ++i) {
        const ContinentPage& page = kContinentPages[i];
        for (int f = 0; f < page.boxCount; ++f) {
            HWND box = GetDlgItem(pages.page[i], page.ControlId(f));
            // A missing box, or a missing page, whose null handle finds no box either, is written
            // into the result, so an expected string fails visibly instead of silently losing a
            // tick.
            if (!box) {
                checked += Format("[%s has no box %d] ", page.className, f);
                continue;
            }
            if (SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED)
                checked += Text(page.className) + " " + page.Box(f).caption + "; ";
        }
    }
    return checked;
}

HostQso Qso(const Text& call, const Text& band, const Text& country, const Text& continent, const Text& areaText,
            int minute) {
    static const struct {
        const char* band;
        unsigned hz;
    } kFrequencies[] = {{"80m", 3580000}, {"40m", 7040000}, {"20m", 14080000}, {"15m", 21080000}, {"10m", 28080000}};
    HostQso q;
    q.call = call;
    q.band = band;
    q.mode = "RTTY";
    for (const auto& f : kFrequencies)
        if (band == f.band) q.frequencyHz = f.hz;
    q.time = DateTime::FromParts(2017, 8, 19, 12, minute);
    q.rstSent = q.rstRcvd = "599";
    // The minute sets both the QSO time within one fixed hour and the serial sent: minute 5 gives
    // "006".
    q.nrSent = Format("%03d", minute + 1);
    q.nrRcvd = "017";
    q.country = country;
    q.continent = continent;
    q.areaText = areaText;
    return q;
}

void LiveWindowsTest::SetUp() {
    m_ownCall = m_beatCall = "SM5TST";
    GuiPluginTest::SetUp();
    if (HasFatalFailure()) return;
    SetSetting("Start", "0");  // the reset starts the window thread
}

void LiveWindowsTest::SetSetting(const char* key, const char* value) { WriteProfileText(kIni, "Settings", key, value); }

void LiveWindowsTest::SwitchViewsOn() {
    for (const char* key : {"DXCC", "Call_Area", "setup_view_dxcc_extended"}) SetSetting(key, "1");
    const struct {
        const char* key;
        const char* value;
    } places[] = {{"Setup_x", "10"},  {"Setup_y", "10"},  {"area_x", "420"},          {"area_y", "10"},
                  {"dxcc_x", "10"},   {"dxcc_y", "300"},  {"dxcc_extended_x", "600"}, {"dxcc_extended_y", "300"}};
    for (const auto& p : places) SetSetting(p.key, p.value);
}

void LiveWindowsTest::StartLog(const Text& ownCountry, const Text& ownContinent) {
    // The views are read back from the settings before the reset, so the wait below asks only for
    // the windows switched on.
    auto flag = [](const char* key) { return ReadProfileText(kIni, "Settings", key) == "1"; };
    const bool dxcc = flag("DXCC"), area = flag("Call_Area"), ext = flag("setup_view_dxcc_extended");
    Reset(ownCountry, ownContinent);
    const PluginWindows found = WaitForWindows([&](const PluginWindows& w) {
        return w.setup && (!dxcc || w.dxcc) && (!area || w.callArea) && (!ext || w.dxccExt);
    });
    m_windows = found;
    // The predicate is checked again so that a wait ending without every window fails here, naming
    // which windows are open.
    ASSERT_TRUE(found.setup && (!dxcc || found.dxcc) && (!area || found.callArea) && (!ext || found.dxccExt))
        << "windows open: setup " << (found.setup != nullptr) << ", DXCC " << (found.dxcc != nullptr)
        << ", call areas " << (found.callArea != nullptr) << ", extended " << (found.dxccExt != nullptr);
}

// Add and Remove must each report exactly one QSO; the call sign names the one that failed.
void LiveWindowsTest::Log(const HostQso& qso) { ASSERT_EQ(Calls().Add(m_ownCall, qso), 1) << qso.call; }
void LiveWindowsTest::Remove(const HostQso& qso) { ASSERT_EQ(Calls().Remove(qso), 1) << qso.call; }
Text LiveWindowsTest::Summary() { return Calls().Result(); }

void LiveWindowsTest::ExpectSoon(const std::vector<Look>& looks) {
    std::vector<Text> seen(looks.size());
    WaitUntil([&] {
        bool all = true;
        // Every look is read on each poll, even after a mismatch (the read comes before "&& all"),
        // so seen keeps the latest value of each look for the report below.
        for (size_t i = 0; i < looks.size(); ++i) all = ((seen[i] = looks[i].read()) == looks[i].expected) && all;
        return all;
    });
    for (size_t i = 0; i < looks.size(); ++i) EXPECT_EQ(seen[i], looks[i].expected) << looks[i].what;
}

void LiveWindowsTest::ExpectStill(const std::vector<Look>& looks) {
    Settle();
    // What "still" means: no event marks the end of the painting that
    // follows a refresh, so the screen gets a moment besides.
    PumpFor(300);
    std::vector<Text> seen(looks.size());
    OnWorker([&] {
        for (size_t i = 0; i < looks.size(); ++i) seen[i] = looks[i].read();
    });
    for (size_t i = 0; i < looks.size(); ++i) EXPECT_EQ(seen[i], looks[i].expected) << looks[i].what;
}

LiveWindowsTest::Look LiveWindowsTest::Title(const char* what, HWND window, const Text& expected) {
    return {what, [window] { return TitleOf(window); }, expected};
}

LiveWindowsTest::Look LiveWindowsTest::District(int index, const char* face) const {
    HWND area = m_windows.callArea;
    const int id = kDistrictIds[index];
    return {Text("district ") + kDistrictKeys[index], [area, id] { return FaceOf(area, id); }, face};
}

std::vector<LiveWindowsTest::Look> LiveWindowsTest::Districts(const TextList& worked) const {
    std::vector<Look> looks;
    // Keys match whole strings: {"K6", "JA1"} marks indexes 5 and 20 magenta and leaves the other
    // 38 green.
    for (int k = 0; k < 40; ++k) looks.push_back(District(k, ListContains(worked, kDistrictKeys[k]) ? "magenta" : "green"));
    return looks;
}

int LiveWindowsTest::EntryFieldCalls() {
    int n = 0;
    // Host calls with id 8 are the ones counted as entry-field requests.
    for (const HostCall& call : Host().Calls()) n += call.id == 8 ? 1 : 0;
    return n;
}

void LiveWindowsTest::Settle() {
    // Two more are needed because the first may belong to a refresh already under way; only the
    // second proves that a refresh started after this point has ended.
    const int target = EntryFieldCalls() + 2;
    if (!PumpUntil([&] { return EntryFieldCalls() >= target; })) ADD_FAILURE() << "no whole refresh within " << kWaitMs << " ms";
}

void LiveWindowsTest::Quiesce() {
    // No event tells that the window thread has nothing more to ask: a
    // quiet spell of 200 ms stands for it (the refresh asks at once).
    size_t calls = Host().Calls().size();
    DWORD still = GetTickCount();
    PumpUntil(
        [&] {
            const size_t now = Host().Calls().size();
            if (now != calls) {
                calls = now;
                still = GetTickCount();
            }
            // Unsigned subtraction of tick counts stays right even when GetTickCount wraps round.
            return GetTickCount() - still >= 200;
        },
        kWaitMs, false);
}
