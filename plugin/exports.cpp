/*
 * Defines the library's exported entry points. Each export takes the host's long argument list and
 * copies the few positions it reads into an argument struct (ResetArgs, QsoArgs, CheckArgs), or
 * passes them straight on to the engine. Guarded wraps the exports that do real work, so an
 * exception ends in a fixed fallback return instead of crossing into the host. ResetStats0 starts
 * a run: it begins the log, may open the Cabrillo header editor, starts the windows through the
 * installed front end and creates the bad-QSO file, in that order. The static_asserts at the end
 * tie each definition to its type in ExportSignature.
 */
#include "plugin/exports.h"

#include <type_traits>

#include "engine/engine.h"
#include "engine/front_end.h"
#include "plugin/app.h"
#include "reports/cabrillo_log.h"
#include "reports/summary.h"

namespace {
const char* const kSetName = "SARTG-WW-RTTY (C)";
const char* const kEmpty = "";
const char* const kNoResult = "";

// Runs `body`; an exception (out of memory, above all) must not reach the
// host, which gets `fallback` instead.
template <typename R, typename F>
R Guarded(R fallback, F body) {
    // R is deduced from the fallback, so body() must return something convertible to it. For
    // GetResult0 that is const char*, and for SetupSet0 it is an int that nobody reads; catch
    // (...) takes every exception type, std::bad_alloc included.
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}
}  // namespace

extern "C" {

// The host's text is not read; the call only switches output to HTML and answers 0.
unsigned long STATS_CDECL setVersion(const char*) {
    SetHtmlOutput();
    return 0;
}

// A single set, matching GetSetName, which has a non-empty name only at index 0.
int STATS_CDECL GetNumberOfSets() { return 1; }

// Any index other than 0, negatives included, gets kEmpty rather than a null pointer.
const char* STATS_CDECL GetSetName(int index) { return index == 0 ? kSetName : kEmpty; }

void STATS_CDECL SetupSet0() {
    // SetupSet0 returns nothing, so the lambda returns a dummy 0 only to give Guarded a result
    // type; an exception from the message box is dropped.
    Guarded(0, [] {
        ShowSetupMessage();
        return 0;
    });
}

// Only the exchange text is passed on; the other six positions are ignored, and the answer is
// IsValidExchange's.
int STATS_CDECL IsValidExchg0(const char* exchange, const char*, const char*, const char*, int, int, int) {
    return IsValidExchange(exchange);
}

int STATS_CDECL ResetStats0(const char* hostFolder, int cabrilloExport, const char* ownCall,
                            HostTime* contestStart, HostTime* contestEnd, const char*, const char*,
                            const char*, const char*, const char*, const char*, const char*, const char*,
                            const char*, const char* ownCountry, int, int, int, double, double, const char*,
                            const char* ownContinent, const char*) {
    // On an exception the host gets 1, the same answer as a completed reset.
    return Guarded(1, [&] {
        // Seven of the host's 23 positions are read (1 to 5, 15 and 22); the two HostTime pointers
        // go into ResetArgs as pointers.
        ResetArgs a;
        a.hostFolder = hostFolder;
        a.cabrilloExport = cabrilloExport;
        a.ownCall = ownCall;
        a.contestStart = contestStart;
        a.contestEnd = contestEnd;
        a.ownCountry = ownCountry;
        a.ownContinent = ownContinent;
        // The engine's reset, the header editor of an export run (which may
        // end the export), the window start, and last a fresh bad-QSO file.
        BeginLog(a);
        if (cabrilloExport) g_cabrilloLog.EditHeader(FromHost(ownCall));
        // TheFrontEnd() is whatever DllMain installed; on Windows StartWindows goes on to
        // WindowStartAtReset.
        TheFrontEnd().StartWindows();
        CreateBadQsoFile(a);
        return 1;
    });
}

int STATS_CDECL AddData0(const char* ownCall, const char* call, HostTime* qsoTime, HostTime*, HostTime*,
                         HostTime*, unsigned, unsigned frequencyHz, const char* mode, const char* rstSent,
                         const char* rstRcvd, const char* nrSent, const char* nrRcvd, const char*,
                         const char*, const char*, const char*, const char*, const char*, const char*,
                         const char*, const char* areaText, const char* country, int, int, int, double,
                         double, const char*, const char* continent, const char*, const char* band,
                         const char*) {
    // AddQso's answer goes back to the host; only an escaping exception turns it into 0.
    return Guarded(0, [&] {
        // Thirteen of the 33 positions are read: 1 to 3, the frequency at 8, 9 to 13, 22, 23, 30
        // and 32.
        QsoArgs a;
        a.ownCall = ownCall;
        a.call = call;
        a.qsoTime = qsoTime;
        a.frequencyHz = frequencyHz;
        a.mode = mode;
        a.rstSent = rstSent;
        a.rstRcvd = rstRcvd;
        a.nrSent = nrSent;
        a.nrRcvd = nrRcvd;
        a.areaText = areaText;
        a.country = country;
        a.continent = continent;
        a.band = band;
        return AddQso(a);
    });
}

int STATS_CDECL RemoveData0(const char*, const char* call, HostTime* qsoTime, HostTime*, HostTime*, HostTime*,
                            unsigned, unsigned, const char* mode, const char*, const char*, const char*,
                            const char*, const char*, const char*, const char*, const char*, const char*,
                            const char*, const char*, const char*, const char*, const char*, int, int, int,
                            double, double, const char*, const char*, const char*, const char* band,
                            const char*) {
    // A QSO to remove is named by call, time, mode and band alone (positions 2, 3, 9 and 32); the
    // answer on an exception is 1.
    return Guarded(1, [&] { return RemoveQso(call, qsoTime, mode, band); });
}

int STATS_CDECL CheckCall0(const char* call, unsigned, unsigned, const char* mode, const char*, const char*,
                           const char*, const char*, const char*, const char*, const char*, const char*,
                           const char* areaText, const char* country, int, int, int, double, double,
                           const char*, const char* continent, const char*, const char*, const char*,
                           const char* band, const char* compareBand, char*, char*) {
    // Seven of the 28 positions are read: 1, 4, 13, 14, 21, 25 and 26.
    return Guarded(1, [&] {
        CheckArgs a;
        a.call = call;
        a.mode = mode;
        a.areaText = areaText;
        a.country = country;
        a.continent = continent;
        a.band = band;
        a.compareBand = compareBand;
        return CheckCall(a);
    });
}

const char* STATS_CDECL GetResult0(int* result) {
    // result is handed on to GetResult unchanged; an exception gives kNoResult instead of the
    // engine's text.
    return Guarded(kNoResult, [&] { return GetResult(result); });
}

}  // extern "C"

// Every export is of the type the host calls it with.
static_assert(std::is_same_v<decltype(setVersion), ExportSignature::SetVersion>);
// A different return type, or any argument type or count that differs, fails the build here rather
// than at run time.
static_assert(std::is_same_v<decltype(GetNumberOfSets), ExportSignature::GetNumberOfSets>);
static_assert(std::is_same_v<decltype(GetSetName), ExportSignature::GetSetName>);
static_assert(std::is_same_v<decltype(SetupSet0), ExportSignature::SetupSet>);
static_assert(std::is_same_v<decltype(IsValidExchg0), ExportSignature::IsValidExchg>);
static_assert(std::is_same_v<decltype(ResetStats0), ExportSignature::ResetStats>);
// AddData0 and RemoveData0 must both match the one Qso type, so their 33-position lists stay
// identical.
static_assert(std::is_same_v<decltype(AddData0), ExportSignature::Qso>);
static_assert(std::is_same_v<decltype(RemoveData0), ExportSignature::Qso>);
static_assert(std::is_same_v<decltype(CheckCall0), ExportSignature::CheckCall>);
static_assert(std::is_same_v<decltype(GetResult0), ExportSignature::GetResult>);
