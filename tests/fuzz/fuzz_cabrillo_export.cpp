// Fuzz target: the Cabrillo export on its own. The input gives the station's
// call, the header the operator types and a log; the export writes the file.
// Checked besides the sanitizers: the file it names is a plain file in the
// working folder; the file holds whole lines only, starts with
// START-OF-LOG: 3.0 and ends with the only END-OF-LOG: line; every header
// line is a tag line; there is one QSO line per QSO, and a QSO whose fields
// are all there has eleven words on its line.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/contest_state.h"
#include "reports/cabrillo_front_end.h"
#include "fuzz_support.h"
#include "platform/text_file.h"
#include "reports/cabrillo_log.h"

using namespace fuzzsupport;

namespace {

// A header editor driven by the fuzz input. For each header field, a bool decides whether the
// field is replaced by a string of up to 200 bytes. A value from 0 to 7 gives the answer, so the
// editor accepts in seven of eight cases. Messages shown by the export are collected for the
// checks after it.
class Editor : public CabrilloFrontEnd {
public:
    explicit Editor(FuzzedDataProvider& in) : m_in(in) {}
    bool EditCabrilloHeader(CabrilloHeader& h) override {
        for (Text* field : {&h.callsign, &h.club, &h.categoryOperator, &h.categoryBand, &h.categoryPower,
                            &h.categoryTransmitter, &h.categoryOverlay, &h.email, &h.name, &h.operators,
                            &h.soapBox, &h.address, &h.addressCity, &h.addressPostalCode, &h.addressCountry,
                            &h.contest})
            if (m_in.ConsumeBool()) *field = m_in.ConsumeRandomLengthString(200);
        return m_in.ConsumeIntegralInRange<int>(0, 7) != 0;
    }
    void ShowOutputMessage(const Text& text) override { messages.push_back(text); }
    TextList messages;

private:
    FuzzedDataProvider& m_in;
};

// Picks one of four kinds of time: null, invalid with any double, valid with any double, or, for
// three of the six choices, a valid time within two days after day 42966 in one-minute steps (2880
// minutes / 1440 per day).
DateTime SomeTime(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0: return DateTime::Null();
    case 1: return DateTime(in.ConsumeFloatingPoint<double>(), DateTime::Status::Invalid);
    case 2: return DateTime(in.ConsumeFloatingPoint<double>(), DateTime::Status::Valid);
    default: return DateTime(42966.0 + in.ConsumeIntegralInRange<int>(0, 2880) / 1440.0, DateTime::Status::Valid);
    }
}

// True for a nonempty text with no blank, control character or DEL. The cast to unsigned char lets
// bytes above 0x7F count as printable.
bool IsOneWord(const Text& t) {
    if (t.empty()) return false;
    for (char c : t)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    return true;
}

// Counts runs of characters other than ' '. Only the space separates words, so a tab stays inside
// a word: "QSO:  a\tb c" gives 3.
int Words(const Text& line) {
    int words = 0;
    bool inWord = false;
    for (char c : line) {
        const bool blank = c == ' ';
        if (!blank && !inWord) ++words;
        inWord = !blank;
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Entered once per process, so every exported file lands in this scratch folder.
    EnterScratchFolder("fuzz-cabrillo-export");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Cleared on each input, so the file checks below see only this run's files.
    ClearScratchFolder();
    FuzzedDataProvider in(data, size);
    Editor editor(in);
    // The editor refers to this call's input provider, so it is uninstalled again before each
    // return below.
    InstallCabrilloFrontEnd(&editor);
    {
        // Global log and export state are reset under the state lock on each input, so one run
        // does not carry over into the next.
        StateLock lock;
        g_log.Clear();
        g_cabrilloLog = CCabrilloLog();
        g_cabrilloExport = 1;
        g_hostVersion = in.ConsumeRandomLengthString(20);
        g_claimedScore = in.ConsumeIntegral<int64_t>();
    }
    const Text call = in.ConsumeRandomLengthString(100);
    // A declined header ends the run without an export.
    if (!g_cabrilloLog.EditHeader(call)) {
        InstallCabrilloFrontEnd(nullptr);
        return 0;
    }
    const int qsos = in.ConsumeIntegralInRange<int>(0, 20);
    for (int i = 0; i < qsos; ++i) {
        CInfo r;
        r.m_call = in.ConsumeRandomLengthString(40);
        // Frequency in kHz from any 32-bit Hz value: 14080000 gives 14080.
        r.m_freqKHz = static_cast<int>(in.ConsumeIntegral<uint32_t>() / 1000u);
        r.m_mode = in.ConsumeBool() ? "RTTY" : in.ConsumeRandomLengthString(8);
        r.m_band = "20m";
        r.m_time = SomeTime(in);
        r.m_nrSent = in.ConsumeRandomLengthString(10);
        r.m_nrRcvd = in.ConsumeRandomLengthString(10);
        g_log.Append(r);
    }
    g_cabrilloLog.WriteOutputFromLog();

    // Each export must show exactly one message, starting with "File produced: " or "File not
    // produced: ". The latter ends the run without any file checks.
    if (editor.messages.size() != 1) Broken("not one message for one export");
    const Text& message = editor.messages[0];
    if (message.compare(0, 15, "File produced: ") != 0) {
        if (message.compare(0, 19, "File not produced: ") != 0) Broken("a message that says nothing: " + message);
        InstallCabrilloFrontEnd(nullptr);
        return 0;
    }
    // The name after the 15-character prefix must equal the export's file base plus ".cbr", with
    // no path, stream, pattern or control character.
    const Text name = message.substr(15);
    if (name != g_cabrilloLog.m_fileBase + ".cbr") Broken("the message names another file");
    if (name.find_first_of("/\\:*?<>|\"") != Text::npos) Broken("a file name that is no plain name");
    for (char c : name)
        if (static_cast<unsigned char>(c) < ' ') Broken("a control character in the file name");
    if (!std::filesystem::is_regular_file(name)) Broken("announced but not there");
    // No ".tmp" file may remain in the folder once the export is done.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().size() > 4 &&
            entry.path().filename().string().compare(entry.path().filename().string().size() - 4, 4, ".tmp") == 0)
            Broken("a temporary file stayed behind");

    Text content;
    ReadFileBytes(name, content);
    CheckWholeLines(content, "Cabrillo file");
    const TextList lines = LinesOf(content);
    if (lines.size() < 3 || lines.front() != "START-OF-LOG: 3.0" || lines.back() != "END-OF-LOG:")
        Broken("the file does not begin and end as a Cabrillo log");
    size_t q = 0;
    // For the lines between the first and the last, QSO lines must match the g_log entries in
    // order. Every other line must be a tag line, with ": " and no blank before it, and no tag
    // line may follow a QSO line.
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const Text& line = lines[i];
        if (line == "END-OF-LOG:") Broken("END-OF-LOG: before the end");
        if (line.compare(0, 5, "QSO: ") == 0) {
            if (q >= g_log.size()) Broken("more QSO lines than QSOs");
            const CInfo& e = g_log[q++];
            // The eleven-word rule applies only when the time formats to four characters, the
            // trimmed station call is one word, and the call and both numbers are nonblank after
            // Trim.
            if (e.m_time.Format("%H%M").size() == 4 && IsOneWord(Trim(g_cabrilloLog.m_header.callsign)) &&
                !Trim(e.m_call.str()).empty() && !Trim(e.m_nrSent.str()).empty() && !Trim(e.m_nrRcvd.str()).empty()) {
                // Every field there, but a field of control characters only is dropped.
                bool allThere = true;
                for (const Text& t : {e.m_call.str(), e.m_nrSent.str(), e.m_nrRcvd.str()}) {
                    bool any = false;
                    for (char c : t)
                        if (static_cast<unsigned char>(c) > ' ' && c != 0x7F) any = true;
                    allThere = allThere && any;
                }
                if (allThere && Words(line) != 11)
                    Broken("a QSO line of " + std::to_string(Words(line)) + " words: " + line);
            }
            continue;
        }
        const size_t colon = line.find(": ");
        if (q > 0 || colon == Text::npos || line.find_first_of(" ") < colon) Broken("a line that is no tag line: " + line);
    }
    // Each QSO needs its line: fewer QSO lines than QSOs fails here, just as more lines fail
    // inside the loop.
    if (q != g_log.size()) Broken("fewer QSO lines than QSOs");
    InstallCabrilloFrontEnd(nullptr);
    return 0;
}
