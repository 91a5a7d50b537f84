// The engine side of one window refresh on a log of 1,000, 10,000 and
// 100,000 QSOs: the snapshot (the slot's lists and the worked-with rows of
// the call, copied under the state lock), the district flags of the slot's
// call-area lists and the flags of the continent pages. Beside it, in the
// same run, the literal refresh: the whole log walked once per band slot for
// the worked-with rows (each QSO's band compared with each slot label, its
// call with the call), under the lock, with the same districts and pages.
//
// The same with the multiplier hints on: the snapshot's hint data (the asked
// call's entity and area per band, the entities and areas the slot lacks that
// other bands have, from the per-band indexes), the districts and page
// captions they mark; beside it a literal walk of the log for the same sets.
//
// Target at 100,000 QSOs: the engine's refresh under 100 us, and constant in
// the log size. The districts and pages cost what the slot's lists hold,
// which is bounded by the entities (338) and not by the log: the 1,000-QSO
// log fills them about half, the larger ones fully. So the log size alone is
// judged between 10,000 and 100,000 QSOs (within 2x).
#include <array>
#include <set>
#include <cstdio>
#include <iterator>
#include <string>

#include "bench/bench_support.h"
#include "engine/display_snapshot.h"
#include "ui/display_rules.h"
#include "ui/mult_hint_rules.h"
#include "ui/ui_state.h"
#include "views/continent_pages.h"

namespace {

using namespace bench;

constexpr int kDistricts = 40;
using DistrictFlags = std::array<int, kDistricts>;

// The page keys, so that the synthetic log's entities tick real boxes.
std::vector<std::string> PageKeys() {
    std::vector<std::string> keys;
    for (const ContinentPage& page : kContinentPages)
        for (int f = 0; f < page.boxCount; ++f)
            for (const char* key : page.Box(f).keys)
                if (key) keys.push_back(key);
    return keys;
}

// The benchmark's log: the synthetic log with its made-up entities
// ("E0"...) replaced by the keys of the continent pages.
std::vector<SynthQso> MakePagedLog(size_t n) {
    std::vector<SynthQso> log = MakeLog(n);
    const std::vector<std::string> keys = PageKeys();
    for (SynthQso& q : log)
        if (q.country.size() > 1 && q.country[0] == 'E' && q.country[1] >= '0' && q.country[1] <= '9')
            q.country = keys[static_cast<size_t>(std::stoi(q.country.substr(1))) % keys.size()];
    return log;
}

void MarkDistricts(const DisplaySnapshot& s, DistrictFlags& flags) {
    flags.fill(0);
    for (const TextList* list : {&s.areasK, &s.areasVE, &s.areasJA, &s.areasVK})
        for (const Text& key : *list) {
            const int d = DistrictOfAreaKey(key);
            if (d >= 0) flags[static_cast<size_t>(d)] = 1;
        }
}

// What the engine's refresh leaves for the windows.
struct EngineRefresh {
    DisplaySnapshot snapshot;
    DistrictFlags districts{};
    PageFlags pages;
    // With the hints on.
    std::array<Text, kBandSlotCount> multColumn;
    std::array<bool, kDistricts> districtHints{};
    PageFlags pageHints;
};

void EngineHints(EngineRefresh& e) {
    e.multColumn = MultColumnTexts(e.snapshot.hints);
    e.districtHints = DistrictHints(e.snapshot.hints);
    TickContinentPages(e.snapshot.hints.fillEntities, e.pageHints);
}

// The hints' sets by a walk of the whole log: the entities and area keys of
// the slot and of the other slots.
struct LiteralHints {
    std::array<bool, kDistricts> districtHints{};
    PageFlags pageHints;
};

void LiteralHintsOf(int slot, LiteralHints& out) {
    std::set<Text> here, elsewhere;
    {
        StateLock lock;
        for (const CInfo& qso : g_log) {
            const int r = BandSlotOf(qso.m_band.str());
            if (r < 0) continue;
            int digit;
            const AreaField field = AreaFieldOf(qso, digit);
            const char* const prefixes[] = {"JA", "K", "VE", "VK"};
            std::set<Text>& into = r == slot ? here : elsewhere;
            into.insert(qso.m_country.str());
            if (field != AreaField::None) into.insert("#" + Text(prefixes[static_cast<int>(field)]) + char('0' + digit));
        }
    }
    TextList entities;
    out.districtHints.fill(false);
    for (const Text& key : elsewhere) {
        if (here.count(key)) continue;
        if (key[0] == '#') out.districtHints[static_cast<size_t>(DistrictOfAreaKey(key.substr(1)))] = true;
        else entities.push_back(key);
    }
    TickContinentPages(entities, out.pageHints);
}

// ---- The literal refresh -------------------------------------------------------

struct LiteralRow {
    Text mode = "   -", time = "   -", nrRcvd = "   -";
};

struct LiteralRefresh {
    std::array<LiteralRow, kBandSlotCount> rows;
    TextList mults;
    DistrictFlags districts{};
    PageFlags pages;
};

// The district keys in index order: K1..K9, K0, VE1..VE0, JA1..JA0, VK1..VK0.
const std::array<Text, kDistricts>& DistrictKeys() {
    static const std::array<Text, kDistricts> keys = [] {
        std::array<Text, kDistricts> k;
        const char* const groups[] = {"K", "VE", "JA", "VK"};
        for (int g = 0; g < 4; ++g)
            for (int d = 0; d < 10; ++d) k[static_cast<size_t>(10 * g + d)] = Text(groups[g]) + char('0' + (d + 1) % 10);
        return k;
    }();
    return keys;
}

void LiteralRefreshOf(const Text& call, int slot, LiteralRefresh& out) {
    out.rows = {};
    StateLock lock;  // the log is read in place: the lock is held for the whole walk
    if (!call.empty())
        for (const CInfo& qso : g_log)
            for (size_t r = 0; r < kBandSlotCount; ++r)
                if (qso.m_band == kBandSlotLabels[r] && qso.m_call == call) {
                    out.rows[r].mode = qso.m_mode.str();
                    out.rows[r].time = qso.m_time.Format("%H:%M");
                    out.rows[r].nrRcvd = qso.m_nrRcvd.str();
                }
    const size_t i = static_cast<size_t>(slot);
    out.mults = g_slotMults[i];
    out.districts.fill(0);
    const std::array<Text, kDistricts>& keys = DistrictKeys();
    const TextList* lists[] = {&g_slotAreasK[i], &g_slotAreasVE[i], &g_slotAreasJA[i], &g_slotAreasVK[i]};
    for (int g = 0; g < 4; ++g)
        for (const Text& entry : *lists[g])
            for (int d = 0; d < 10; ++d) {
                const size_t k = static_cast<size_t>(10 * g + d);
                if (!out.districts[k] && entry == keys[k]) out.districts[k] = 1;
            }
    lock.Unlock();
    TickContinentPages(out.mults, out.pages);
}

// ---- Measuring -----------------------------------------------------------------

std::string Us(double seconds) {
    char text[32];
    if (seconds < 1e-3) std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    else std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    return text;
}

struct Times {
    double median, p99;
};

template <typename F>
Times TimeEach(size_t runs, F body) {
    std::vector<double> t;
    t.reserve(runs);
    for (size_t i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        body(i);
        t.push_back(SecondsSince(start));
    }
    const double median = Percentile(t, 0.5);
    return {median, Percentile(t, 0.99)};
}

struct Figures {
    double snapshot, districts, pages, engine, engineP99, literalWalk, literal;
    double hintSnapshot, hintEngine, hintEngineP99, hintLiteral;
    bool hintsAgree;
    double listLength;  // mean length of the asked slots' multiplier lists
    bool agree;
};

// The calls asked about: most of them worked before (on one or more bands),
// some never worked, some empty (the prefix list).
struct Ask {
    Text call;
    int slot;
};

std::vector<Ask> MakeAsks(const std::vector<SynthQso>& log, size_t count) {
    std::vector<Ask> asks;
    uint64_t state = 777;
    auto next = [&state]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>(state >> 33);
    };
    for (size_t i = 0; i < count; ++i) {
        const SynthQso& q = log[next() % log.size()];
        const int slot = BandSlotOf(q.band) >= 0 ? BandSlotOf(q.band) : 3;
        const unsigned kind = next() % 10;
        if (kind < 7) asks.push_back({q.call, slot});
        else if (kind < 9) asks.push_back({"NEW" + std::to_string(i), slot});
        else asks.push_back({Text(), slot});
    }
    return asks;
}

bool SameResult(const EngineRefresh& e, const LiteralRefresh& l) {
    if (e.districts != l.districts || e.snapshot.mults != l.mults) return false;
    for (size_t r = 0; r < kBandSlotCount; ++r) {
        const WorkedWithEntry& w = e.snapshot.workedWith[r];
        const LiteralRow& row = l.rows[r];
        if ((w.worked ? w.mode : "   -") != row.mode || (w.worked ? w.time : "   -") != row.time ||
            (w.worked ? w.nrRcvd : "   -") != row.nrRcvd)
            return false;
    }
    for (const ContinentPage& page : kContinentPages)
        for (int f = 0; f < page.boxCount; ++f)
            if (e.pages.Of(page.id)[f] != l.pages.Of(page.id)[f]) return false;
    return true;
}

Figures Measure(size_t n) {
    Figures out{};
    const std::vector<SynthQso> log = MakePagedLog(n);
    HostDateTime start = DateTime::FromParts(2017, 8, 19, 12, 0).ToHost();
    HostDateTime end = DateTime::FromParts(2017, 8, 20, 12, 0).ToHost();
    ResetStats0("", 0, "DL0TST", &start, &end, "", "", "", "", "", "", "", "", "", "DL", 0, 0, 0, 0.0, 0.0, "", "EU",
                "");
    for (const SynthQso& q : log) AddToEngine(q);
    GetResult0(nullptr);  // fills the per-slot lists
    std::printf("Log of %zu QSOs (%zu stored); multipliers per slot:", n, g_log.size());
    for (size_t r = 0; r < kBandSlotCount; ++r) std::printf(" %s %zu", kBandSlotLabels[r], g_slotMults[r].size());
    std::printf("\n");

    const size_t engineRuns = 5000;
    const size_t literalRuns = n >= 100000 ? 200 : (n >= 10000 ? 1000 : 3000);
    const std::vector<Ask> asks = MakeAsks(log, engineRuns);
    for (const Ask& a : asks) out.listLength += static_cast<double>(g_slotMults[static_cast<size_t>(a.slot)].size());
    out.listLength /= static_cast<double>(asks.size());

    // The parts, each on its own, then the whole engine side.
    std::vector<EngineRefresh> results(engineRuns);
    for (size_t i = 0; i < 500; ++i) TakeDisplaySnapshot(asks[i].call, asks[i].slot);  // warm up
    out.snapshot = TimeEach(engineRuns, [&](size_t i) {
        results[i].snapshot = TakeDisplaySnapshot(asks[i].call, asks[i].slot);
    }).median;
    out.districts =
        TimeEach(engineRuns, [&](size_t i) { MarkDistricts(results[i].snapshot, results[i].districts); }).median;
    out.pages =
        TimeEach(engineRuns, [&](size_t i) { TickContinentPages(results[i].snapshot.mults, results[i].pages); }).median;
    const Times engine = TimeEach(engineRuns, [&](size_t i) {
        EngineRefresh& e = results[i];
        e.snapshot = TakeDisplaySnapshot(asks[i].call, asks[i].slot);
        MarkDistricts(e.snapshot, e.districts);
        TickContinentPages(e.snapshot.mults, e.pages);
    });
    out.engine = engine.median;
    out.engineP99 = engine.p99;

    // With the hints on: the snapshot alone, then the whole engine side.
    std::vector<EngineRefresh> hinted(engineRuns);
    out.hintSnapshot = TimeEach(engineRuns, [&](size_t i) {
        hinted[i].snapshot = TakeDisplaySnapshot(asks[i].call, asks[i].slot, true);
    }).median;
    const Times hintEngine = TimeEach(engineRuns, [&](size_t i) {
        EngineRefresh& e = hinted[i];
        e.snapshot = TakeDisplaySnapshot(asks[i].call, asks[i].slot, true);
        MarkDistricts(e.snapshot, e.districts);
        TickContinentPages(e.snapshot.mults, e.pages);
        EngineHints(e);
    });
    out.hintEngine = hintEngine.median;
    out.hintEngineP99 = hintEngine.p99;
    LiteralHints literalHints;
    const size_t hintLiteralRuns = literalRuns / 4;
    out.hintLiteral = TimeEach(hintLiteralRuns, [&](size_t i) { LiteralHintsOf(asks[i].slot, literalHints); }).median;
    out.hintsAgree = true;
    for (size_t i = 0; i < hintLiteralRuns; ++i) {
        LiteralHintsOf(asks[i].slot, literalHints);
        out.hintsAgree = out.hintsAgree && literalHints.districtHints == hinted[i].districtHints;
        for (const ContinentPage& page : kContinentPages)
            for (int f = 0; f < page.boxCount; ++f)
                out.hintsAgree = out.hintsAgree && literalHints.pageHints.Of(page.id)[f] == hinted[i].pageHints.Of(page.id)[f];
    }

    // The literal refresh, and its walk alone.
    LiteralRefresh literal;
    out.literalWalk = TimeEach(literalRuns, [&](size_t i) {
        std::array<LiteralRow, kBandSlotCount> rows;
        const Text& call = asks[i].call;
        StateLock lock;
        if (!call.empty())
            for (const CInfo& qso : g_log)
                for (size_t r = 0; r < kBandSlotCount; ++r)
                    if (qso.m_band == kBandSlotLabels[r] && qso.m_call == call) {
                        rows[r].mode = qso.m_mode.str();
                        rows[r].time = qso.m_time.Format("%H:%M");
                        rows[r].nrRcvd = qso.m_nrRcvd.str();
                    }
    }).median;
    out.literal =
        TimeEach(literalRuns, [&](size_t i) { LiteralRefreshOf(asks[i].call, asks[i].slot, literal); }).median;

    // Both give the windows the same.
    out.agree = true;
    for (size_t i = 0; i < literalRuns; ++i) {
        LiteralRefreshOf(asks[i].call, asks[i].slot, literal);
        out.agree = out.agree && SameResult(results[i], literal);
    }

    std::printf("  engine   snapshot %s   districts %s   pages %s   whole refresh median %s  p99 %s  (%zu refreshes)\n",
                Us(out.snapshot).c_str(), Us(out.districts).c_str(), Us(out.pages).c_str(), Us(out.engine).c_str(),
                Us(out.engineP99).c_str(), engineRuns);
    std::printf("  literal  walk of the log %s   whole refresh %s  (%zu refreshes)\n", Us(out.literalWalk).c_str(),
                Us(out.literal).c_str(), literalRuns);
    std::printf("  ratio    literal / engine: walk vs snapshot %.1fx   whole refresh %.1fx%s\n\n",
                out.literalWalk / out.snapshot, out.literal / out.engine, out.agree ? "" : "   RESULTS DIFFER");
    std::printf("  hints    snapshot %s   whole refresh median %s  p99 %s   literal walk for the sets %s%s\n\n",
                Us(out.hintSnapshot).c_str(), Us(out.hintEngine).c_str(), Us(out.hintEngineP99).c_str(),
                Us(out.hintLiteral).c_str(), out.hintsAgree ? "" : "   HINTS DIFFER");
    std::fflush(stdout);
    return out;
}

}  // namespace

int main() {
    Scratch scratch;
    std::printf("One refresh's engine side beside the literal refresh, in the same process; each log size in a\n");
    std::printf("fresh process. Medians of single refreshes; the asked calls are 70 %% worked, 20 %% new, 10 %% empty.\n\n");
    std::fflush(stdout);
    Figures f[3] = {};
    const size_t sizes[3] = {1000, 10000, 100000};
    for (int i = 0; i < 3; ++i) {
        const size_t n = sizes[i];
        f[i] = InChild<Figures>([n] { return Measure(n); });
    }
    std::printf("%-10s %12s %12s %12s %12s %14s %10s\n", "QSOs", "snapshot", "districts", "pages", "engine", "literal",
                "ratio");
    for (int i = 0; i < 3; ++i)
        std::printf("%-10zu %12s %12s %12s %12s %14s %9.1fx\n", sizes[i], Us(f[i].snapshot).c_str(),
                    Us(f[i].districts).c_str(), Us(f[i].pages).c_str(), Us(f[i].engine).c_str(),
                    Us(f[i].literal).c_str(), f[i].literal / f[i].engine);
    std::printf("\nWith the multiplier hints on:\n%-10s %12s %12s %12s %14s\n", "QSOs", "snapshot", "engine", "p99",
                "literal sets");
    for (int i = 0; i < 3; ++i)
        std::printf("%-10zu %12s %12s %12s %14s\n", sizes[i], Us(f[i].hintSnapshot).c_str(), Us(f[i].hintEngine).c_str(),
                    Us(f[i].hintEngineP99).c_str(), Us(f[i].hintLiteral).c_str());
    const double growth = f[2].engine / f[1].engine;
    const double hintGrowth = f[2].hintEngine / f[1].hintEngine;
    std::printf("\nTargets at 100,000 QSOs:\n");
    std::printf("  engine refresh under 100 us:           %s   %s\n", Us(f[2].engine).c_str(), Verdict(f[2].engine < 100e-6));
    std::printf("  constant in the log size (100k / 10k): %.2fx   %s   (lists of %.0f and %.0f entries; 100k / 1k: %.2fx, lists of %.0f)\n",
                growth, Verdict(growth < 2.0), f[2].listLength, f[1].listLength, f[2].engine / f[0].engine,
                f[0].listLength);
    std::printf("  same rows, districts and ticks:        %s\n", f[0].agree && f[1].agree && f[2].agree ? "yes" : "NO");
    std::printf("  with hints, under 100 us:              %s   %s\n", Us(f[2].hintEngine).c_str(),
                Verdict(f[2].hintEngine < 100e-6));
    std::printf("  with hints, constant (100k / 10k):     %.2fx   %s\n", hintGrowth, Verdict(hintGrowth < 2.0));
    std::printf("  same hint districts and captions:      %s\n",
                f[0].hintsAgree && f[1].hintsAgree && f[2].hintsAgree ? "yes" : "NO");
    return 0;
}
