// Fuzz target: the test host's replay-log reader on any bytes. Checked
// besides the sanitizers: every problem names a line of the text and every
// QSO read has a valid time.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "testhost/simple_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Text content(reinterpret_cast<const char*>(data), size);
    HostLog log;
    std::vector<LogProblem> problems;
    ReadSimpleLog(content, log, problems);
    const int lines = 1 + static_cast<int>(size);
    for (const LogProblem& p : problems)
        if (p.line < 1 || p.line > lines) fuzzsupport::Broken("a problem on a line that does not exist");
    for (const HostQso& q : log.qsos)
        if (!q.time.IsValid()) fuzzsupport::Broken("a QSO read without a valid time");
    return 0;
}
