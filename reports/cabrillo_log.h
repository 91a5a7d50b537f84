// The Cabrillo 3.0 export: the header kept between runs, the QSO lines and
// the file.
//
// An output run: ResetStats0 with its export argument calls EditHeader,
// which reads the stored header from the settings file, lets the operator
// edit it (through the engine hooks, so the Windows dialog or a test's fake)
// and stores it again; the summary of that run then calls
// WriteOutputFromLog, which turns the log into QSO lines, writes the file
// and shows the operator the outcome.
//
// The header (cabrillo_header.h) is one CabrilloHeader, the soapbox in
// display form: the editor gets a copy, and on OK the log takes the copy
// back, stores it (soapbox in stored form) and writes the file from it
// (soapbox in file form), each step through the one table of the header's
// fields, kCabrilloFields.
#pragma once

#include "platform/date_time.h"
#include "platform/text.h"
#include "reports/cabrillo_header.h"

class CCabrilloLog {
public:
    // Runs the header editor for an output run; 1 on OK, 0 on cancel (which
    // also ends the output mode).
    int EditHeader(const Text& stationCall);
    // Formats one QSO line and appends it to m_qsoLines. The calls and
    // numbers go in as single words: blanks, line breaks and other control
    // characters at either end go, and each run of them inside becomes one
    // "_".
    void AddQsoLine(const Text& call, int freqKHz, const Text& modeCode, const DateTime& time, const Text& nrSent,
                    const Text& nrRcvd);
    // Writes the file from the header and m_qsoLines; returns the message for
    // the operator: "File produced: <name>", or why the file was not produced.
    Text WriteLog();
    // The end of an output run's summary: the QSO lines rebuilt from the log
    // (so a repeated summary writes every QSO once), the file, the message box.
    void WriteOutputFromLog();

    // The file base of a call, always a plain file in the working folder:
    // "/" and "\" become "_", surrounding white space goes, control
    // characters and : * ? < > | " become "_", the base is cut to
    // kMaxFileBase bytes, "KLUB" stands in when nothing is left, and a name
    // that Windows keeps for a device (CON, PRN, AUX, NUL, COM0-9, LPT0-9,
    // CONIN$, CONOUT$, CLOCK$, with or without an extension) gets a "_" in
    // front.
    static Text FileBaseFor(const Text& call);
    static constexpr size_t kMaxFileBase = 64;
    // A header value as one line: every run of CR and LF becomes one blank,
    // and breaks at either end disappear.
    static Text OneLine(const Text& value);

    // The header of the last EditHeader: as read from the settings (and the
    // fixed values) before the editor, as the operator confirmed it after
    // OK. `callsign` is the station's call, also the sent call of the QSO
    // lines. The overlay category is written to the settings but never read
    // back: it stays from the last confirmed header.
    CabrilloHeader m_header;
    // The file's name without ".cbr", from the call the host passed.
    Text m_fileBase;
    TextList m_qsoLines;

private:
    Text FileContent(long long claimedScore, const Text& hostVersion) const;
};

extern CCabrilloLog g_cabrilloLog;
