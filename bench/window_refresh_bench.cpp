// The whole window refresh of the real Stats.dll under Wine, with every
// window open (the DXCC list, the extended DXCC window, the call areas):
// the update the call check posts, the two calls into the host's
// automation object (answered at once by the test host's object on this,
// the host's, thread, which pumps between calls), and the painting.
//
// For logs of 100, 3,000 and 30,000 QSOs it measures three cases, each a
// batch of refreshes:
//   nothing changed   the call check alone, the host's answers unchanged
//   one new QSO       one QSO on the current band, then the call check
//   band change       the host's frequency moves between 20 m and 40 m
// and prints per refresh the window thread's CPU time (GetThreadTimes over
// the batch, divided by its refreshes: Wine counts thread time in ticks of
// about 10 ms) and the time from the call check to the end of the update
// (median and worst). The end of the update is seen exactly: the setup
// window's procedure is wrapped for the run; when the refresh message's
// handler returns, the wrapper paints at once what the update left
// invalidated (the info button), then notes the time.
//
// Each log is measured in three modes, each run with its own freshly loaded
// library, the modes taking turns (twice by default, the lower figures
// kept):
//   changes   the plug-in as it is: a refresh applies only what changed
//   push-all  the diagnostic setting refresh_push_all=1: every refresh
//             pushes every box, district, title and the info button again
//   no views  the views switched off: what the refresh costs without any
//             window (the host calls and the engine's snapshot)
// and prints the first two side by side with their ratio, the third beside.
// The synthetic log spreads its QSOs over five bands and the entities of
// the continent pages; a QSO with W, VE, JA or VK has a random district
// digit. Those are four entities of some 340, so a band of the 3,000-QSO
// log has a few districts and one of the 30,000-QSO log about twenty: its
// two bands differ in more districts, each a repaint.
//
// It prints figures; it is not a test. Run it from the windows build:
//     scripts/wine-run build/windows/bin/window_refresh_bench.exe [--quick]
// (--quick: 100 and 3,000 QSOs only, smaller batches; --only=KEY opens only
// the view of that settings key: DXCC, Call_Area or setup_view_dxcc_extended;
// --qsos=N measures a log of N QSOs alone; --repeat=R measures each mode R
// times, in turns, and keeps the lower figures, 2 by default.)
// Needs an X server.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/windows_bench_support.h"
#include "platform/profile.h"
#include "testhost/host_automation.h"
#include "testhost/plugin_api.h"
#include "testhost/window_shots.h"
#include "views/continent_pages.h"

namespace {

constexpr UINT kStatsUpdate = WM_USER + 500;
const char* const kIni = "Plugins\\SARTG-WW-RTTY.ini";

// ---- The end of each update, seen from inside the window thread -----------------

WNDPROC g_setupProcedure = nullptr;
HANDLE g_updateEnded = nullptr;  // auto-reset, set when an update's handler returned
LARGE_INTEGER g_lastEnd{};
volatile LONG g_updates = 0;

BOOL CALLBACK PaintNow(HWND window, LPARAM) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

LRESULT CALLBACK WatchedSetupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProcA(g_setupProcedure, window, message, wParam, lParam);
    if (message == kStatsUpdate) {
        // What the update invalidated and left for the next paint (the info
        // button) paints now, inside the measured time: the thread would
        // paint it next anyway.
        EnumThreadWindows(GetCurrentThreadId(), &PaintNow, 0);
        QueryPerformanceCounter(&g_lastEnd);
        InterlockedIncrement(&g_updates);
        SetEvent(g_updateEnded);
    }
    return result;
}

double Milliseconds(LONGLONG ticks) {
    static LARGE_INTEGER frequency{};
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

double ThreadCpuMs(HANDLE thread) {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return 0;
    auto value = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(value(kernel) + value(user)) / 10000.0;
}

// ---- The synthetic contest -----------------------------------------------------------

struct Entity {
    std::string key, continent;
};

std::vector<Entity> Entities() {
    static const char* const kContinents[kContinentPageCount] = {"EU", "AF", "AS", "NA", "SA", "OC"};
    std::vector<Entity> entities;
    for (int p = 0; p < kContinentPageCount; ++p)
        for (int f = 0; f < kContinentPages[p].boxCount; ++f)
            for (const char* key : kContinentPages[p].Box(f).keys)
                if (key) entities.push_back({key, kContinents[p]});
    return entities;
}

class Contest {
public:
    // The QSO with this index: a fresh call, one of the five bands, an
    // entity drawn with a lean towards the first ones of each page (as a
    // real contest works Europe and the big entities most), a call district
    // for W, VE, JA and VK.
    HostQso Qso(int index, const char* band = nullptr) {
        static const struct {
            const char* band;
            unsigned hz;
        } kBands[] = {{"80m", 3580000}, {"40m", 7040000}, {"20m", 14080000}, {"15m", 21080000}, {"10m", 28080000}};
        const unsigned r = Next();
        const auto& b = kBands[band ? BandIndex(band) : r % 5];
        const unsigned pick = Next();
        const size_t n = m_entities.size();
        const size_t e = (pick % 2) ? (pick / 2) % n : ((pick / 2) % 40) * ((pick / 80) % 8 + 1) % n;
        const Entity& entity = m_entities[e];
        HostQso q;
        char call[32];
        std::snprintf(call, sizeof call, "%c%c%d%c%c%c%c", 'A' + index % 26, 'A' + index / 26 % 26, index % 10,
                      'A' + index / 260 % 26, 'A' + index / 6760 % 26, 'A' + index / 175760 % 26, 'A' + r / 7 % 26);
        q.call = call;
        q.band = b.band;
        q.frequencyHz = b.hz;
        q.mode = "RTTY";
        const int minute = static_cast<int>(static_cast<long long>(index) * 2870 / 40000);
        q.time = DateTime::FromParts(2017, 8, 19 + minute / 1440, minute % 1440 / 60, minute % 60);
        q.rstSent = q.rstRcvd = "599";
        q.nrSent = std::to_string(index + 1);
        q.nrRcvd = "017";
        q.country = entity.key;
        q.continent = entity.continent;
        if (entity.key == "K" || entity.key == "VE" || entity.key == "JA" || entity.key == "VK")
            q.areaText = std::to_string(Next() % 10);
        return q;
    }

private:
    static int BandIndex(const char* band) {
        const char* names[] = {"80m", "40m", "20m", "15m", "10m"};
        for (int i = 0; i < 5; ++i)
            if (std::strcmp(names[i], band) == 0) return i;
        return 2;
    }
    unsigned Next() {
        m_seed = m_seed * 1103515245u + 12345u;
        return m_seed >> 8;
    }

    unsigned m_seed = 20170819;
    std::vector<Entity> m_entities = Entities();
};

// ---- One run: a fresh library, a log of n QSOs, the three cases ---------------------

enum class Mode { Changes, PushAll, NoViews };

struct Batch {
    double cpuMs = 0;  // per refresh
    double medianMs = 0, worstMs = 0;
    bool ok = false;
};

struct Run {
    Batch idle, qso, band;
    bool ok = false;
    Text error;
};

class Bench {
public:
    explicit Bench(HostAutomation& host) : m_host(host) {}

    Run Measure(int qsos, Mode mode, int batch) {
        Run run;
        char base[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, base);
        const Text folder = Text(base) + "\\window_refresh_bench." + std::to_string(qsos) + "." +
                            std::to_string(static_cast<int>(mode));
        CreateDirectoryA(folder.c_str(), nullptr);
        SetCurrentDirectoryA(folder.c_str());
        CreateDirectoryA("Plugins", nullptr);
        DeleteFileA(kIni);
        const bool views = mode != Mode::NoViews;
        for (const char* key : {"DXCC", "Call_Area", "setup_view_dxcc_extended"})
            Set(key, views && (m_only.empty() || m_only == key) ? "1" : "0");
        const struct {
            const char* key;
            const char* value;
        } places[] = {{"Setup_x", "10"},  {"Setup_y", "10"},  {"area_x", "420"},          {"area_y", "10"},
                      {"dxcc_x", "10"},   {"dxcc_y", "300"},  {"dxcc_extended_x", "600"}, {"dxcc_extended_y", "300"}};
        for (const auto& p : places) Set(p.key, p.value);
        Set("refresh_push_all", mode == Mode::PushAll ? "1" : "0");
        Set("Start", "0");
        m_host.SetFrequency(14080000);
        m_host.SetEntryText("");

        PluginLibrary library;
        Text error;
        if (!library.Load(m_dll, &error)) {
            run.error = "the library does not load: " + error;
            SetCurrentDirectoryA(base);
            return run;
        }
        PluginCalls calls(library.Api());
        calls.Reset(folder + "\\", 0, "SM5TST", DateTime::FromParts(2017, 8, 19, 0, 0),
                    DateTime::FromParts(2017, 8, 20, 23, 59), "SM", "EU");
        PluginWindows w;
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 40000) {
            w = FindPluginWindows();
            if (w.setup && (!views || Open(w))) break;
            PumpMessagesFor(20);
        }
        HANDLE thread = w.setup ? OpenThread(THREAD_QUERY_INFORMATION, FALSE, w.thread) : nullptr;
        if (!w.setup || (views && !Open(w)) || !thread) {
            run.error = "the windows did not open";
        } else {
            g_setupProcedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(w.setup, GWLP_WNDPROC));
            SetWindowLongPtrA(w.setup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchedSetupProcedure));

            Contest contest;
            int index = 0;
            for (; index < qsos; ++index) {
                calls.Add("SM5TST", contest.Qso(index));
                if (index % 500 == 499) PumpMessagesFor(1);
            }
            calls.Result();
            // Every window up to date with this log on 20 m.
            for (int i = 0; i < 3; ++i) Refresh(calls);

            run.idle = Cases(calls, thread, batch * 2, [] {});
            run.qso = Cases(calls, thread, batch * 2, [&] { calls.Add("SM5TST", contest.Qso(index++, "20m")); });
            bool on20 = true;
            run.band = Cases(calls, thread, std::max(20, batch * 2 / 5), [&] {
                on20 = !on20;
                m_host.SetFrequency(on20 ? 14080000 : 7040000);
            });
            m_host.SetFrequency(14080000);
            run.ok = run.idle.ok && run.qso.ok && run.band.ok;
            if (!run.ok) run.error = "an update did not end within 10 s";
            if (IsWindow(w.setup))
                SetWindowLongPtrA(w.setup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_setupProcedure));
        }
        if (thread) CloseHandle(thread);
        library.Unload();
        SetCurrentDirectoryA(base);
        return run;
    }

    void SetDll(const Text& dll) { m_dll = dll; }
    // Opens only the view of this settings key (a diagnosis of where the
    // time goes).
    void SetOnly(const Text& key) { m_only = key; }

private:
    bool Open(const PluginWindows& w) const {
        if (m_only.empty()) return w.EveryWindowUp();
        if (m_only == "DXCC") return w.dxcc != nullptr;
        if (m_only == "Call_Area") return w.callArea != nullptr;
        return w.dxccExt != nullptr;
    }

    static void Set(const char* key, const char* value) { WriteProfileText(kIni, "Settings", key, value); }

    // One call check and its update, to its end; the time from the check to
    // the end in ms, or a negative number when it did not end in time.
    double Refresh(PluginCalls& calls) {
        ResetEvent(g_updateEnded);
        LARGE_INTEGER checked;
        QueryPerformanceCounter(&checked);
        calls.Check("SM5TST", "20m", "RTTY", "SM", "EU", "");
        if (!WaitPumping(g_updateEnded, 10000)) return -1;
        return Milliseconds(g_lastEnd.QuadPart - checked.QuadPart);
    }

    template <typename Change>
    Batch Cases(PluginCalls& calls, HANDLE thread, int count, Change change) {
        Batch b;
        std::vector<double> times;
        const double cpu0 = ThreadCpuMs(thread);
        for (int i = 0; i < count; ++i) {
            change();
            const double t = Refresh(calls);
            if (t < 0) return b;
            times.push_back(t);
        }
        b.cpuMs = (ThreadCpuMs(thread) - cpu0) / count;
        std::sort(times.begin(), times.end());
        b.medianMs = times[times.size() / 2];
        b.worstMs = times.back();
        b.ok = true;
        return b;
    }

    HostAutomation& m_host;
    Text m_dll = "Stats.dll";
    Text m_only;
};

double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

// The lower of each figure of two measurements of the same run: on a
// loaded machine the other programs only ever add to a figure.
Batch Lower(const Batch& a, const Batch& b) {
    if (!a.ok) return b;
    if (!b.ok) return a;
    Batch low = a;
    low.cpuMs = std::min(a.cpuMs, b.cpuMs);
    low.medianMs = std::min(a.medianMs, b.medianMs);
    low.worstMs = std::min(a.worstMs, b.worstMs);
    return low;
}
Run Lower(const Run& a, const Run& b) {
    if (!a.ok) return b;
    if (!b.ok) return a;
    Run low = a;
    low.idle = Lower(a.idle, b.idle);
    low.qso = Lower(a.qso, b.qso);
    low.band = Lower(a.band, b.band);
    return low;
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    Text only;
    int qsoCount = 0;
    int repeat = 2;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) quick = true;
        else if (std::strncmp(argv[i], "--only=", 7) == 0) only = argv[i] + 7;
        else if (std::strncmp(argv[i], "--qsos=", 7) == 0) qsoCount = std::atoi(argv[i] + 7);
        else if (std::strncmp(argv[i], "--repeat=", 9) == 0) repeat = std::max(1, std::atoi(argv[i] + 9));
    }
    if (!std::getenv("DISPLAY")) std::fprintf(stderr, "note: no DISPLAY; the windows need an X server\n");

    const Text dll = bench::StatsDllPath();

    if (FAILED(CoInitialize(nullptr))) return 1;
    g_updateEnded = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    int status = 0;
    {
        HostAutomation host;
        if (host.Status() != S_OK) {
            std::fprintf(stderr, "the host's automation object could not be registered\n");
            return 1;
        }
        Bench bench(host);
        bench.SetDll(dll);
        bench.SetOnly(only);
        const int batch = quick ? 40 : 100;
        std::vector<int> sizes = {100, 3000, 30000};
        if (quick) sizes.pop_back();
        if (qsoCount > 0) sizes = {qsoCount};

        std::printf("Window refresh of Stats.dll, every window open; per refresh: window-thread CPU (ms, batch\n"
                    "average) and call check to end of update (ms, median / worst). 'changes' = as built,\n"
                    "'push-all' = refresh_push_all=1 (every box, district, title and the info button again),\n"
                    "'no views' = the same refresh with no window open (host calls and snapshot only).\n"
                    "Each figure is the lower of %d measurements, the modes taking turns.\n\n",
                    repeat);
        std::printf("%6s  %-15s | %-34s | %-34s | %s\n", "", "", "window-thread CPU, ms per refresh",
                    "call check to end of update, median", "worst, ms");
        std::printf("%6s  %-15s | %8s %8s %6s %8s | %8s %8s %6s %8s | %8s %8s\n", "QSOs", "case", "changes",
                    "push-all", "ratio", "no views", "changes", "push-all", "ratio", "no views", "changes", "push-all");
        for (int qsos : sizes) {
            // The three modes in turn, `repeat` times: a change of the
            // machine's load meets each of them alike.
            Run changes, pushAll, bare;
            for (int r = 0; r < repeat; ++r) {
                changes = Lower(changes, bench.Measure(qsos, Mode::Changes, batch));
                pushAll = Lower(pushAll, bench.Measure(qsos, Mode::PushAll, batch));
                bare = Lower(bare, bench.Measure(qsos, Mode::NoViews, batch));
            }
            for (const Run* r : {&changes, &pushAll, &bare})
                if (!r->ok) {
                    std::printf("%6d  failed: %s\n", qsos, r->error.c_str());
                    status = 1;
                }
            if (!changes.ok || !pushAll.ok || !bare.ok) continue;
            const struct {
                const char* name;
                const Batch& a;
                const Batch& b;
                const Batch& c;
            } rows[] = {{"nothing changed", changes.idle, pushAll.idle, bare.idle},
                        {"one new QSO", changes.qso, pushAll.qso, bare.qso},
                        {"band change", changes.band, pushAll.band, bare.band}};
            for (const auto& row : rows)
                std::printf("%6d  %-15s | %8.2f %8.2f %5.1fx %8.2f | %8.2f %8.2f %5.1fx %8.2f | %8.2f %8.2f\n", qsos,
                            row.name, row.a.cpuMs, row.b.cpuMs, Ratio(row.b.cpuMs, row.a.cpuMs), row.c.cpuMs,
                            row.a.medianMs, row.b.medianMs, Ratio(row.b.medianMs, row.a.medianMs), row.c.medianMs,
                            row.a.worstMs, row.b.worstMs);
            std::fflush(stdout);
        }
    }
    CoUninitialize();
    return status;
}
