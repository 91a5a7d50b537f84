// The types of the functions Stats.dll exports, as the host calls them: one
// list, used by the plug-in (plugin/exports.cpp checks every definition
// against it when it compiles) and by the test host (which calls the loaded
// library through pointers of exactly these types). A changed argument
// type, width or count on either side is a compile error, on every build,
// including the 64-bit test build where a wrong width would otherwise go
// unnoticed at run time.
//
// All are cdecl; the host's date-time object is passed by pointer.
#pragma once

#include "platform/date_time.h"

#if defined(_WIN32)
#define STATS_CDECL __cdecl
#else
#define STATS_CDECL
#endif

namespace ExportSignature {

using HostTime = HostDateTime;

typedef unsigned long STATS_CDECL SetVersion(const char*);
typedef int STATS_CDECL GetNumberOfSets();
// The host's exchange count; the plug-in answers it with GetNumberOfSets.
typedef int STATS_CDECL GetExchgCount(const char*, const char*, const char*);
typedef const char* STATS_CDECL GetSetName(int);
typedef void STATS_CDECL SetupSet();
typedef int STATS_CDECL IsValidExchg(const char*, const char*, const char*, const char*, int, int, int);
typedef int STATS_CDECL ResetStats(const char*, int, const char*, HostTime*, HostTime*, const char*, const char*,
                                   const char*, const char*, const char*, const char*, const char*, const char*,
                                   const char*, const char*, int, int, int, double, double, const char*,
                                   const char*, const char*);
// AddData0 and RemoveData0.
typedef int STATS_CDECL Qso(const char*, const char*, HostTime*, HostTime*, HostTime*, HostTime*, unsigned,
                            unsigned, const char*, const char*, const char*, const char*, const char*, const char*,
                            const char*, const char*, const char*, const char*, const char*, const char*,
                            const char*, const char*, const char*, int, int, int, double, double, const char*,
                            const char*, const char*, const char*, const char*);
typedef int STATS_CDECL CheckCall(const char*, unsigned, unsigned, const char*, const char*, const char*,
                                  const char*, const char*, const char*, const char*, const char*, const char*,
                                  const char*, const char*, int, int, int, double, double, const char*,
                                  const char*, const char*, const char*, const char*, const char*, const char*,
                                  char*, char*);
typedef const char* STATS_CDECL GetResult(int*);

}  // namespace ExportSignature
