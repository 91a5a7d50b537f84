// GetResult0 of the real Stats.dll under Wine, the host's statistics window
// asking for the summary, on logs of 1,000 and 30,000 QSOs:
//   nothing changed     GetResult0 again, nothing logged or removed since
//   one new QSO         AddData0 of one new QSO, then GetResult0 (timed alone)
//   new dupe            AddData0 of a dupe (the summary changes, the score
//                       not), then GetResult0
//   one removal         RemoveData0 of one QSO from anywhere in the log, then
//                       GetResult0 (timed alone)
// beside one settings write of a number (WritePrivateProfileStringA into the
// plug-in's settings file, as "Claimed" is written), the cost a summary paid
// on every call when it wrote its score each time, timed right after each
// summary that follows a change (so that the machine's load meets both
// alike). Each figure is the median of many single calls (200 by default),
// timed with QueryPerformanceCounter. The log is the synthetic contest of
// the native benchmarks (bench/synthetic_log.h).
//
// The host's settings file names a version that never starts the plug-in's
// windows, so only the host's thread runs.
//
// It prints figures; it is not a test. Run it from the windows build:
//     scripts/wine-run build/windows/bin/summary_bench.exe [--calls=N] [--qsos=N]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/synthetic_log.h"
#include "bench/windows_bench_support.h"
#include "testhost/plugin_api.h"

namespace {

const char* const kIni = "Plugins\\SARTG-WW-RTTY.ini";

double Now() {
    static LARGE_INTEGER frequency{};
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> t) {
    if (t.empty()) return 0;
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

HostQso ToHost(const bench::SynthQso& q) {
    HostQso h;
    h.call = q.call;
    h.band = q.band;
    h.mode = q.mode;
    h.frequencyHz = q.frequencyHz;
    h.time = DateTime::FromHost(&q.time);
    h.rstSent = h.rstRcvd = "599";
    h.nrSent = q.nrSent;
    h.nrRcvd = q.nrRcvd;
    h.country = q.country;
    h.continent = q.continent;
    h.areaText = q.area;
    return h;
}

struct Figures {
    double idle = 0, added = 0, removed = 0, write = 0;  // medians, seconds
    double dupe = 0;
    bool ok = false;
};

Figures Measure(const Text& dll, int qsos, int calls) {
    Figures f;
    char base[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, base);
    const Text folder = Text(base) + "\\summary_bench." + std::to_string(qsos);
    CreateDirectoryA(folder.c_str(), nullptr);
    SetCurrentDirectoryA(folder.c_str());
    CreateDirectoryA("Plugins", nullptr);
    DeleteFileA(kIni);
    // A host version that never starts the windows.
    if (FILE* ini = std::fopen("Vokt2.ini", "wb")) {
        std::fputs("[Main]\r\nVokt=2.18\r\n", ini);
        std::fclose(ini);
    }

    PluginLibrary library;
    Text error;
    if (!library.Load(dll, &error)) {
        std::fprintf(stderr, "the library does not load: %s\n", error.c_str());
        SetCurrentDirectoryA(base);
        return f;
    }
    const PluginApi& api = library.Api();
    PluginCalls host(api);
    host.Reset(folder + "\\", 0, "DL0TST", DateTime::FromParts(2017, 8, 19, 12, 0),
               DateTime::FromParts(2017, 8, 20, 12, 0), "DL", "EU");
    // The log, then the QSOs logged while measuring (its times go on).
    const std::vector<bench::SynthQso> contest = bench::MakeLog(static_cast<size_t>(qsos + 4 * calls));
    std::vector<HostQso> logged;
    logged.reserve(contest.size());
    for (int i = 0; i < qsos; ++i) {
        logged.push_back(ToHost(contest[static_cast<size_t>(i)]));
        host.Add("DL0TST", logged.back());
    }
    int code = 0;
    api.GetResult0(&code);

    auto timeResult = [&]() {
        const double t0 = Now();
        api.GetResult0(&code);
        return Now() - t0;
    };
    // One settings write of a number, timed beside each summary after a
    // change: the machine's load meets both alike.
    int written = 0;
    auto timeWrite = [&]() {
        const std::string value = std::to_string(1000000 + written++);
        const double t0 = Now();
        WritePrivateProfileStringA("Settings", "bench_number", value.c_str(), kIni);
        return Now() - t0;
    };
    std::vector<double> idle, added, dupes, removed, write;
    for (int i = 0; i < calls; ++i) idle.push_back(timeResult());
    size_t next = static_cast<size_t>(qsos);
    for (int i = 0; i < calls && next < contest.size(); ++i) {
        while (next + 1 < contest.size() && !contest[next].Fresh()) ++next;
        const HostQso q = ToHost(contest[next++]);
        host.Add("DL0TST", q);
        logged.push_back(q);
        added.push_back(timeResult());
        write.push_back(timeWrite());
    }
    // A new dupe: the summary changes (its Dupe count) but not the score, so
    // nothing is written: the summary's own work after a new QSO.
    for (int i = 0; i < calls; ++i) {
        size_t at = (static_cast<size_t>(i) * 104729u) % logged.size();
        while (logged[at].band == "160m" || logged[at].mode != "RTTY" || logged[at].nrRcvd.empty())
            at = (at + 1) % logged.size();  // a QSO that was stored
        HostQso q = logged[at];
        q.time = DateTime(q.time.Days() + 1.0 / 1440, DateTime::Status::Valid);
        host.Add("DL0TST", q);
        logged.push_back(q);
        dupes.push_back(timeResult());
    }
    // Removals from all over the log, the log shrinking by one each time.
    for (int i = 0; i < calls && !logged.empty(); ++i) {
        const size_t at = (static_cast<size_t>(i) * 7919u) % logged.size();
        host.Remove(logged[at]);
        logged.erase(logged.begin() + static_cast<std::ptrdiff_t>(at));
        removed.push_back(timeResult());
        write.push_back(timeWrite());
    }
    library.Unload();
    SetCurrentDirectoryA(base);
    f.idle = Median(idle);
    f.added = Median(added);
    f.removed = Median(removed);
    f.write = Median(write);
    f.dupe = Median(dupes);
    f.ok = true;
    return f;
}

double Us(double seconds) { return seconds * 1e6; }

}  // namespace

int main(int argc, char** argv) {
    int calls = 200;
    std::vector<int> sizes = {1000, 30000};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--calls=", 8) == 0) calls = std::max(5, std::atoi(argv[i] + 8));
        else if (std::strncmp(argv[i], "--qsos=", 7) == 0) sizes = {std::max(10, std::atoi(argv[i] + 7))};
    }
    const Text dll = bench::StatsDllPath();
    std::printf("GetResult0 of Stats.dll under Wine, medians of %d single calls, in microseconds.\n"
                "'write' = one WritePrivateProfileStringA of a number into the plug-in's settings file, timed\n"
                "right after each summary that follows a new QSO or a removal (the score changed: the summary\n"
                "writes \"Claimed\" too); 'new dupe': a new QSO that leaves the score, so nothing is written.\n\n",
                calls);
    std::printf("%7s | %15s %12s %10s %12s | %8s | %15s\n", "QSOs", "nothing changed", "one new QSO", "new dupe",
                "one removal", "write", "new QSO - write");
    std::vector<Figures> all;
    int status = 0;
    for (int qsos : sizes) {
        const Figures f = Measure(dll, qsos, calls);
        all.push_back(f);
        if (!f.ok) {
            status = 1;
            continue;
        }
        std::printf("%7d | %15.1f %12.1f %10.1f %12.1f | %8.1f | %15.1f\n", qsos, Us(f.idle), Us(f.added),
                    Us(f.dupe), Us(f.removed), Us(f.write), Us(f.added - f.write));
        std::printf("%7s | %14.2fx %11.2fx %9.2fx %11.2fx | %7.2fx |   (ratio to the write)\n", "", f.idle / f.write,
                    f.added / f.write, f.dupe / f.write, f.removed / f.write, 1.0);
        std::fflush(stdout);
    }
    if (all.size() == 2 && all[0].ok && all[1].ok)
        std::printf("\nfrom %d to %d QSOs: nothing changed %.2fx, one new QSO %.2fx, new dupe %.2fx, one removal "
                    "%.2fx\n",
                    sizes[0], sizes[1], all[1].idle / all[0].idle, all[1].added / all[0].added,
                    all[1].dupe / all[0].dupe, all[1].removed / all[0].removed);
    return status;
}
