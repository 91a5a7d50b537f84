// The functions Stats.dll exports, with the host's argument lists.
//
// Every function is exported twice: under the host's decorated name and
// under its plain name (resources/Stats.def gives names and ordinals). All are
// cdecl, of the types in export_signatures.h. Positions the plug-in does not read are named `unusedN` after their
// position. None of them lets an exception reach the host.
#pragma once

#include "plugin/export_signatures.h"

// Both this typedef and ExportSignature::HostTime name HostDateTime, so the prototypes below and
// the signature types are the same types, which the static_asserts in exports.cpp require.
typedef HostDateTime HostTime;  // the host's date-time object, read by pointer

extern "C" {

// Answers 0 whatever hostText holds, and switches the report output to HTML.
unsigned long STATS_CDECL setVersion(const char* hostText);
// Always 1: the plug-in has one set.
int STATS_CDECL GetNumberOfSets();
// Index 0 gives the set's name; any other index gives an empty name.
const char* STATS_CDECL GetSetName(int index);
// Shows the setup message; an exception is swallowed and nothing is returned.
void STATS_CDECL SetupSet0();
// Only exchange is read; the answer is the engine's IsValidExchange result.
int STATS_CDECL IsValidExchg0(const char* exchange, const char* unused2, const char* unused3,
                              const char* unused4, int unused5, int unused6, int unused7);

// Answers 1 both on success and after a caught exception. A nonzero cabrilloExport opens the
// Cabrillo header editor before the windows start, and contestStart and contestEnd are read
// through the host's pointers.
int STATS_CDECL ResetStats0(const char* hostFolder, int cabrilloExport, const char* ownCall,
                            HostTime* contestStart, HostTime* contestEnd, const char* unused6,
                            const char* unused7, const char* unused8, const char* unused9,
                            const char* unused10, const char* unused11, const char* unused12,
                            const char* unused13, const char* unused14, const char* ownCountry, int unused16,
                            int unused17, int unused18, double unused19, double unused20,
                            const char* unused21, const char* ownContinent, const char* unused23);

// frequencyHz is the second of the two unsigned positions (8), not the first (7). The answer is
// AddQso's, or 0 when an exception was caught.
int STATS_CDECL AddData0(const char* ownCall, const char* call, HostTime* qsoTime, HostTime* unused4,
                         HostTime* unused5, HostTime* unused6, unsigned unused7, unsigned frequencyHz,
                         const char* mode, const char* rstSent, const char* rstRcvd, const char* nrSent,
                         const char* nrRcvd, const char* unused14, const char* unused15,
                         const char* unused16, const char* unused17, const char* unused18,
                         const char* unused19, const char* unused20, const char* unused21,
                         const char* areaText, const char* country, int unused24, int unused25,
                         int unused26, double unused27, double unused28, const char* unused29,
                         const char* continent, const char* unused31, const char* band,
                         const char* unused33);

// Takes the same 33 positions as AddData0 but reads only call, qsoTime, mode and band; the answer
// is RemoveQso's, or 1 on an exception.
int STATS_CDECL RemoveData0(const char* unused1, const char* call, HostTime* qsoTime, HostTime* unused4,
                            HostTime* unused5, HostTime* unused6, unsigned unused7, unsigned unused8,
                            const char* mode, const char* unused10, const char* unused11,
                            const char* unused12, const char* unused13, const char* unused14,
                            const char* unused15, const char* unused16, const char* unused17,
                            const char* unused18, const char* unused19, const char* unused20,
                            const char* unused21, const char* unused22, const char* unused23,
                            int unused24, int unused25, int unused26, double unused27, double unused28,
                            const char* unused29, const char* unused30, const char* unused31,
                            const char* band, const char* unused33);

// compareBand at position 26 follows band at 25; both go to the engine with call, mode, areaText,
// country and continent. The answer is 1 on an exception.
int STATS_CDECL CheckCall0(const char* call, unsigned unused2, unsigned unused3, const char* mode,
                           const char* unused5, const char* unused6, const char* unused7,
                           const char* unused8, const char* unused9, const char* unused10,
                           const char* unused11, const char* unused12, const char* areaText,
                           const char* country, int unused15, int unused16, int unused17,
                           double unused18, double unused19, const char* unused20,
                           const char* continent, const char* unused22, const char* unused23,
                           const char* unused24, const char* band, const char* compareBand,
                           char* unused27, char* unused28);

// result is passed on to the engine's GetResult; the returned text is the engine's, or the file's
// kNoResult on an exception.
const char* STATS_CDECL GetResult0(int* result);

}  // extern "C"
