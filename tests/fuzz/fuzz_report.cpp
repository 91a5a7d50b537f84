// Fuzz target: the report of any replay log (the reader gives the fuzzer
// control over every field: calls, bands, modes, entities, areas, times), with
// the plug-in's answers taken from the input's hash. Checked besides the
// sanitizers: the page is valid UTF-8, its charts are closed, and the hourly
// bins and the lists account for every counted QSO.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/contest_report.h"
#include "testhost/simple_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Text content(reinterpret_cast<const char*>(data), size);
    HostLog log;
    std::vector<LogProblem> problems;
    ReadSimpleLog(content, log, problems);

    ReportInput in;
    in.log = &log;
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    for (size_t i = 0; i < log.qsos.size(); ++i) in.stored.push_back(((hash >> (i % 29)) & 7u) != 0);
    in.givenStart = log.contestStart;
    in.logName = content.substr(0, 16);
    in.station = {{"Name", content.substr(0, 40)}};
    const ContestReport r = BuildReport(in);
    const Text page = RenderReportHtml(r);

    if (CleanUtf8(page) != page) fuzzsupport::Broken("the page is not valid UTF-8");
    size_t open = 0, close = 0;
    for (size_t at = page.find("<svg "); at != Text::npos; at = page.find("<svg ", at + 1)) ++open;
    for (size_t at = page.find("</svg>"); at != Text::npos; at = page.find("</svg>", at + 1)) ++close;
    if (open != close) fuzzsupport::Broken("an SVG chart not closed");
    int binned = 0;
    for (const auto& hour : r.hourQsos)
        for (int c : hour) binned += c;
    if (binned + r.outsideWeekend + r.untimed != r.totalQsos)
        fuzzsupport::Broken("the hourly bins do not account for every counted QSO");
    if (r.refusedQsos.size() != static_cast<size_t>(r.refused)) fuzzsupport::Broken("refused QSOs not all listed");
    return 0;
}
