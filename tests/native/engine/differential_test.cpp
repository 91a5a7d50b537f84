// The engine against the literal model (model/literal_model.h): seeded random
// runs of the host's calls, with many collisions of call, band, mode and
// time, odd letter case, empty and null texts, and edits of the bad-QSO file
// by another program, must give the same answers, the same summaries, the
// same bad-QSO files, the same log and the same per-slot tables. A summary
// asked for with nothing logged, removed or started since the last one
// writes no file, and no summary reads the bad-QSO file unless another
// program changed it.
#include <gtest/gtest.h>

#include <cinttypes>
#include <chrono>
#include <deque>
#include <filesystem>
#include <random>
#include <sstream>

#include "model/literal_model.h"
#include "platform/profile.h"
#include "support/faulty_files.h"
#include "support/host_calls.h"

namespace {

using namespace testsupport;

// ---- Pools of host values ----------------------------------------------------

const char* const kCalls[] = {"DL1AA", "DL1AAA", "DL1AAAB", "K1ABC", "k1abc", "JA1XYZ", "VE3AB", "VK2CD",
                              "UA9AA", "SM5\xC5\xC4", "G4 1234 X", "F\r\nX", "", nullptr};
// Repeated entries weight the draws: three of the sixteen bands are "20m". Each band is also
// present in capitals, and the pool includes bands outside the judged set as well as empty and
// null.
const char* const kBands[] = {"20m", "20m", "20m", "40m", "40m", "80m", "15m", "10m",
                              "20M", "40M", "80M", "10M", "160m", "6m", "", nullptr};
// Four of the nine modes are "RTTY". The other letter cases of it, CW, empty and null make keys
// that nearly match.
const char* const kModes[] = {"RTTY", "RTTY", "RTTY", "RTTY", "rtty", "Rtty", "CW", "", nullptr};
// The pool includes a lower-case JA, empty and null, and a two-byte entry outside ASCII.
const char* const kCountries[] = {"DL", "DL", "K", "K", "JA", "JA", "VE", "VK",  "UA9",
                                  "SM", "ja", "W", "",  nullptr, "\xC0\xC1"};
const char* const kContinents[] = {"EU", "EU", "NA", "AS", "OC", "", nullptr};
// Digits, letter-digit texts, one with a space and one with no digit test how an area is read from
// the text.
const char* const kAreas[] = {"1", "2", "7", "K7", "W2 7", "", nullptr, "abc", "0", "9"};
const char* const kNumbers[] = {"001", "017", "1234", "1200", "5", "", nullptr};
// One report carries a line break, so it reaches the bad-QSO file lines and the summary as it
// stands.
const char* const kReports[] = {"599", "599", "1234", "59\r\n9", nullptr};
const char* const kOwnCalls[] = {"DL0TST", "DL0TST", "DL0\nTST", nullptr};
// Folders include an empty one, one that does not exist and a backslash form of "sub", which the
// test creates.
const char* const kHostFolders[] = {"", "", "./", "nowhere/", "sub/", "sub\\"};
// A null entry means no settings file is written (see the reset below). The others place the
// version line in or out of a section, or leave it out.
const char* const kVoktIni[] = {nullptr, "[Main]\r\nVokt=2.20\r\n", "Vokt=2.19\r\n", "x\r\nVokt=2.18\r\n",
                                "[Main]\r\nLang=1\r\n"};
const char* const kOwnCountries[] = {"DL", "DL", "UA9", "K", "JA", nullptr};
const char* const kOwnContinents[] = {"EU", "EU", "NA", "AS", nullptr};

// Times are days held in a double. DrawTime adds seconds as a fraction of 86400, so 34 minutes is
// 2040 / 86400, about 0.0236 days.
constexpr double kBase = 42966.5;  // 19 August 2017, 12:00

// Every draw of a run comes from one engine seeded by the plan. The seed and the exact order of
// draws together fix the run, which is what makes a printed trace reproducible.
class Random {
public:
    explicit Random(uint64_t seed) : m_engine(seed) {}
    // This draws from 0 to n - 1 inclusive, so n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine) < p; }
    template <size_t N>
    const char* Pick(const char* const (&pool)[N]) {
        // The pool size comes from the array type, so pools can grow without changing the call.
        // Pools that hold nullptr can return null.
        return pool[Below(static_cast<int>(N))];
    }
    // This keeps the low 32 bits of one 64-bit draw.
    uint32_t Bits() { return static_cast<uint32_t>(m_engine()); }

private:
    std::mt19937_64 m_engine;
};

// Renders a host text for the trace on one line: null prints as (null), and any byte outside 32 to
// 126 prints as \x and hex. A carriage return prints as \xd, and std::dec is restored after each
// such byte.
std::string Show(const char* text) {
    if (!text) return "(null)";
    std::ostringstream out;
    out << '"';
    for (const char* c = text; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u < 32 || u > 126) out << "\\x" << std::hex << static_cast<int>(u) << std::dec;
        else out << *c;
    }
    out << '"';
    return out.str();
}

// A time argument as the host passes it, with the option of a null pointer in place of the
// structure.
struct TimeArg {
    HostDateTime value{};
    bool nullPointer = false;
    const HostDateTime* Get() const { return nullPointer ? nullptr : &value; }
    std::string Describe() const {
        if (nullPointer) return "time=(null)";
        // Nine decimals are needed because one second is about 0.0000116 days. With fewer, the
        // one-second removal twist would look the same as the logged time.
        return Format("time=%.9f/%d", value.m_dt, value.m_status);
    }
};

// About 84 in 100 times get status 0. Statuses 2 and 1 each take 5 in 100, half of them with a
// zero time. Status 7 takes 3, and a null pointer the last 3.
TimeArg DrawTime(Random& r) {
    TimeArg t;
    // A small set of minutes, so that times and their " HHMM " keys collide.
    static const int kMinutes[] = {0, 0, 1, 5, 9, 10, 11, 34, 34, 50, 59, 60, 61, 70, 119, 1440 + 34, -30};
    static const int kSeconds[] = {0, 0, 0, 1, 30, 59};
    const double days = kBase + (kMinutes[r.Below(17)] * 60 + kSeconds[r.Below(6)]) / 86400.0;
    const int kind = r.Below(100);
    if (kind < 84) t.value = HostDateTime{days, 0, 0};
    else if (kind < 89) t.value = HostDateTime{r.Chance(0.5) ? days : 0.0, 2, 0};
    else if (kind < 94) t.value = HostDateTime{r.Chance(0.5) ? days : 0.0, 1, 0};
    else if (kind < 97) t.value = HostDateTime{days, 7, 0};
    else t.nullPointer = true;
    return t;
}

struct QsoDraw {
    const char *ownCall, *call, *mode, *rstSent, *rstRcvd, *nrSent, *nrRcvd, *area, *country, *continent, *band;
    TimeArg time;
    // The frequency is in Hz and compared later as m_freqKHz.
    unsigned frequencyHz;
    std::string Describe() const {
        return "own=" + Show(ownCall) + " call=" + Show(call) + " " + time.Describe() + Format(" f=%u", frequencyHz) +
               " mode=" + Show(mode) + " rst=" + Show(rstSent) + "/" + Show(rstRcvd) + " nr=" + Show(nrSent) + "/" +
               Show(nrRcvd) + " area=" + Show(area) + " country=" + Show(country) + " cont=" + Show(continent) +
               " band=" + Show(band);
    }
};

QsoDraw DrawQso(Random& r) {
    QsoDraw q;
    q.ownCall = r.Pick(kOwnCalls);
    q.call = r.Pick(kCalls);
    q.time = DrawTime(r);
    // Values such as 14085999 lie just under a whole kHz (14085.999), and 0 and 4294967295 are the
    // ends of the unsigned range. One draw in five takes any 32-bit value instead.
    static const unsigned kFreqs[] = {14085000u, 14085999u, 7040500u, 3580999u, 0u, 4294967295u};
    q.frequencyHz = r.Chance(0.8) ? kFreqs[r.Below(6)] : r.Bits();
    q.mode = r.Pick(kModes);
    q.rstSent = r.Pick(kReports);
    q.rstRcvd = r.Pick(kReports);
    // Mostly both numbers, so that most QSOs are stored.
    q.nrSent = r.Chance(0.9) ? "001" : r.Pick(kNumbers);
    // The received number is drawn from the pool 70 in 100 times, so it is more often empty or
    // null than the sent number.
    q.nrRcvd = r.Chance(0.7) ? r.Pick(kNumbers) : "017";
    q.area = r.Pick(kAreas);
    q.country = r.Pick(kCountries);
    q.continent = r.Pick(kContinents);
    q.band = r.Pick(kBands);
    return q;
}

// A band text in other letter case, for keys that nearly match.
const char* OtherCase(const char* band) {
    // A null band becomes "20m", so a removal twisted this way names a real band. A band with no
    // pair, such as "160m" or "", comes back unchanged.
    if (!band) return "20m";
    static const char* const pairs[][2] = {{"20m", "20M"}, {"40m", "40M"}, {"80m", "80M"}, {"10m", "10M"},
                                           {"20M", "20m"}, {"40M", "40m"}, {"80M", "80m"}, {"10M", "10m"}};
    for (const auto& p : pairs)
        if (std::string(band) == p[0]) return p[1];
    return band;
}

// Lines another program may leave in the bad-QSO file.
const char* const kForeignLines[] = {
    "QSO:  14085  RTTY  2017-08-19 1234  DL0TST  599  001  SM5AAA  599  017   WRONG BAND !!!",
    "QSO:  14085  RTTY  2017-08-19 1234  DL0TST  599  001  SM5AAA  599  017   DUPE !!!",
    "a note of the operator", "", "xUBN", "DUPE at the start", "SARTG-WW-RTTY Contest UBN file"};

// ---- Comparison --------------------------------------------------------------

// `full`: also every log record and the bad-QSO files (after the calls that
// may change them).
std::string Compare(const literal::Model& model, bool full, size_t& longestFile) {
    // Returns the first difference found, or an empty string when engine and model agree.
    std::ostringstream diff;
    // The log size is compared on every call, even when full is false.
    if (g_log.size() != model.log.size()) {
        diff << "log size " << g_log.size() << " vs model " << model.log.size();
        return diff.str();
    }
    for (size_t i = 0; full && i < g_log.size(); ++i) {
        const CInfo& e = g_log[i];
        const literal::Record& m = model.log[i];
        // Times compare by status and exact days with ==. Both sides must compute the very same
        // double, not merely a close one.
        const bool same = e.m_call == m.call && e.m_country == m.country && e.m_continent == m.continent &&
                          e.m_band == m.band && e.m_mode == m.mode && e.m_rstRcvd == m.rstRcvd &&
                          e.m_rstSent == m.rstSent && e.m_nrRcvd == m.nrRcvd && e.m_nrSent == m.nrSent &&
                          e.m_freqKHz == m.freqKHz && e.m_notCounted == m.notCounted && e.m_bad == m.bad &&
                          e.m_dupe == m.dupe && e.m_areaJA == m.areaJA && e.m_areaK == m.areaK &&
                          e.m_areaVE == m.areaVE && e.m_areaVK == m.areaVK &&
                          e.m_time.GetStatus() == m.time.GetStatus() && e.m_time.Days() == m.time.Days();
        if (!same) {
            diff << "log record " << i << " differs (call " << Show(e.m_call.c_str()) << " vs "
                 << Show(m.call.c_str()) << ")";
            return diff.str();
        }
    }
    // The bands-used set and the slot tables below are compared after every call, since
    // window-side steps may change them too.
    if (g_bandsUsed != model.bandsUsed) return "bands used differ: " + testing::PrintToString(g_bandsUsed) +
                                                " vs " + testing::PrintToString(model.bandsUsed);
    // References to the six per-slot tables of each side, compared slot by slot over
    // kBandSlotCount.
    const struct { const char* name; const SlotTable& engine; const literal::SlotLists& model; } tables[] = {
        {"g_slotMults", g_slotMults, model.slotMults},     {"g_slotAreasJA", g_slotAreasJA, model.slotAreasJA},
        {"g_slotAreasK", g_slotAreasK, model.slotAreasK},   {"g_slotAreasVE", g_slotAreasVE, model.slotAreasVE},
        {"g_slotAreasVK", g_slotAreasVK, model.slotAreasVK}, {"g_workedWithRows", g_workedWithRows, model.workedWithRows},
    };
    for (const auto& t : tables)
        for (int slot = 0; slot < kBandSlotCount; ++slot)
            if (t.engine[slot] != t.model[slot])
                return Format("%s[%d]: ", t.name, slot) + testing::PrintToString(t.engine[slot]) + " vs " +
                       testing::PrintToString(t.model[slot]);
    if (g_badQsoFileName != model.badQsoFileName) return "file name " + g_badQsoFileName + " vs " + model.badQsoFileName;
    // File contents are read only on full comparisons and when a file name exists. longestFile
    // records their size for the check at the end of the run.
    if (full && !g_badQsoFileName.empty()) {
        const std::string engineFile = ReadFile(g_badQsoFileName), modelFile = ReadFile(model.BadQsoPath());
        longestFile = std::max(longestFile, engineFile.size());
        // The model opens the file at every AddData0, making an empty one
        // where another program took it away; the engine opens it only to
        // write a line. Both read as no bad QSO.
        const bool bothEmpty = engineFile == "<missing>" && modelFile.empty();
        if (engineFile != modelFile && !bothEmpty)
            return "bad-QSO files differ:\n--- engine\n" + engineFile + "\n--- model\n" + modelFile;
    }
    if (g_hostVersion != model.hostVersion) return "host version " + g_hostVersion + " vs " + model.hostVersion;
    if (g_russianUi != model.russianUi) return "Russian flag differs";
    if (g_refreshPending != model.refreshPending) return "refresh pending differs";
    // The own data and the contest period set by the last reset must match on both sides.
    if (g_ownCall != model.ownCall || g_ownCountry != model.ownCountry || g_ownContinent != model.ownContinent ||
        g_startDate != model.startDate || g_endDate != model.endDate || g_contestYear != model.contestYear ||
        g_hostFolder != model.hostFolder)
        return "own data or contest period differ";
    return std::string();
}

// ---- The run -------------------------------------------------------------------

// The share of each call in a run, in thousandths, in this order: AddData0,
// RemoveData0, CheckCall0, GetResult0, an edit of the bad-QSO file by
// another program; the rest are the window thread's doings.
struct CallMix {
    // Thresholds are cumulative against a draw below 1000. For kHostMix, add takes 0 to 469,
    // remove 470 to 619, check 620 to 869, result 870 to 964 and edit 965 to 969, which leaves 30
    // in 1000 for window-side steps.
    int add, remove, check, result, edit;
};
constexpr CallMix kHostMix = {470, 150, 250, 95, 5};
// Logs that grow and shrink, summaries asked for again and again, files
// edited under the plug-in.
constexpr CallMix kChurnMix = {380, 280, 60, 220, 40};

// resetChance is the chance per operation of a ResetStats0, on top of the fixed reset at operation
// 40.
struct RunPlan {
    uint64_t seed;
    int operations;
    double resetChance;
    CallMix mix = kHostMix;
};

// Lets gtest print a plan when a parameterised run fails.
void PrintTo(const RunPlan& s, std::ostream* os) {
    *os << "seed " << s.seed << ", " << s.operations << " calls, resets " << s.resetChance << ", removals "
        << s.mix.remove << "/1000";
}

class Differential : public ::testing::TestWithParam<RunPlan> {};

TEST_P(Differential, EngineAgreesWithTheLiteralModel) {
    const RunPlan plan = GetParam();
    // The model writes under "model/", and "sub" is one of the host folders drawn for a reset.
    ScratchDir scratch;
    std::filesystem::create_directory("model");
    std::filesystem::create_directory("Plugins");
    std::filesystem::create_directory("sub");
    BackToLoadState();
    RecordingFrontEnd hooks;
    InstallHooks(&hooks);
    // Counts file writes and bad-QSO reads, so that a summary's own file traffic can be measured.
    CountingFiles files;
    SetFiles(&files);
    literal::Model model("model/");
    Random r(plan.seed);
    const CallMix& mix = plan.mix;
    // Logged, removed or started since the last summary; the bad-QSO file
    // edited by another program since the engine last wrote it whole (or no
    // log started yet).
    bool changedSinceSummary = true, foreignEdit = true;
    int repeatedSummaries = 0, edits = 0;

    // Cleared at each reset. A QSO is kept even if the engine refused it, so removals also try
    // QSOs that were never stored.
    std::vector<QsoDraw> logged;  // every QSO handed to AddData0, for removals
    // Only the last 15 calls are kept for a failure message.
    std::deque<std::string> trace;
    auto note = [&](std::string what) {
        trace.push_back(std::move(what));
        if (trace.size() > 15) trace.pop_front();
    };
    auto traceText = [&]() {
        std::string out = Format("seed %" PRIu64 ", last calls:\n", plan.seed);
        for (const std::string& t : trace) out += "  " + t + "\n";
        return out;
    };
    int summariesCompared = 0, removalsFound = 0;
    int checkAnswers[5] = {0, 0, 0, 0, 0};
    size_t longestLog = 0, longestFile = 0;

    for (int op = 0; op < plan.operations; ++op) {
        // kind is drawn even when the operation turns out to be a reset. At operation 40 the reset
        // chance is not drawn at all, by short-circuit. Reordering these draws changes every later
        // call of a seeded run.
        const int kind = r.Below(1000);
        bool changes = true;  // the call may change the log or the files
        // Operation 40 always resets, so every run starts a log whatever its seed.
        if (op == 40 || r.Chance(plan.resetChance)) {
            // ResetStats0, sometimes with another host settings file.
            if (r.Chance(0.5)) {
                std::filesystem::remove("Vokt2.ini");
                // A null pick leaves no settings file in the test folder. The test writes no other
                // copy here, but the "sub" copy below is removed or written empty on its own
                // draws.
                if (const char* ini = r.Pick(kVoktIni)) WriteFile("Vokt2.ini", ini);
            }
            if (r.Chance(0.3)) {
                std::filesystem::remove("sub/Vokt2.ini");
                if (r.Chance(0.5)) WriteFile("sub/Vokt2.ini", "");
            }
            const char* folder = r.Pick(kHostFolders);
            const int exportRun = r.Chance(0.15) ? 1 : 0;
            const char* own = r.Pick(kOwnCalls);
            const char* country = r.Pick(kOwnCountries);
            const char* continent = r.Pick(kOwnContinents);
            TimeArg start = DrawTime(r), end = DrawTime(r);
            // Seventy in 100 runs get a valid end one to three days after kBase. The comma sets
            // the value and clears the null flag in one statement.
            if (r.Chance(0.7)) end.value = HostDateTime{kBase + 1 + r.Below(3), 0, 0}, end.nullPointer = false;
            note("ResetStats0 folder=" + Show(folder) + Format(" export=%d", exportRun) + " own=" + Show(own) +
                 " country=" + Show(country) + " cont=" + Show(continent) + " start " + start.Describe() + " end " +
                 end.Describe());
            // The engine receives junk values in every position the model does not take. Agreement
            // therefore shows those positions do not change the answer. const_cast only matches
            // the host's non-const pointer parameters.
            const int a = ResetStats0(folder, exportRun, own, const_cast<HostDateTime*>(start.Get()),
                                      const_cast<HostDateTime*>(end.Get()), junk::Str(6), junk::Str(7), junk::Str(8),
                                      junk::Str(9), junk::Str(10), junk::Str(11), junk::Str(12), junk::Str(13),
                                      junk::Str(14), country, junk::kInt, junk::kInt, junk::kInt, junk::kDouble,
                                      junk::kDouble, junk::Str(21), continent, junk::Str(23));
            const int b = model.ResetStats(folder, exportRun, own, start.Get(), end.Get(), country, continent);
            ASSERT_EQ(a, b) << traceText();
            // The export flag of the reset must match the model's output mode.
            ASSERT_EQ(g_cabrilloExport != 0, model.outputMode != 0) << traceText();
            logged.clear();
            changedSinceSummary = true;
            // After a reset no outside edit is assumed, so later summaries must not read the
            // bad-QSO file until one happens.
            foreignEdit = false;
        } else if (kind < mix.add) {
            QsoDraw q = DrawQso(r);
            note("AddData0 " + q.Describe());
            // Fresh copies of the junk time for the three time pointers the model does not take.
            HostDateTime j4 = junk::g_time, j5 = junk::g_time, j6 = junk::g_time;
            const int a = AddData0(q.ownCall, q.call, const_cast<HostDateTime*>(q.time.Get()), &j4, &j5, &j6,
                                   junk::kUnsigned, q.frequencyHz, q.mode, q.rstSent, q.rstRcvd, q.nrSent, q.nrRcvd,
                                   junk::Str(14), junk::Str(15), junk::Str(16), junk::Str(17), junk::Str(18),
                                   junk::Str(19), junk::Str(20), junk::Str(21), q.area, q.country, junk::kInt,
                                   junk::kInt, junk::kInt, junk::kDouble, junk::kDouble, junk::Str(29), q.continent,
                                   junk::Str(31), q.band, junk::Str(33));
            const int b = model.AddData(q.ownCall, q.call, q.time.Get(), q.frequencyHz, q.mode, q.rstSent, q.rstRcvd,
                                        q.nrSent, q.nrRcvd, q.area, q.country, q.continent, q.band);
            ASSERT_EQ(a, b) << traceText();
            logged.push_back(q);
            changedSinceSummary = true;
        } else if (kind < mix.add + mix.remove) {
            // RemoveData0: mostly a QSO handed over before, sometimes nearly.
            QsoDraw q = DrawQso(r);
            if (!logged.empty() && r.Chance(0.8)) {
                q = logged[static_cast<size_t>(r.Below(static_cast<int>(logged.size())))];
                // Seven in ten removals name the logged QSO exactly. The other three shift it by a
                // minute, change the band's letter case, or shift it by one second, which is
                // 1/86400 days.
                const int twist = r.Below(10);
                if (twist == 0) q.time.value.m_dt += 60 / 86400.0;
                else if (twist == 1) q.band = OtherCase(q.band);
                else if (twist == 2) q.time.value.m_dt += 1 / 86400.0;
            }
            note("RemoveData0 call=" + Show(q.call) + " " + q.time.Describe() + " mode=" + Show(q.mode) +
                 " band=" + Show(q.band));
            const size_t before = g_log.size();
            HostDateTime j4 = junk::g_time, j5 = junk::g_time, j6 = junk::g_time;
            const int a = RemoveData0(junk::Str(1), q.call, const_cast<HostDateTime*>(q.time.Get()), &j4, &j5, &j6,
                                      junk::kUnsigned, junk::kUnsigned, q.mode, junk::Str(10), junk::Str(11),
                                      junk::Str(12), junk::Str(13), junk::Str(14), junk::Str(15), junk::Str(16),
                                      junk::Str(17), junk::Str(18), junk::Str(19), junk::Str(20), junk::Str(21),
                                      junk::Str(22), junk::Str(23), junk::kInt, junk::kInt, junk::kInt,
                                      junk::kDouble, junk::kDouble, junk::Str(29), junk::Str(30), junk::Str(31),
                                      q.band, junk::Str(33));
            const int b = model.RemoveData(q.call, q.time.Get(), q.mode, q.band);
            ASSERT_EQ(a, b) << traceText();
            // Counts removals that actually shrank the log.
            removalsFound += g_log.size() < before;
            changedSinceSummary = true;
            if (!g_badQsoFileName.empty()) foreignEdit = false;  // rewritten whole
        } else if (kind < mix.add + mix.remove + mix.check) {
            const char* band = r.Pick(kBands);
            const char* compare = nullptr;
            const int c = r.Below(10);
            // Draws 0 to 4 and 9 leave no second band (6 in 10). The others give the same band,
            // its other case, "40m" or an empty text.
            if (c == 5) compare = band;
            else if (c == 6) compare = OtherCase(band);
            else if (c == 7) compare = "40m";
            else if (c == 8) compare = "";
            // Half the calls come from logged QSOs, which may themselves be null or empty.
            const char* call = r.Chance(0.5) && !logged.empty()
                                   ? logged[static_cast<size_t>(r.Below(static_cast<int>(logged.size())))].call
                                   : r.Pick(kCalls);
            const char* mode = r.Pick(kModes);
            const char* area = r.Pick(kAreas);
            const char* country = r.Pick(kCountries);
            const char* continent = r.Pick(kContinents);
            note("CheckCall0 call=" + Show(call) + " mode=" + Show(mode) + " area=" + Show(area) + " country=" +
                 Show(country) + " band=" + Show(band) + " compare=" + Show(compare));
            // Writable buffers for the engine's two output positions. Their contents are not
            // compared.
            char out27[4] = "x", out28[4] = "y";
            const int a = CheckCall0(call, junk::kUnsigned, junk::kUnsigned, mode, junk::Str(5), junk::Str(6),
                                     junk::Str(7), junk::Str(8), junk::Str(9), junk::Str(10), junk::Str(11),
                                     junk::Str(12), area, country, junk::kInt, junk::kInt, junk::kInt, junk::kDouble,
                                     junk::kDouble, junk::Str(20), continent, junk::Str(22), junk::Str(23),
                                     junk::Str(24), band, compare, out27, out28);
            const int b = model.CheckCall(call, mode, area, country, continent, band, compare);
            ASSERT_EQ(a, b) << traceText();
            if (a >= 0 && a <= 4) ++checkAnswers[a];
            // A check must not change the log or the files, so the next Compare skips records and
            // file contents.
            changes = false;
        } else if (kind < mix.add + mix.remove + mix.check + mix.result) {
            // Now and then asked again at once, as a host's timer does.
            const int times = r.Chance(0.3) ? 2 + r.Below(2) : 1;
            const int html = r.Chance(0.5) ? 1 : 0;
            for (int t = 0; t < times; ++t) {
                g_htmlOutput = html;
                model.html = html;
                note(Format("GetResult0 html=%d", html) + (t ? " again" : ""));
                // Counters are read before and after the call, so writes and reads are measured
                // for this one summary.
                const int writesBefore = files.writes, readsBefore = files.badQsoReads;
                int codeA = 0, codeB = 0;
                const char* a = GetResult0(&codeA);
                const int writes = files.writes - writesBefore, reads = files.badQsoReads - readsBefore;
                const std::string& b = model.GetResult(&codeB);
                ASSERT_EQ(codeA, codeB) << traceText();
                ASSERT_EQ(std::string(a), b) << traceText();
                ASSERT_EQ(g_claimedScore, model.claimedScore) << traceText();
                ASSERT_EQ(g_badQsoCount, model.badQsoCount) << traceText();
                // The claimed score must also reach the profile file under "Claimed", written as a
                // whole number.
                ASSERT_EQ(ReadProfileText(g_iniPath, g_iniSection, "Claimed"),
                          Format("%lld", (long long)model.claimedScore))
                    << traceText();
                if (!foreignEdit) {
                    ASSERT_EQ(reads, 0) << "the bad-QSO file was read\n" << traceText();
                }
                // Outside output mode, a summary with nothing logged, removed, started or edited
                // since the last one must write no file. Such repeats are counted for the coverage
                // check at the end.
                if (!changedSinceSummary && !model.outputMode) {
                    ASSERT_EQ(writes, 0) << "a file was written with nothing changed\n" << traceText();
                    ++repeatedSummaries;
                }
                // The flag is cleared after each pass, so the second and third asks of a repeat
                // must write nothing.
                changedSinceSummary = false;
                ++summariesCompared;
            }
            changes = false;
        } else if (kind < mix.add + mix.remove + mix.check + mix.result + mix.edit) {
            // Another program edits the bad-QSO file (the model's copy alike).
            const std::string engineFile = g_badQsoFileName, modelFile = model.BadQsoPath();
            // With no file name yet there is nothing to edit. The continue also skips this
            // operation's Compare.
            if (engineFile.empty()) continue;
            const bool existed = Exists(engineFile);
            const std::string before = existed ? ReadFile(engineFile) : std::string();
            std::string after = before;
            // 0 appends a line, 1 replaces the file with the header and one or two lines, 2 leaves
            // only the header, 3 changes one character in place, and 4 deletes both copies. For an
            // empty file, case 3 writes it back unchanged.
            const int how = r.Below(5);
            const char* line = r.Pick(kForeignLines);
            if (how == 0) {
                after += std::string(line) + "\r\n";
            } else if (how == 1) {
                after = std::string("SARTG-WW-RTTY Contest UBN file\r\n") + line + "\r\n";
                if (r.Chance(0.5)) after += std::string(r.Pick(kForeignLines)) + "\r\n";
            } else if (how == 2) {
                after = "SARTG-WW-RTTY Contest UBN file\r\n";
            } else if (how == 3 && !after.empty()) {
                // The same size, one character changed.
                static const char kChars[] = "DUPEUBNx ";
                after[static_cast<size_t>(r.Below(static_cast<int>(after.size())))] = kChars[r.Below(9)];
            }
            note(Format("the bad-QSO file edited (%d)", how) + (how == 4 ? " away" : ""));
            if (how == 4) {
                std::filesystem::remove(engineFile);
                std::filesystem::remove(modelFile);
            } else {
                WriteFile(engineFile, after);
                WriteFile(modelFile, after);
                // A person's edit comes seconds after the engine's last write:
                // a file of the same size shows it by its time.
                if (existed && after.size() == before.size())
                    std::filesystem::last_write_time(
                        engineFile, std::filesystem::last_write_time(engineFile) + std::chrono::seconds(2));
            }
            // Set for every kind of edit, including an unchanged rewrite, so the next summary may
            // read the file.
            foreignEdit = true;
            changedSinceSummary = true;
            ++edits;
        } else {
            // The window thread's side: windows open and close, the display
            // update asks for the next refresh.
            const int w = r.Below(3);
            // Each window-side step changes the engine's and the model's view at once: the setup
            // window toggles, the call-area window toggles, or the display update leaves a refresh
            // pending again.
            if (w == 0) {
                const bool open = !model.setupWindowOpen;
                model.setupWindowOpen = open;
                hooks.windowsRunning = open;
                note(open ? "setup window opens" : "setup window closes");
            } else if (w == 1) {
                const bool open = !model.callAreaWindowOpen;
                model.callAreaWindowOpen = open;
                hooks.callAreaOpen = open;
                note(open ? "call-area window opens" : "call-area window closes");
            } else {
                model.refreshPending = 1;
                g_refreshPending = 1;
                note("display update done");
            }
            changes = false;
        }
        longestLog = std::max(longestLog, g_log.size());
        // Records and files are compared only after calls that may change them. Sizes, tables and
        // flags are compared every time.
        const std::string difference = Compare(model, changes, longestFile);
        ASSERT_TRUE(difference.empty()) << difference << "\n" << traceText();
        // Posts and call-area resets are counted on both sides and must agree after each
        // operation.
        ASSERT_EQ(hooks.posts, model.postsSent) << traceText();
        ASSERT_EQ(hooks.callAreaResets, model.callAreaResets) << traceText();
    }
    // The run must have exercised the interesting paths.
    for (int answer = 0; answer <= 4; ++answer) EXPECT_GT(checkAnswers[answer], 0) << "answer " << answer;
    EXPECT_GT(longestLog, 50u);
    EXPECT_GT(longestFile, 2000u);
    EXPECT_GT(summariesCompared, 10);
    EXPECT_GT(removalsFound, 10);
    EXPECT_GT(model.postsSent, 0);
    EXPECT_GT(model.callAreaResets, 0);
    EXPECT_GT(repeatedSummaries, 0);
    // Only the churn mix (edit 40) is held to more than 20 edits. At 5 in 1000, the host mix may
    // edit the file too rarely.
    if (mix.edit >= 20) {
        EXPECT_GT(edits, 20);
    }
    // The two null installs undo this run's front end and file counter before the next plan runs.
    BackToLoadState();
    InstallHooks(nullptr);
    SetFiles(nullptr);
}

// Fourteen plans: eight on the host mix with falling reset chances, and six on the churn mix.
INSTANTIATE_TEST_SUITE_P(Seeds, Differential,
                         ::testing::Values(RunPlan{1, 2500, 0.006}, RunPlan{2, 2500, 0.006},
                                           RunPlan{3, 2500, 0.006}, RunPlan{4, 2500, 0.006},
                                           RunPlan{5, 2500, 0.002}, RunPlan{6, 2500, 0.002},
                                           RunPlan{7, 3000, 0.0005}, RunPlan{8, 3000, 0.0005},
                                           RunPlan{9, 3000, 0.004, kChurnMix}, RunPlan{10, 3000, 0.004, kChurnMix},
                                           RunPlan{11, 3000, 0.003, kChurnMix}, RunPlan{12, 3000, 0.003, kChurnMix},
                                           RunPlan{13, 4000, 0.0005, kChurnMix}, RunPlan{14, 4000, 0.0005, kChurnMix}),
                         [](const testing::TestParamInfo<RunPlan>& info) {
                             // Names each run by its seed, so a failing run can be picked out and
                             // repeated alone.
                             return "seed" + std::to_string(info.param.seed);
                         });

}  // namespace
