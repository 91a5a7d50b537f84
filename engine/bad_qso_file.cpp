#include "engine/bad_qso_file.h"

#include "platform/text_file.h"

namespace BadQsoFile {

const char* const kHeader = "SARTG-WW-RTTY Contest UBN file";
const char* const kWrongBand = "   WRONG BAND !!!";
const char* const kWrongMode = "   WRONG MODE !!!";
const char* const kNoRxNumber = "   NO RX NUMBER !!!";
const char* const kDupe = "   DUPE !!!";

Text NameFor(const DateTime& contestEnd) {
    return "BadQSO_StatsSARTGWWRTTY_" + contestEnd.Format("%d_%m_%Y") + ".txt";
}

namespace {

// What the engine knows of the file: its facts when it last wrote or read it,
// and the bad QSOs it held then. Only the host's thread uses it.
struct Known {
    bool valid = false;
    Text path;
    FileFacts facts;
    int count = 0;
};
Known g_known;

// A file another program wrote may be written again within the grain of
// its time (two writes, one time): what was read of it is trusted once its
// time lies this far back.
constexpr int64_t kSettleSeconds = 3;

// The facts of `path` now; false when the system cannot say.
bool FactsNow(const Text& path, FileFacts& facts) { return Files().Facts(path, facts); }

// The kept count, when it still holds for the file as it is now.
bool KeptCount(const Text& path, int& count) {
    FileFacts now;
    if (!g_known.valid || g_known.path != path || !FactsNow(path, now) || now != g_known.facts) return false;
    count = g_known.count;
    return true;
}

// The engine has just written the file, which now holds `count` bad QSOs.
void Wrote(const Text& path, int count) {
    g_known.path = path;
    g_known.count = count;
    g_known.valid = FactsNow(path, g_known.facts);
}

}  // namespace

bool CountsAsBad(const Text& line) {
    return line.find("DUPE", 1) == Text::npos && line.find("UBN", 1) == Text::npos;
}

void ForgetCount() { g_known = Known(); }

static Text OneLine(const Text& t) {
    if (t.find_first_of("\r\n") == Text::npos) return t;
    Text out = t;
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

Text MakeLine(const LineFields& f, const char* reason) {
    Text line = "QSO:  ";
    line += Format("%d", f.freqKHz);
    for (const Text* piece : {&f.mode, &f.time, &f.ownCall, &f.rstSent, &f.nrSent, &f.call, &f.rstRcvd}) {
        line += "  ";
        line += OneLine(*piece);
    }
    line += "  ";
    line += OneLine(f.nrRcvd);
    line += reason;
    return line;
}

void Create(const Text& path) {
    TextFileWriter out(path, TextFileWriter::Mode::Replace);
    out.WriteLine(kHeader);
    if (out.Close()) Wrote(path, CountsAsBad(kHeader) ? 1 : 0);
    else ForgetCount();
}

void Append(const Text& path, const Text& line) {
    int before = 0;
    const bool known = KeptCount(path, before);
    TextFileWriter out(path, TextFileWriter::Mode::Append);
    out.WriteLine(line);
    // The line is one line (MakeLine), so the file holds one more to count.
    if (out.Close() && known) Wrote(path, before + (CountsAsBad(line) ? 1 : 0));
    else ForgetCount();
}

void RewriteWithout(const Text& path, const char* call, const DateTime& time) {
    // The key of the removed QSO: its call as its lines hold it, and its time
    // of day. A call of blanks only, or a time without a time of day (null),
    // would be found in every line: such a key names no line.
    const Text callKey = OneLine(FromHost(call));
    const Text when = time.Format("%H%M");
    const bool namesLines = call && callKey.find_first_not_of(' ') != Text::npos && !when.empty();
    const Text timeKey = " " + when + " ";
    TextList lines;
    if (!ReadTextLines(path, lines)) {
        // A file that is there but cannot be read is left as it is.
        FileFacts facts;
        if (!Files().Facts(path, facts) || facts.exists) return;
    }
    TextList kept;
    for (size_t i = 1; i < lines.size(); ++i) {
        const Text& line = lines[i];
        if (namesLines && Contains(line, callKey) && Contains(line, timeKey)) continue;
        kept.push_back(line);
    }
    TextFileWriter out(path, TextFileWriter::Mode::Replace);
    out.WriteLine(kHeader);
    int count = CountsAsBad(kHeader) ? 1 : 0;
    for (const Text& line : kept) {
        out.WriteLine(line);
        count += CountsAsBad(line) ? 1 : 0;  // a line read is read back the same
    }
    if (out.Close()) Wrote(path, count);
    else ForgetCount();
}

int CountBad(const Text& path) {
    int count = 0;
    if (KeptCount(path, count)) return count;
    FileFacts before;
    const bool factsKnown = FactsNow(path, before);
    TextList lines;
    if (ReadTextLines(path, lines))
        for (const Text& line : lines) count += CountsAsBad(line) ? 1 : 0;
    g_known.path = path;
    g_known.facts = before;
    g_known.count = count;
    g_known.valid = factsKnown && file_io::ClockNow() - before.modified > kSettleSeconds * file_io::kClockSecond;
    return count;
}

}  // namespace BadQsoFile
