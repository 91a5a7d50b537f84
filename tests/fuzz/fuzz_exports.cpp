// Fuzz target: programs of export calls, as a host would make them, with
// texts and times no host should send, checked after every call.
//
// An input is a script, one call a line; the fields after the letter are
// separated by "|", and missing fields take ordinary values:
//   R hostFolder|export|ownCall|start|end|country|continent     ResetStats0
//   E callsign|confirm                 how the header editor answers next
//   A ownCall|call|time|freqHz|mode|rstSent|rstRcvd|nrSent|nrRcvd|area|country|continent|band
//                                      AddData0
//   D call|time|mode|band              RemoveData0
//   X n                                RemoveData0 with the arguments of the
//                                      n-th QSO stored (counted modulo)
//   C call|mode|area|country|continent|band|compareBand         CheckCall0
//   G html                             GetResult0, plain (0) or HTML (1)
//   F bytes|kind                       from now on the disk lets the plug-in
//                                      down: kind 0 fills up after so many
//                                      bytes, 1 a rename fails, 2 a read
//                                      fails; "F" alone puts things right
// A text field "~" is a null pointer; escapes: \r \n \t \\ \| \xHH, and
// \*c stands for 64 KiB of the character c. A time field is "~" (a null
// pointer) or "status:days" ("0:42966.5", "1:nan", "2:0", "0:-inf").
//
// Checked: the bad-QSO file and the Cabrillo file hold whole lines only,
// and every line of the bad-QSO file is a QSO line but for the header on top
// -- whatever the disk does; the plain summary's total row adds up its band rows, each band's
// points lie between 5 and 15 per QSO, and the score is the points times the
// multipliers; the HTML summary shows the operator's call as text; a QSO
// stored is removed by the arguments it was stored with; a removal keeps
// every bad-QSO line that does not hold the removed call; the Cabrillo file
// is a plain file in the working folder with one QSO line per QSO, whose
// fields are single words, and nothing after END-OF-LOG:.
#include <cinttypes>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/contest_state.h"
#include "reports/cabrillo_front_end.h"
#include "fuzz_support.h"
#include "platform/text_file.h"
#include "plugin/exports.h"
#include "reports/cabrillo_log.h"

using namespace fuzzsupport;

namespace {

// ---- Decoding ------------------------------------------------------------------

struct Field {
    bool null = false;
    Text text;
    const char* Get() const { return null ? nullptr : text.c_str(); }
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::vector<Field> SplitFields(const Text& rest) {
    std::vector<Field> fields(1);
    for (size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '|') {
            fields.emplace_back();
            continue;
        }
        Text& t = fields.back().text;
        if (c != '\\' || i + 1 >= rest.size()) {
            t += c;
            continue;
        }
        const char e = rest[++i];
        switch (e) {
        case 'r': t += '\r'; break;
        case 'n': t += '\n'; break;
        case 't': t += '\t'; break;
        case 'x':
            if (i + 2 < rest.size() && HexDigit(rest[i + 1]) >= 0 && HexDigit(rest[i + 2]) >= 0) {
                t += static_cast<char>(HexDigit(rest[i + 1]) * 16 + HexDigit(rest[i + 2]));
                i += 2;
            }
            break;
        case '*':
            if (i + 1 < rest.size()) {
                if (t.size() < (1u << 20)) t.append(65536, rest[i + 1]);
                ++i;
            }
            break;
        default: t += e;
        }
    }
    for (Field& f : fields)
        if (f.text == "~") f.null = true, f.text.clear();
    return fields;
}

struct Args {
    std::vector<Field> fields;
    Field Text_(size_t i, const char* usual) const {
        if (i < fields.size()) return fields[i];
        Field f;
        f.text = usual;
        return f;
    }
    long long Number(size_t i, long long usual) const {
        if (i >= fields.size() || fields[i].null || fields[i].text.empty()) return usual;
        return std::strtoll(fields[i].text.c_str(), nullptr, 10);
    }
    // A time: null pointer or a value.
    bool Time(size_t i, HostDateTime& out, double usual) const {
        out = HostDateTime{usual, 0, 0};
        if (i >= fields.size()) return true;
        if (fields[i].null) return false;
        const Text& t = fields[i].text;
        const size_t colon = t.find(':');
        if (colon == Text::npos) return true;
        out.m_status = static_cast<int32_t>(std::strtol(t.substr(0, colon).c_str(), nullptr, 10));
        out.m_dt = std::strtod(t.c_str() + colon + 1, nullptr);
        return true;
    }
};

// ---- The host's side ------------------------------------------------------------

class FuzzFrontEnd : public CabrilloFrontEnd {
public:
    bool EditCabrilloHeader(CabrilloHeader& header) override {
        if (callsign) header.callsign = *callsign;
        return confirm;
    }
    void ShowOutputMessage(const Text& text) override { messages.push_back(text); }
    bool confirm = true;
    const Text* callsign = nullptr;
    Text callsignText;
    TextList messages;
};

struct StoredArgs {
    Field call, mode, band;
    HostDateTime time;
    bool timePointer;
};

constexpr double kAug19 = 42966.5;
HostDateTime g_junkTime{12345.5, 1, 0};

int Add(const Args& a, StoredArgs* stored) {
    const Field ownCall = a.Text_(0, "DL0TST"), call = a.Text_(1, "SM5AAA"), mode = a.Text_(4, "RTTY"),
                rstSent = a.Text_(5, "599"), rstRcvd = a.Text_(6, "599"), nrSent = a.Text_(7, "001"),
                nrRcvd = a.Text_(8, "017"), area = a.Text_(9, ""), country = a.Text_(10, "SM"),
                continent = a.Text_(11, "EU"), band = a.Text_(12, "20m");
    HostDateTime time;
    const bool timePointer = a.Time(2, time, kAug19);
    const unsigned freq = static_cast<unsigned>(a.Number(3, 14085000));
    HostDateTime j1 = g_junkTime, j2 = g_junkTime, j3 = g_junkTime;
    const int answer = AddData0(ownCall.Get(), call.Get(), timePointer ? &time : nullptr, &j1, &j2, &j3, 7, freq,
                                mode.Get(), rstSent.Get(), rstRcvd.Get(), nrSent.Get(), nrRcvd.Get(), "j", "j", "j",
                                "j", "j", "j", "j", "j", area.Get(), country.Get(), 1, 2, 3, 4.0, 5.0, "j",
                                continent.Get(), "j", band.Get(), "j");
    if (stored) *stored = StoredArgs{call, mode, band, time, timePointer};
    return answer;
}

int Remove(const Field& call, HostDateTime* time, const Field& mode, const Field& band) {
    HostDateTime j1 = g_junkTime, j2 = g_junkTime, j3 = g_junkTime;
    return RemoveData0("j", call.Get(), time, &j1, &j2, &j3, 7, 8, mode.Get(), "j", "j", "j", "j", "j", "j", "j",
                       "j", "j", "j", "j", "j", "j", "j", 1, 2, 3, 4.0, 5.0, "j", "j", "j", band.Get(), "j");
}

// The disk as a fault makes it.
class FaultyDisk : public NoSyncFiles {
public:
    long long spaceLeft = -1;
    bool failReplace = false, failRead = false;
    bool ReadAll(const Text& path, Text& content) override {
        if (failRead) return content.clear(), false;
        return NoSyncFiles::ReadAll(path, content);
    }
    bool Write(FileHandle file, const char* bytes, size_t count) override {
        if (spaceLeft < 0) return NoSyncFiles::Write(file, bytes, count);
        const size_t fits = static_cast<size_t>(spaceLeft) < count ? static_cast<size_t>(spaceLeft) : count;
        if (fits > 0 && !NoSyncFiles::Write(file, bytes, fits)) return false;
        spaceLeft -= static_cast<long long>(fits);
        return fits == count;
    }
    bool Replace(const Text& from, const Text& to) override {
        return !failReplace && NoSyncFiles::Replace(from, to);
    }
};
FaultyDisk g_disk;

// ---- Checks --------------------------------------------------------------------

// Read past the file table, which may be failing on purpose.
Text FileText(const Text& name) {
    Text content;
    if (FILE* f = std::fopen(name.c_str(), "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
        std::fclose(f);
    }
    return content;
}

void CheckBadQsoFile() {
    if (g_badQsoFileName.empty()) return;
    const Text content = FileText(g_badQsoFileName);
    CheckWholeLines(content, "bad-QSO file");
    const TextList lines = LinesOf(content);
    if (lines.empty()) return;
    // (A file made by an append, its creation having failed, has no header.)
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(0, 6, "QSO:  ") != 0 && (i > 0 || lines[i] != "SARTG-WW-RTTY Contest UBN file"))
            Broken("bad-QSO file: a line that is neither the header nor a QSO line");
}

void CheckPlainSummary(const Text& text) {
    const Text head = "Band\tQSOs\tPoints\tDXCC\t K \tJA\tVE\tVK\r\n";
    size_t at = text.rfind(head);
    if (at == Text::npos) Broken("summary: no column heads");
    at += head.size();
    long long sum[7] = {0, 0, 0, 0, 0, 0, 0};
    for (;;) {
        const size_t end = text.find("\r\n", at);
        if (end == Text::npos) Broken("summary: no total row");
        const Text line = text.substr(at, end - at);
        at = end + 2;
        const size_t tab = line.find('\t');
        if (tab == Text::npos) Broken("summary: a row without columns");
        long long v[7];
        if (std::sscanf(line.c_str() + tab, "\t %lld\t %lld\t %lld\t %lld\t %lld\t %lld\t %lld", &v[0], &v[1], &v[2],
                        &v[3], &v[4], &v[5], &v[6]) != 7)
            Broken("summary: a row that does not read: " + line);
        if (line.compare(0, tab, "Total") == 0) {
            for (int i = 0; i < 7; ++i)
                if (v[i] != sum[i]) Broken("summary: the total row does not add up the band rows");
            long long p, m[5], score;
            const size_t s = text.find("Score: ", at);
            if (s == Text::npos ||
                std::sscanf(text.c_str() + s, "Score: %lld*(%lld+%lld+%lld+%lld+%lld) = %lld", &p, &m[0], &m[1], &m[2],
                            &m[3], &m[4], &score) != 7)
                Broken("summary: no score line");
            if (p != v[1] || m[0] != v[2] || m[1] != v[3] || m[2] != v[4] || m[3] != v[5] || m[4] != v[6])
                Broken("summary: the score line does not repeat the totals");
            if (score != p * (m[0] + m[1] + m[2] + m[3] + m[4])) Broken("summary: score is not points x multipliers");
            if (score != g_claimedScore) Broken("summary: the stored score differs");
            return;
        }
        if (v[1] < 5 * v[0] || v[1] > 15 * v[0]) Broken("summary: points out of 5..15 per QSO on " + line);
        for (int i = 0; i < 7; ++i) sum[i] += v[i];
    }
}

void CheckHtmlSummary(const Text& text) {
    const Text before = "<center>Contestant:  <b>", after = "</center></b><table>";
    const size_t from = text.find(before);
    const size_t to = text.find(after, from == Text::npos ? 0 : from);
    if (from == Text::npos || to == Text::npos) Broken("HTML summary: no contestant block");
    const Text shown = text.substr(from + before.size(), to - from - before.size());
    if (shown.find_first_of("<>\"'") != Text::npos) Broken("HTML summary: markup in the operator's call");
}

bool IsOneWord(const Text& t) {
    if (t.empty()) return false;
    for (char c : t)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    return true;
}

void CheckCabrilloFile(const TextList& messages) {
    for (const Text& m : messages) {
        if (m.compare(0, 15, "File produced: ") != 0) continue;
        const Text name = m.substr(15);
        if (name.find_first_of("/\\:*?<>|\"") != Text::npos) Broken("Cabrillo file: a name that is no plain name");
        for (char c : name)
            if (static_cast<unsigned char>(c) < ' ') Broken("Cabrillo file: a control character in its name");
        if (!std::filesystem::is_regular_file(name)) Broken("Cabrillo file: announced but not there");
        const Text content = FileText(name);
        CheckWholeLines(content, "Cabrillo file");
        const TextList lines = LinesOf(content);
        if (lines.empty() || lines.back() != "END-OF-LOG:") Broken("Cabrillo file: it does not end with END-OF-LOG:");
        size_t qsoLines = 0;
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i] == "END-OF-LOG:") Broken("Cabrillo file: END-OF-LOG: before the end");
            if (lines[i].compare(0, 5, "QSO: ") != 0) continue;
            // Fields of a QSO that has them all are single words: ten in all.
            if (qsoLines < g_log.size()) {
                const CInfo& e = g_log[qsoLines];
                if (e.m_time.Format("%H%M").size() == 4 && IsOneWord(e.m_call.str()) &&
                    IsOneWord(e.m_nrSent.str()) && IsOneWord(e.m_nrRcvd.str()) &&
                    IsOneWord(g_cabrilloLog.m_header.callsign)) {
                    int words = 0;
                    bool inWord = false;
                    for (char c : lines[i]) {
                        const bool blank = c == ' ';
                        if (!blank && !inWord) ++words;
                        inWord = !blank;
                    }
                    if (words != 11) Broken("Cabrillo file: a QSO line of " + std::to_string(words) + " fields");
                }
            }
            ++qsoLines;
        }
        if (qsoLines != g_log.size()) Broken("Cabrillo file: QSO lines differ from the QSOs logged");
    }
}

size_t LinesWithout(const Text& callKey) {
    const TextList lines = LinesOf(FileText(g_badQsoFileName));
    size_t n = 0;
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].find(callKey) == Text::npos) ++n;
    return n;
}

// The call as the plug-in sees it (up to a zero byte), its breaks as blanks.
Text Flattened(const Field& call) {
    Text t = call.null ? Text() : Text(call.text.c_str());
    for (char& c : t)
        if (c == '\r' || c == '\n') c = ' ';
    return t;
}

// Removes and checks: the QSO goes when `mustGo`, and every bad-QSO line
// without the call stays.
// True when a QSO went.
bool RemoveAndCheck(const Field& call, HostDateTime* time, const Field& mode, const Field& band, bool mustGo) {
    const size_t logBefore = g_log.size();
    const bool haveFile = !g_badQsoFileName.empty() && std::filesystem::exists(g_badQsoFileName);
    const Text key = Flattened(call);
    const size_t othersBefore = haveFile ? LinesWithout(key) : 0;
    Remove(call, time, mode, band);
    if (mustGo && g_log.size() != logBefore - 1) Broken("a stored QSO was not removed by its own arguments");
    if (haveFile && LinesWithout(key) != othersBefore) Broken("a removal took lines of other calls");
    return g_log.size() < logBefore;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchFolder("fuzz-exports");
    SetFiles(&g_disk);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ClearScratchFolder();
    FuzzFrontEnd hooks;
    InstallCabrilloFrontEnd(&hooks);
    {
        StateLock lock;
        g_htmlOutput = 0;
        g_cabrilloLog = CCabrilloLog();
        g_badQsoFileName.clear();
        g_cabrilloExport = 0;
    }
    g_disk.spaceLeft = -1;
    g_disk.failReplace = g_disk.failRead = false;
    std::vector<StoredArgs> stored;
    const Text script(reinterpret_cast<const char*>(data), size);
    size_t pos = 0;
    int calls = 0;
    while (pos < script.size() && calls < 200) {
        size_t end = script.find('\n', pos);
        if (end == Text::npos) end = script.size();
        const Text line = script.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty()) continue;
        ++calls;
        const char op = line[0];
        Args a;
        a.fields = SplitFields(line.size() > 2 ? line.substr(2) : Text());
        hooks.messages.clear();
        switch (op) {
        case 'R': {
            const Field folder = a.Text_(0, ""), own = a.Text_(2, "DL0TST"), country = a.Text_(5, "DL"),
                        continent = a.Text_(6, "EU");
            HostDateTime start, endTime;
            const bool s = a.Time(3, start, kAug19), e = a.Time(4, endTime, kAug19 + 1);
            ResetStats0(folder.Get(), static_cast<int>(a.Number(1, 0)), own.Get(), s ? &start : nullptr,
                        e ? &endTime : nullptr, "j", "j", "j", "j", "j", "j", "j", "j", "j", country.Get(), 1, 2, 3,
                        4.0, 5.0, "j", continent.Get(), "j");
            stored.clear();
            break;
        }
        case 'E':
            hooks.callsignText = a.Text_(0, "").text;
            hooks.callsign = a.fields.empty() || a.fields[0].null ? nullptr : &hooks.callsignText;
            hooks.confirm = a.Number(1, 1) != 0;
            break;
        case 'A': {
            StoredArgs s;
            if (Add(a, &s) == 1) stored.push_back(s);
            break;
        }
        case 'D': {
            HostDateTime time;
            const bool t = a.Time(1, time, kAug19);
            // Which stored QSO went is not known here: forget them all.
            if (RemoveAndCheck(a.Text_(0, "SM5AAA"), t ? &time : nullptr, a.Text_(2, "RTTY"), a.Text_(3, "20m"), false))
                stored.clear();
            break;
        }
        case 'X': {
            if (stored.empty()) break;
            const size_t n = static_cast<size_t>(a.Number(0, 0)) % stored.size();
            StoredArgs s = stored[n];
            stored.erase(stored.begin() + static_cast<long>(n));
            RemoveAndCheck(s.call, s.timePointer ? &s.time : nullptr, s.mode, s.band, true);
            break;
        }
        case 'C': {
            const Field call = a.Text_(0, "SM5AAA"), mode = a.Text_(1, "RTTY"), area = a.Text_(2, ""),
                        country = a.Text_(3, "SM"), continent = a.Text_(4, "EU"), band = a.Text_(5, "20m");
            const Field compare = a.Text_(6, "~");
            char out1[8] = "", out2[8] = "";
            const int answer =
                CheckCall0(call.Get(), 1, 2, mode.Get(), "j", "j", "j", "j", "j", "j", "j", "j", area.Get(),
                           country.Get(), 1, 2, 3, 4.0, 5.0, "j", continent.Get(), "j", "j", "j", band.Get(),
                           compare.null || compare.text == "~" ? nullptr : compare.Get(), out1, out2);
            if (answer < 0 || answer > 4) Broken("CheckCall0 answered out of 0..4");
            break;
        }
        case 'G': {
            const bool html = a.Number(0, 0) != 0;
            {
                StateLock lock;
                g_htmlOutput = html ? 1 : 0;
            }
            int code = 0;
            const char* text = GetResult0(&code);
            if (!text || code != -1) Broken("GetResult0: no text or no -1");
            if (html) CheckHtmlSummary(text);
            else CheckPlainSummary(text);
            CheckCabrilloFile(hooks.messages);
            break;
        }
        case 'F': {
            const long long kind = a.Number(1, 0);
            const bool right = a.fields.size() == 1 && a.fields[0].text.empty();
            g_disk.spaceLeft = right || kind != 0 ? -1 : a.Number(0, 0);
            g_disk.failReplace = !right && kind == 1;
            g_disk.failRead = !right && kind == 2;
            break;
        }
        default: break;
        }
        CheckBadQsoFile();
    }
    InstallCabrilloFrontEnd(nullptr);
    return 0;
}
