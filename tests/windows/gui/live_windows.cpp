#include "tests/windows/gui/live_windows.h"

#include <cstdio>
#include <cstdlib>

#include "platform/profile.h"
#include "views/continent_pages.h"
#include "tests/windows/gui/operator.h"

namespace {

const char* const kIni = "Plugins\\SARTG-WW-RTTY.ini";

constexpr int kSetupLabelId = 1278;
constexpr int kSetupOnTopId = 1017;
constexpr int kInfoButtonId = 1016;
constexpr int kTabControlId = 1073;
constexpr int kVeDistrictOneId = 1030;  // a control only the call-area window has

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

DWORD WINAPI RunLook(void* look) {
    (*static_cast<const std::function<void()>*>(look))();
    return 0;
}

// Longer than any test with its setup and unload (the slow host's loop runs
// for 20 s).
constexpr DWORD kWatchdogMs = 120000;

int EntryTextCalls(const HostAutomation& host) {
    int n = 0;
    for (const HostCall& call : host.Calls()) n += call.id == 8 ? 1 : 0;
    return n;
}

}  // namespace

LiveWindows FindLiveWindows() {
    LiveWindows found;
    std::vector<HWND> all;
    EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&all));
    const DWORD process = GetCurrentProcessId();
    auto ours = [&](HWND w) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        return pid == process && IsWindowVisible(w);
    };
    for (HWND w : all) {
        if (ours(w) && GetDlgItem(w, kSetupLabelId) && GetDlgItem(w, kSetupOnTopId)) {
            found.setup = w;
            found.thread = GetWindowThreadProcessId(w, nullptr);
        }
    }
    if (!found.setup) return found;
    for (HWND w : all) {
        if (w == found.setup || !ours(w) || GetWindowThreadProcessId(w, nullptr) != found.thread) continue;
        if (GetDlgItem(w, kTabControlId)) found.dxccExt = w;
        else if (GetDlgItem(w, kVeDistrictOneId)) found.callArea = w;
        else if (GetDlgItem(w, kInfoButtonId)) found.dxcc = w;
    }
    return found;
}

Text TitleOf(HWND window) {
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

COLORREF Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
}

int Picture::Count(COLORREF colour) const {
    int n = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        n += RGB(rgb[i], rgb[i + 1], rgb[i + 2]) == colour ? 1 : 0;
    return n;
}

Picture CaptureFromScreen(HWND window) {
    Picture picture;
    if (!CaptureWindow(window, picture.width, picture.height, picture.rgb)) picture = Picture();
    return picture;
}

Text ColourText(COLORREF c) {
    if (c == CLR_INVALID) return "no pixel";
    return Format("RGB(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c));
}

const int kDistrictIds[40] = {1014, 1059, 1060, 1061, 1062, 1025, 1026, 1027, 1028, 1029,  //
                              1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039,  //
                              1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049,  //
                              1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1023, 1024};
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
    q.nrSent = Format("%03d", minute + 1);
    q.nrRcvd = "017";
    q.country = country;
    q.continent = continent;
    q.areaText = areaText;
    return q;
}

void LiveWindowsTest::SetUp() {
    Phase("the set-up");
    m_watchdog = std::make_unique<Watchdog>(kWatchdogMs, m_phase);
    ASSERT_TRUE(std::getenv("DISPLAY")) << "the window tests need an X server: start Xvfb and set DISPLAY";
    PluginTest::SetUp();
    if (HasFatalFailure()) return;
    m_com = CoInitialize(nullptr);
    ASSERT_TRUE(SUCCEEDED(m_com)) << std::hex << m_com;
    m_host = std::make_unique<HostAutomation>();
    ASSERT_EQ(m_host->Status(), S_OK);
    m_host->SetFrequency(14080000);
    m_host->SetEntryText("");
    SetSetting("Start", "0");  // the reset starts the window thread
    Phase("the test's body");
}

void LiveWindowsTest::Phase(const char* what) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::snprintf(m_phase, sizeof m_phase, "%s.%s, in %s,", test ? test->test_suite_name() : "?",
                  test ? test->name() : "?", what);
}

void LiveWindowsTest::TearDown() {
    // The unload closes the windows; the window thread may still be calling
    // the host's object until then.
    Phase("the unload of the library");
    PluginTest::TearDown();
    Phase("the end of the host's object and of COM");
    m_host.reset();
    if (SUCCEEDED(m_com)) CoUninitialize();
    m_watchdog.reset();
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
    auto flag = [](const char* key) { return ReadProfileText(kIni, "Settings", key) == "1"; };
    const bool dxcc = flag("DXCC"), area = flag("Call_Area"), ext = flag("setup_view_dxcc_extended");
    Calls().Reset(HostFolder(), 0, "SM5TST", DateTime::FromParts(2017, 8, 19, 0, 0),
                  DateTime::FromParts(2017, 8, 20, 23, 59), ownCountry, ownContinent);
    LiveWindows found;
    // The first window with Cyrillic text in a new prefix can wait many
    // seconds for Wine's font cache.
    const bool up = WaitUntil(
        [&] {
            found = FindLiveWindows();
            return found.setup && (!dxcc || found.dxcc) && (!area || found.callArea) && (!ext || found.dxccExt);
        },
        40000);
    m_windows = found;
    ASSERT_TRUE(up) << "windows open: setup " << (found.setup != nullptr) << ", DXCC " << (found.dxcc != nullptr)
                    << ", call areas " << (found.callArea != nullptr) << ", extended " << (found.dxccExt != nullptr);
}

void LiveWindowsTest::Log(const HostQso& qso) { ASSERT_EQ(Calls().Add("SM5TST", qso), 1) << qso.call; }
void LiveWindowsTest::Remove(const HostQso& qso) { ASSERT_EQ(Calls().Remove(qso), 1) << qso.call; }
void LiveWindowsTest::Summary() { Calls().Result(); }

void LiveWindowsTest::ExpectSoon(const std::vector<Look>& looks) {
    std::vector<Text> seen(looks.size());
    WaitUntil([&] {
        bool all = true;
        for (size_t i = 0; i < looks.size(); ++i) all = ((seen[i] = looks[i].read()) == looks[i].expected) && all;
        return all;
    });
    for (size_t i = 0; i < looks.size(); ++i) EXPECT_EQ(seen[i], looks[i].expected) << looks[i].what;
}

void LiveWindowsTest::ExpectStill(const std::vector<Look>& looks) {
    Settle();
    PumpFor(300);
    std::vector<Text> seen(looks.size());
    Observe([&] {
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
    for (int k = 0; k < 40; ++k) looks.push_back(District(k, ListContains(worked, kDistrictKeys[k]) ? "magenta" : "green"));
    return looks;
}

void LiveWindowsTest::Beat() {
    Calls().Check(m_beat.call, m_beat.band, "RTTY", m_beat.country, m_beat.continent, m_beat.areaText);
}

bool LiveWindowsTest::Observe(const std::function<void()>& look, DWORD bound, bool beat) {
    HANDLE thread = CreateThread(nullptr, 0, &RunLook, const_cast<std::function<void()>*>(&look), 0, nullptr);
    if (!thread) {
        ADD_FAILURE() << "no second thread";
        return false;
    }
    const DWORD start = GetTickCount();
    bool ended = false;
    while (!(ended = WaitPumping(thread, 20)) && GetTickCount() - start < bound)
        if (beat) Beat();
    if (!ended && !WaitPumping(thread, 10000)) {
        // `look` is still in use and cannot be left behind.
        std::fprintf(stderr, "\nA look at the windows did not end within %lu ms; the test program ends here.\n",
                     static_cast<unsigned long>(bound));
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    if (!ended) ADD_FAILURE() << "a look at the windows took more than " << bound << " ms";
    CloseHandle(thread);
    return ended;
}

bool LiveWindowsTest::WaitUntil(const std::function<bool()>& condition, DWORD bound) {
    bool held = false;
    Observe([&] {
        const DWORD start = GetTickCount();
        while (!(held = condition()) && GetTickCount() - start < bound) Sleep(20);
    }, bound + 10000);
    return held;
}

void LiveWindowsTest::Settle() {
    const int target = EntryTextCalls(*m_host) + 2;
    const DWORD start = GetTickCount();
    while (EntryTextCalls(*m_host) < target) {
        if (GetTickCount() - start > 10000) {
            ADD_FAILURE() << "no refresh within 10 s";
            return;
        }
        Beat();
        PumpMessagesFor(10);
    }
}

void LiveWindowsTest::Quiesce() {
    const DWORD start = GetTickCount();
    size_t calls = m_host->Calls().size();
    DWORD still = GetTickCount();
    while (GetTickCount() - still < 200 && GetTickCount() - start < 10000) {
        PumpMessagesFor(10);
        const size_t now = m_host->Calls().size();
        if (now != calls) {
            calls = now;
            still = GetTickCount();
        }
    }
}

void LiveWindowsTest::PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        Beat();
        PumpMessagesFor(10);
    }
}
