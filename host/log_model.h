// A contest log as the host program holds it before handing it to the plug-in:
// the station, the contest period and the QSOs with what the host derived for
// each worked station (DXCC entity key, continent, area text).
#pragma once

#include <utility>
#include <vector>

#include "platform/date_time.h"
#include "platform/text.h"

struct HostQso {
    int sourceLine = 0;      // line of the log file the QSO came from (0 = none)
    Text call;               // worked station
    Text band;               // "20m", ... as the host names bands
    Text mode;               // "RTTY", ...
    unsigned frequencyHz = 0;
    DateTime time;           // date and time of the QSO
    Text rstSent, nrSent;    // sent report and serial number
    Text rstRcvd, nrRcvd;    // received report and serial number
    Text country;            // entity key of the worked station ("DL", "UA9", "FT/z")
    Text continent;          // continent code ("EU", "NA", ...)
    Text areaText;           // text the call-area digit is taken from
};

struct HostLog {
    Text ownCall;
    Text ownCountry;
    Text ownContinent;
    DateTime contestStart = DateTime::Null();
    DateTime contestEnd = DateTime::Null();
    std::vector<HostQso> qsos;
    // Descriptive header lines of the log file as (tag, value), in file order:
    // for a Cabrillo log CONTEST, CATEGORY-*, NAME, CLUB, OPERATORS, LOCATION
    // and CREATED-BY (not the address or e-mail). Bytes as in the file.
    std::vector<std::pair<Text, Text>> header;
};

// The plug-in reads each text it is handed up to its first NUL byte, so no
// text of a HostLog holds one: the log readers report and skip every line
// (an ADIF record) with a NUL byte, and the plug-in sees every field whole.
constexpr const char* kNulByteProblem = "a NUL byte -- skipped";
inline bool HasNulByte(const Text& text) { return text.find('\0') != Text::npos; }

// A line of an input file that could not be read, with the reason.
struct LogProblem {
    int line = 0;
    Text message;
};
