#include "reports/cabrillo_log.h"

#include "engine/contest_state.h"
#include "engine/settings.h"
#include "platform/text_file.h"
#include "reports/cabrillo_front_end.h"

namespace {

const char* const kQsoLineFormat = "QSO: %5i %2s %s %-13s 599 %-5s  %-12s  599 %s\r\n";

Text Tag(const char* tag, const Text& value) { return Text(tag) + ": " + value + "\r\n"; }

}  // namespace

namespace {

// Names that Windows gives to devices, whatever extension follows them.
bool IsDeviceName(const Text& base) {
    // The part before the first dot, without trailing blanks and dots.
    Text stem = base.substr(0, base.find('.'));
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.pop_back();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"})
        if (EqualsNoCase(stem, device)) return true;
    if (stem.size() == 4 && (EqualsNoCase(stem.substr(0, 3), "COM") || EqualsNoCase(stem.substr(0, 3), "LPT"))) {
        const unsigned char last = static_cast<unsigned char>(stem[3]);
        // A digit, or the superscripts 1, 2 and 3 of the Windows code pages.
        return (last >= '0' && last <= '9') || last == 0xB9 || last == 0xB2 || last == 0xB3;
    }
    return false;
}

// A field of a QSO line as one word: no blank or control character inside,
// so that a reader splitting the line on blanks finds every field where it
// belongs and a line break cannot start a line of its own.
Text QsoField(const Text& value) {
    Text out;
    out.reserve(value.size());
    bool gap = false;  // blanks or control characters since the last character kept
    for (char c : value) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7F) {
            gap = true;
            continue;
        }
        if (gap && !out.empty()) out += '_';  // none at either end
        gap = false;
        out += c;
    }
    return out;
}

}  // namespace

Text CCabrilloLog::FileBaseFor(const Text& call) {
    Text base = Trim(ReplaceAll(ReplaceAll(call, "/", "_"), "\\", "_"));
    // Characters that Windows does not allow in a file name, or that would
    // name a stream or a pattern, become "_" too.
    for (char& c : base) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < ' ' || Text(":*?<>|\"").find(c) != Text::npos) c = '_';
    }
    if (base.size() > kMaxFileBase) base.resize(kMaxFileBase);
    if (base.empty()) return "KLUB";
    if (IsDeviceName(base)) base.insert(0, "_");
    return base;
}

Text CCabrilloLog::OneLine(const Text& value) {
    Text out;
    bool pendingBreak = false;
    for (char c : value) {
        if (c == '\r' || c == '\n') {
            pendingBreak = true;
            continue;
        }
        if (pendingBreak && !out.empty()) out += ' ';
        pendingBreak = false;
        out += c;
    }
    return out;
}

namespace {

// The header the editor opens with: the station's call, the stored values,
// the fixed values and the overlay category as last confirmed.
CabrilloHeader HeaderFromSettings(const Text& stationCall, const CabrilloHeader& last) {
    CabrilloHeader h;
    for (const CabrilloField& f : kCabrilloFields) {
        Text& value = h.*f.member;
        switch (f.start) {
        case CabrilloField::Start::Call: value = stationCall; break;
        // Read in full: a long soapbox in stored form is the usual victim of a cut.
        case CabrilloField::Start::Stored: value = ReadSettingText(*f.setting); break;
        case CabrilloField::Start::StoredOrCall: value = ReadSettingText(*f.setting, stationCall); break;
        case CabrilloField::Start::Fixed: value = f.fixedValue; break;
        case CabrilloField::Start::LastConfirmed: value = last.*f.member; break;
        }
        if (f.soapBox) value = ToDisplay(SoapBoxStored{value}).text;
    }
    return h;
}

// The edited header as the log keeps it: every field taken back but the
// claimed score, which the summary supplies. The soapbox keeps its line
// breaks; every other value is a one-line settings value and a one-line
// tag, so a break typed into it becomes a blank.
CabrilloHeader TakenBack(const CabrilloHeader& edited, const CabrilloHeader& before) {
    CabrilloHeader h = edited;
    for (const CabrilloField& f : kCabrilloFields) {
        Text& value = h.*f.member;
        if (!f.takenBack) value = before.*f.member;
        else if (!f.soapBox) value = CCabrilloLog::OneLine(value);
    }
    return h;
}

void StoreHeader(const CabrilloHeader& h) {
    for (const CabrilloField& f : kCabrilloFields)
        if (f.takenBack && f.setting)
            WriteSettingText(*f.setting, f.soapBox ? ToStored(SoapBoxDisplay{h.*f.member}).text : h.*f.member);
}

// The line of a header value in the file: its tag and its value, the
// soapbox in file form (a line of its own for each of its lines).
Text TagLine(const CabrilloHeader& h, Text CabrilloHeader::*member) {
    const CabrilloField& f = CabrilloFieldOf(member);
    const Text& value = h.*member;
    return Tag(f.tag, f.soapBox ? ToFile(ToStored(SoapBoxDisplay{value})).text : value);
}

}  // namespace

int CCabrilloLog::EditHeader(const Text& stationCall) {
    // The header and its settings belong to the host's thread: no lock.
    m_fileBase = FileBaseFor(stationCall);
    m_header = HeaderFromSettings(stationCall, m_header);
    CabrilloHeader edited = m_header;
    if (!TheCabrilloFrontEnd().EditCabrilloHeader(edited)) {
        StateLock lock;
        g_cabrilloExport = 0;
        return 0;
    }
    m_header = TakenBack(edited, m_header);
    StoreHeader(m_header);
    m_qsoLines.clear();
    return 1;
}

void CCabrilloLog::AddQsoLine(const Text& call, int freqKHz, const Text& modeCode, const DateTime& time,
                              const Text& nrSent, const Text& nrRcvd) {
    const Text when = time.Format("%Y-%m-%d %H%M");
    m_qsoLines.push_back(Format(kQsoLineFormat, freqKHz, modeCode.c_str(), when.c_str(),
                                QsoField(m_header.callsign).c_str(), QsoField(nrSent).c_str(), QsoField(call).c_str(),
                                QsoField(nrRcvd).c_str()));
}

Text CCabrilloLog::FileContent(long long claimedScore, const Text& hostVersion) const {
    const CabrilloHeader& h = m_header;
    Text out = "START-OF-LOG: 3.0\r\n";
    out += "CONTEST: SARTG-WW-RTTY\r\n";
    out += TagLine(h, &CabrilloHeader::callsign);
    out += TagLine(h, &CabrilloHeader::categoryOperator);
    if (h.categoryOperator != "MULTI-OP") {
        out += TagLine(h, &CabrilloHeader::categoryBand);
        if (h.categoryBand == "ALL") out += TagLine(h, &CabrilloHeader::categoryPower);
    } else {
        out += TagLine(h, &CabrilloHeader::categoryTransmitter);
    }
    out += Tag("CLAIMED-SCORE", Format("%lld", claimedScore));
    out += TagLine(h, &CabrilloHeader::club);
    out += Tag("CREATED-BY", OneLine("Vokt " + hostVersion));  // read from a file: a lone CR may be in it
    for (Text CabrilloHeader::*member : {&CabrilloHeader::name, &CabrilloHeader::address, &CabrilloHeader::addressCity,
                                         &CabrilloHeader::addressPostalCode, &CabrilloHeader::addressCountry,
                                         &CabrilloHeader::operators, &CabrilloHeader::email, &CabrilloHeader::soapBox})
        out += TagLine(h, member);
    for (const Text& line : m_qsoLines) out += line;
    out += "END-OF-LOG:\r\n";
    return out;
}

Text CCabrilloLog::WriteLog() {
    long long claimedScore;
    Text hostVersion;
    {
        StateLock lock;
        claimedScore = g_claimedScore;
        hostVersion = g_hostVersion;
    }
    const Text fileName = m_fileBase + ".cbr";
    const Text content = FileContent(claimedScore, hostVersion);
    // Written beside the final name and put in its place whole: a failed
    // export never leaves part of a log under that name.
    TextFileWriter file(fileName, TextFileWriter::Mode::Replace);
    file.Write(content);
    if (file.Close()) return "File produced: " + fileName;
    if (file.FailedStep() == TextFileWriter::Step::Write)
        return "File not produced: " + fileName + "\nThe file could not be written in full: " + file.ErrorText();
    return "File not produced: " + fileName + "\nThe file cannot be created: " + file.ErrorText();
}

void CCabrilloLog::WriteOutputFromLog() {
    {
        StateLock lock;
        m_qsoLines.clear();
        for (const CInfo& e : g_log)
            AddQsoLine(e.m_call, e.m_freqKHz, e.m_mode == "RTTY" ? "RY" : "??", e.m_time, e.m_nrSent, e.m_nrRcvd);
    }
    TheCabrilloFrontEnd().ShowOutputMessage(WriteLog());
}

CCabrilloLog g_cabrilloLog;
