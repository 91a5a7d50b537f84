// What the benchmarks of the windows build share.
#pragma once

#include <windows.h>

#include <cstdlib>

#include "platform/text.h"

namespace bench {

// The Stats.dll to measure: the one beside this program, or the one the
// environment variable STATS_DLL names.
inline Text StatsDllPath() {
    if (const char* env = std::getenv("STATS_DLL"); env && *env) return env;
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const Text program = self;
    const size_t slash = program.find_last_of("\\/");
    return (slash == Text::npos ? Text() : program.substr(0, slash + 1)) + "Stats.dll";
}

}  // namespace bench
