// Fuzz target: the Cabrillo log reader on any bytes. Checked besides the
// sanitizers: every problem names a line of the text, every QSO read has a
// valid time and the line it came from.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/cabrillo_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Text content(reinterpret_cast<const char*>(data), size);
    HostLog log;
    std::vector<LogProblem> problems;
    const bool read = ReadCabrilloLog(content, log, problems);
    if (!read && problems.empty()) fuzzsupport::Broken("a text refused without a reason");
    const int lines = 1 + static_cast<int>(size);  // at most one line per byte, and one more
    for (const LogProblem& p : problems)
        if (p.line < 1 || p.line > lines) fuzzsupport::Broken("a problem on a line that does not exist");
    for (const HostQso& q : log.qsos) {
        if (!q.time.IsValid()) fuzzsupport::Broken("a QSO read without a valid time");
        if (q.sourceLine < 1 || q.sourceLine > lines) fuzzsupport::Broken("a QSO from a line that does not exist");
    }
    return 0;
}
