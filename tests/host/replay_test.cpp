// The test host's replay: what it prints for each QSO, and that its dupes are
// the plug-in's (the summary's Dupe count, the DUPE lines of the bad-QSO file).
#include "testhost/replay.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/scratch_dir.h"
#include "testhost/simple_log.h"

namespace {

size_t CountOf(const Text& text, const Text& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != Text::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Replay, SaysStoredDupeOrRefusedForEachQso) {
    testsupport::ScratchDir scratch;
    const char* const text =
        "STATION SM5XYZ SM EU\n"
        "PERIOD 2017-08-19 0000 2017-08-20 0000\n"
        "QSO 2017-08-19 1200 14085000 20m RTTY DL1ABC 599 001 599 017 DL EU -\n"   // 3
        "QSO 2017-08-19 1201 14085000 20m RTTY DL1ABC 599 002 599 018 DL EU -\n"   // 4: dupe
        "QSO 2017-08-19 1202 7040000 40m RTTY DL1ABC 599 003 599 019 DL EU -\n"    // 5: other band
        "QSO 2017-08-19 1203 10140000 30m RTTY DL1ABC 599 004 599 020 DL EU -\n"   // 6: refused
        "QSO 2017-08-19 1204 14085000 20m RTTY dl1abc 599 005 599 021 DL EU -\n"   // 7: another call to the plug-in
        "QSO 2017-08-19 1205 14085000 20m RTTY DL1ABC 599 006 599 022 DL EU -\n";  // 8: dupe again
    HostLog log;
    std::vector<LogProblem> problems;
    ASSERT_TRUE(ReadSimpleLog(text, log, problems));
    ASSERT_TRUE(problems.empty());
    PluginLibrary library;
    Text error;
    ASSERT_TRUE(library.Load("", &error)) << error;

    for (bool each : {false, true}) {
        ReplayOptions options;
        options.eachResult = each;
        options.hostFolder = scratch.path() + "/";
        std::ostringstream out;
        const ReplayCounts counts = Replay(library.Api(), log, options, out);
        EXPECT_EQ(counts.stored, 5);
        EXPECT_EQ(counts.dupes, 2);
        EXPECT_EQ(counts.refused, 1);

        Text expected = each ? "line 3: DL1ABC 20m RTTY stored\n" : "";
        expected += "line 4: DL1ABC 20m RTTY dupe\n";
        if (each) expected += "line 5: DL1ABC 40m RTTY stored\n";
        expected += "line 6: DL1ABC 30m RTTY refused\n";
        if (each) expected += "line 7: dl1abc 20m RTTY stored\n";
        expected += "line 8: DL1ABC 20m RTTY dupe\n5 QSOs stored (2 dupes), 1 refused\n\n";
        const Text printed = out.str();
        EXPECT_EQ(printed.substr(0, expected.size()), expected) << printed;
        EXPECT_NE(printed.find("Dupe\t 2"), Text::npos) << printed;
        EXPECT_EQ(CountOf(testsupport::ReadFile(scratch.path() + "/BadQSO_StatsSARTGWWRTTY_20_08_2017.txt"), "DUPE"),
                  2u);
    }
}

}  // namespace
