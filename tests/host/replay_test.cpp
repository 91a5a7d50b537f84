// The test host's replay: what it prints for each QSO, and that its dupes are
// the plug-in's (the summary's Dupe count, the DUPE lines of the bad-QSO file).
#include "testhost/replay.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/adif_reader.h"
#include "host/cabrillo_reader.h"
#include "support/scratch_dir.h"
#include "testhost/simple_log.h"

namespace {

size_t CountOf(const Text& text, const Text& what) {
    size_t n = 0;
    // The search resumes one byte after each hit, so overlapping occurrences are counted too.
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
    // Both lines parse cleanly, so any difference below comes from the replay, not the reader.
    ASSERT_TRUE(ReadSimpleLog(text, log, problems));
    ASSERT_TRUE(problems.empty());
    PluginLibrary library;
    Text error;
    ASSERT_TRUE(library.Load("", &error)) << error;

    // With eachResult off only dupes and refusals are printed; with it on, every QSO is. Both
    // passes expect the same counts and files.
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
        // The totals line ends with an empty line, and the plug-in's summary follows it.
        expected += "line 8: DL1ABC 20m RTTY dupe\n5 QSOs stored (2 dupes), 1 refused\n\n";
        const Text printed = out.str();
        // Only the prefix is compared, since the summary printed after it is checked by search.
        EXPECT_EQ(printed.substr(0, expected.size()), expected) << printed;
        // The summary's Dupe count, as the plug-in pads it after the tab.
        EXPECT_NE(printed.find("Dupe\t 2"), Text::npos) << printed;
        // The bad-QSO file's name carries the period's end date, 20 August 2017, and it must hold
        // one DUPE line per dupe.
        EXPECT_EQ(CountOf(testsupport::ReadFile(scratch.path() + "/BadQSO_StatsSARTGWWRTTY_20_08_2017.txt"), "DUPE"),
                  2u);
    }
}

// The plug-in reads a text up to its first NUL byte: "A<NUL>B" and
// "A<NUL>C" are one call to it. Every reader skips a line (an ADIF record)
// with a NUL byte, so what is replayed is what the plug-in sees, and the
// replay's dupes are the summary's.
TEST(Replay, ALineWithANulByteIsSkippedByEveryReader) {
    using Reader = bool (*)(const Text&, HostLog&, std::vector<LogProblem>&);
    // A one-byte string, since a literal would end at the NUL.
    const Text nul(1, '\0');
    struct Case {
        const char* what;
        Reader read;
        Text text;
        std::vector<int> problemLines;
    };
    const Case cases[] = {
        {"Cabrillo", &ReadCabrilloLog,
         "START-OF-LOG: 3.0\nCALLSIGN: SM5XYZ\n"
         "QSO: 14085 RY 2017-08-19 1700 SM5XYZ 599 001 A" + nul + "B 599 001\n"
         "QSO: 14085 RY 2017-08-19 1701 SM5XYZ 599 002 A" + nul + "C 599 002\n"
         "QSO: 14085 RY 2017-08-19 1702 SM5XYZ 599 003 DL1ABC 599 003\n"
         "NAME: Ann" + nul + "\nEND-OF-LOG:\n",
         {3, 4, 6}},
        {"ADIF", &ReadAdifLog,
         "<EOH>\n<CALL:3>A" + nul + "B<QSO_DATE:8>20170819<TIME_ON:4>1700<BAND:3>20m<MODE:4>RTTY<EOR>\n"
         "<CALL:6>DL1ABC<QSO_DATE:8>20170819<TIME_ON:4>1702<BAND:3>20m<MODE:4>RTTY<COMMENT:2>x" + nul + "<EOR>\n"
         "<CALL:6>DL1ABC<QSO_DATE:8>20170819<TIME_ON:4>1702<BAND:3>20m<MODE:4>RTTY<EOR>\n",
         {2, 3}},
        {"replay log", &ReadSimpleLog,
         "STATION SM5XYZ SM EU\n"
         "QSO 2017-08-19 1700 14085000 20m RTTY A" + nul + "B 599 001 599 001 DL EU -\n"
         "QSO 2017-08-19 1701 14085000 20m RTTY A" + nul + "C 599 002 599 002 DL EU -\n"
         "QSO 2017-08-19 1702 14085000 20m RTTY DL1ABC 599 003 599 003 DL EU -\n",
         {2, 3}},
    };
    for (const Case& c : cases) {
        HostLog log;
        std::vector<LogProblem> problems;
        // A NUL byte is reported as a problem, not treated as a failure to read.
        ASSERT_TRUE(c.read(c.text, log, problems)) << c.what;
        std::vector<int> lines;
        for (const LogProblem& p : problems) {
            lines.push_back(p.line);
            EXPECT_NE(p.message.find("NUL byte"), Text::npos) << c.what << ": " << p.message;
        }
        EXPECT_EQ(lines, c.problemLines) << c.what;
        ASSERT_EQ(log.qsos.size(), 1u) << c.what;
        EXPECT_EQ(log.qsos[0].call, "DL1ABC") << c.what;
        // The header field with the NUL byte must not reach the log either.
        for (const auto& header : log.header) EXPECT_FALSE(HasNulByte(header.second)) << c.what;
    }

    // The Cabrillo log replayed: one QSO, no dupe, as the summary says.
    testsupport::ScratchDir scratch;
    HostLog log;
    std::vector<LogProblem> problems;
    ASSERT_TRUE(ReadCabrilloLog(cases[0].text, log, problems));
    // The Cabrillo text gives no contest period, so one is set here to the QSO's date.
    log.contestStart = log.contestEnd = DateTime::FromParts(2017, 8, 19);
    PluginLibrary library;
    ASSERT_TRUE(library.Load("", nullptr));
    ReplayOptions options;
    options.hostFolder = scratch.path() + "/";
    std::ostringstream out;
    Replay(library.Api(), log, options, out);
    // With both NUL lines skipped, the one QSO left cannot be a dupe, and the plug-in's summary
    // agrees.
    EXPECT_NE(out.str().find("1 QSOs stored (0 dupes), 0 refused"), Text::npos) << out.str();
    EXPECT_NE(out.str().find("Dupe\t 0"), Text::npos) << out.str();
}

}  // namespace
