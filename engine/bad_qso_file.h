// The bad-QSO file: every refused QSO and every dupe of the running log, one
// line each, after the header line. It lies in the current directory and is
// never held open between calls; a file that cannot be opened is skipped
// silently (the QSOs themselves are judged and stored all the same).
#pragma once

#include "platform/date_time.h"
#include "platform/text.h"

namespace BadQsoFile {

extern const char* const kHeader;           // "SARTG-WW-RTTY Contest UBN file"
extern const char* const kWrongBand;        // the four reasons, each with
extern const char* const kWrongMode;        // three leading blanks
extern const char* const kNoRxNumber;
extern const char* const kDupe;

// "BadQSO_StatsSARTGWWRTTY_<dd_mm_yyyy>.txt" for the contest end.
Text NameFor(const DateTime& contestEnd);

struct LineFields {
    int freqKHz = 0;
    Text mode, time, ownCall, rstSent, nrSent, call, rstRcvd, nrRcvd;
};
// One line (without line end). Line breaks inside the texts become blanks,
// so one QSO always stays one line.
Text MakeLine(const LineFields& fields, const char* reason);

// Makes the file hold only its header line. The old file stays whole until
// the new one takes its place.
void Create(const Text& path);
// Appends one line (creating the file when missing); a line that cannot be
// written whole is taken out again.
void Append(const Text& path, const Text& line);
// Rewrites the file without the lines holding both `call` (its line breaks
// as blanks, as the lines hold it) and the time key " HHMM " of `time`; the
// first line is always replaced by the header. A null call, a call of blanks
// only or a null time drops no line. A file that exists but cannot be read is
// left alone; a missing one is created with the header. The new file takes
// the old one's place in one step, so a failure leaves the old one whole.
void RewriteWithout(const Text& path, const char* call, const DateTime& time);
// A line of the file counts as a bad QSO unless "DUPE" or "UBN" stands in
// it after its first character.
bool CountsAsBad(const Text& line);
// The bad QSOs counted in the file; 0 when it cannot be read.
//
// The count is kept with the file: Create, Append and RewriteWithout know
// what they leave and note the file's size and time afterwards, and the
// file is read again only when its size or time differ from what was noted
// (another program changed it, or it went). What was read of a file another
// program wrote counts as known once the file's time lies a few seconds back
// (a second write within the grain of the time could leave the same time).
// A write of the same size by another program within that grain of the
// engine's own write is not seen.
int CountBad(const Text& path);
// Forgets the kept count (the next CountBad reads the file).
void ForgetCount();

}  // namespace BadQsoFile
