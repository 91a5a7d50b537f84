// Fuzz target: the report of any replay log (the reader gives the fuzzer
// control over every field: calls, bands, modes, entities, areas, times),
// its figures taken from the engine QSO by QSO. Checked besides the
// sanitizers: the figures are those of the plug-in's own summary (the log
// replayed through the natively linked exports) and the plug-in stored what
// the engine says it stored; the page, the page of the log compared with
// itself are valid UTF-8, their charts closed; the JSON is valid UTF-8 and
// well-formed JSON (it holds no chart: a call may read "<svg " there); the
// hourly bins and the lists account for every counted QSO.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "plain_summary.h"
#include "report/comparison.h"
#include "testhost/replay.h"
#include "testhost/simple_log.h"

namespace {

void CheckAgainstSummary(const HostLog& log, const ReportTally& t) {
    PluginLibrary library;
    library.Load("", nullptr);
    const ReplayRecord record = ReplayForReport(library.Api(), log, "");
    SummaryFigures s;
    if (!ReadPlainSummary(record.summary, s)) fuzzsupport::Broken("the summary could not be read");
    int refused = 0;
    for (size_t i = 0; i < log.qsos.size(); ++i) {
        refused += record.stored[i] ? 0 : 1;
        if (record.stored[i] != (t.outcomes[i].fate != QsoOutcome::Fate::Refused))
            fuzzsupport::Broken("the plug-in stored a QSO the engine's outcome does not say it stored");
    }
    if (s.bands.size() != t.bands.size()) fuzzsupport::Broken("the report's bands are not the summary's");
    for (size_t b = 0; b < t.bands.size(); ++b) {
        const BandFigures& f = t.bands[b];
        const SummaryRow& row = s.bands[b];
        bool same = f.band == row.band && f.qsos == row.qsos && f.points == row.points && f.entities == row.entities;
        for (int a = 0; a < 4; ++a) same = same && f.areas[a] == row.areas[a];
        if (!same) fuzzsupport::Broken("band " + f.band + ": the report's row is not the summary's");
    }
    // The refused QSOs against the plug-in's answers: the summary's "Bad QSO"
    // counts the bad-QSO file's lines without "DUPE" or "UBN", which misses a
    // refused QSO whose texts hold either (the real logs' test compares it).
    if (t.totalQsos != s.total.qsos || t.totalPoints != s.total.points || t.totalDupes != s.dupes ||
        t.refused != refused || t.score != s.score)
        fuzzsupport::Broken("the report's totals are not the summary's");
}

void CheckMarkup(const Text& text, const char* what) {
    if (CleanUtf8(text) != text) fuzzsupport::Broken(std::string(what) + " is not valid UTF-8");
    size_t open = 0, close = 0;
    for (size_t at = text.find("<svg "); at != Text::npos; at = text.find("<svg ", at + 1)) ++open;
    for (size_t at = text.find("</svg>"); at != Text::npos; at = text.find("</svg>", at + 1)) ++close;
    if (open != close) fuzzsupport::Broken(std::string(what) + ": an SVG chart not closed");
}

// A strict reader of JSON's grammar (values, objects, arrays, strings with
// their escapes, numbers, literals) that only says whether the text is one
// well-formed value.
class JsonGrammar {
public:
    explicit JsonGrammar(const Text& text) : s_(text) {}
    bool WellFormed() {
        Space();
        if (!Value(0)) return false;
        Space();
        return at_ == s_.size();
    }

private:
    bool Value(int depth) {
        if (depth > 64 || at_ >= s_.size()) return false;
        const char c = s_[at_];
        if (c == '{') return Members('}', depth, true);
        if (c == '[') return Members(']', depth, false);
        if (c == '"') return String();
        if (c == '-' || (c >= '0' && c <= '9')) return Number();
        for (const char* word : {"true", "false", "null"})
            if (s_.compare(at_, Text(word).size(), word) == 0) {
                at_ += Text(word).size();
                return true;
            }
        return false;
    }
    bool Members(char end, int depth, bool named) {
        ++at_;
        Space();
        if (Next(end)) return true;
        do {
            Space();
            if (named) {
                if (at_ >= s_.size() || s_[at_] != '"' || !String()) return false;
                Space();
                if (!Next(':')) return false;
                Space();
            }
            if (!Value(depth + 1)) return false;
            Space();
        } while (Next(','));
        return Next(end);
    }
    bool String() {
        for (++at_; at_ < s_.size(); ++at_) {
            const unsigned char c = static_cast<unsigned char>(s_[at_]);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c < 0x20) return false;
            if (c != '\\') continue;
            if (++at_ >= s_.size()) return false;
            const char e = s_[at_];
            if (e == 'u') {
                for (int i = 0; i < 4; ++i)
                    if (++at_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[at_]))) return false;
            } else if (Text("\"\\/bfnrt").find(e) == Text::npos) {
                return false;
            }
        }
        return false;
    }
    bool Number() {
        Next('-');
        if (Next('0')) {
        } else if (!Digits()) {
            return false;
        }
        if (Next('.') && !Digits()) return false;
        if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
            ++at_;
            if (!Next('+')) Next('-');
            if (!Digits()) return false;
        }
        return true;
    }
    bool Digits() {
        const size_t from = at_;
        while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
        return at_ > from;
    }
    bool Next(char c) {
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void Space() {
        while (at_ < s_.size() && Text(" \t\r\n").find(s_[at_]) != Text::npos) ++at_;
    }

    const Text& s_;
    size_t at_ = 0;
};

void CheckJson(const Text& text) {
    if (CleanUtf8(text) != text) fuzzsupport::Broken("the JSON is not valid UTF-8");
    if (!JsonGrammar(text).WellFormed()) fuzzsupport::Broken("the JSON is not well-formed");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::EnterScratchFolder("fuzz-report");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::ClearScratchFolder();
    const Text content(reinterpret_cast<const char*>(data), size);
    HostLog log;
    std::vector<LogProblem> problems;
    ReadSimpleLog(content, log, problems);

    ReportInput in;
    in.log = &log;
    in.tally = TallyThroughEngine(log);
    in.givenStart = log.contestStart;
    in.logName = content.substr(0, 16);
    in.station = {{"Name", content.substr(0, 40)}};
    CheckAgainstSummary(log, in.tally);
    const ContestReport r = BuildReport(in);
    CheckMarkup(RenderReportHtml(r), "the page");
    const Comparison compared = CompareLogs(r, r);
    CheckMarkup(RenderComparisonHtml(compared), "the comparison's page");
    CheckJson(ReportJson(r, &compared));

    int binned = 0;
    for (const auto& hour : r.hourQsos)
        for (int c : hour) binned += c;
    if (binned + r.outsideWeekend + r.untimed != r.tally.totalQsos)
        fuzzsupport::Broken("the hourly bins do not account for every counted QSO");
    if (r.refusedQsos.size() != static_cast<size_t>(r.tally.refused)) fuzzsupport::Broken("refused QSOs not all listed");
    return 0;
}
