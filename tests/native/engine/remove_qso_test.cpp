// Removing a QSO: the key, the first match only, the bad-QSO rewrite, the
// tables of an emptied log, the call-area marks and the refresh.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "support/host_calls.h"

namespace {

using namespace testsupport;

// RemoveQso adds nothing to EngineTest; it only names this group of tests.
class RemoveQso : public EngineTest {};

// The key is call, band and mode compared exactly, plus the time to the second. Frequency, numbers
// and entity are ignored. Null times match each other whatever their counts. An invalid time
// matches only an invalid time of the same count. NaN and infinite counts match themselves. A null
// call key matches an empty stored call. Remove returns 1 whether or not a record went.
TEST_F(RemoveQso, KeyIsExactCallBandModeAndTime) {
    struct { const char* what; Qso stored; Qso key; bool removed; } cases[] = {
        {"same key", Qso(), Qso(), true},
        {"other frequency and numbers do not matter", Qso(), Qso().Freq(7000000).NrRcvd("999").From("DL", "EU"), true},
        {"one minute later", Qso(), Qso().Time(Utc(12, 35)), false},
        {"one second later", Qso(), Qso().Time(Utc(12, 34, 1)), false},
        {"band in capitals", Qso(), Qso().Band("20M"), false},
        {"mode in small letters", Qso(), Qso().Mode("rtty"), false},
        {"call in small letters", Qso(), Qso().Call("sm5aaa"), false},
        {"shorter call", Qso(), Qso().Call("SM5AA"), false},
        {"null time key against a valid time", Qso(), Qso().NoTimePointer(), false},
        {"invalid key with the same count", Qso(), Qso().Time(InvalidTime(Utc(12, 34).m_dt)), false},
        {"null stored, null pointer key", Qso().NoTimePointer(), Qso().NoTimePointer(), true},
        {"nulls with other counts", Qso().Time(NullTime(1.0)), Qso().Time(NullTime(5.0)), true},
        {"invalid against the same invalid", Qso().Time(InvalidTime(7.0)), Qso().Time(InvalidTime(7.0)), true},
        {"invalid against an invalid of another count", Qso().Time(InvalidTime(7.0)), Qso().Time(InvalidTime(8.0)), false},
        {"not a number against itself", Qso().Time(HostDateTime{std::nan(""), 0, 0}), Qso().Time(HostDateTime{std::nan(""), 0, 0}), true},
        {"infinity against itself", Qso().Time(HostDateTime{HUGE_VAL, 0, 0}), Qso().Time(HostDateTime{HUGE_VAL, 0, 0}), true},
        {"invalid not a number against itself", Qso().Time(InvalidTime(std::nan(""))), Qso().Time(InvalidTime(std::nan(""))), true},
        {"empty texts", Qso().Call("").Band("20m"), Qso().Call(""), true},
        {"null call stored and null call key", Qso().Call(nullptr), Qso().Call(nullptr), true},
        {"null call key against an empty call", Qso().Call(""), Qso().Call(nullptr), true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(DoReset(Reset()), 1);
        // OTHER is logged first so the check on index 0 shows that only the target record can go.
        ASSERT_EQ(Add(Qso().Call("OTHER")), 1);
        ASSERT_EQ(Add(c.stored), 1);
        EXPECT_EQ(Remove(c.key), 1) << c.what;
        EXPECT_EQ(g_log.size(), c.removed ? 1u : 2u) << c.what;
        EXPECT_EQ(g_log[0].m_call, "OTHER") << c.what;
    }
}

// Only the first match goes. The next Remove takes "002", the following copy.
TEST_F(RemoveQso, OnlyTheFirstOfIdenticalQsos) {
    Add(Qso().NrRcvd("001"));
    Add(Qso().Call("DL1XYZ"));
    Add(Qso().NrRcvd("002"));
    Add(Qso().NrRcvd("003"));
    Remove(Qso());
    ASSERT_EQ(g_log.size(), 3u);
    EXPECT_EQ(g_log[0].m_call, "DL1XYZ");
    EXPECT_EQ(g_log[1].m_nrRcvd, "002");
    EXPECT_EQ(g_log[2].m_nrRcvd, "003");
    // The copies keep the flags they got when they were logged.
    EXPECT_EQ(g_log[1].m_dupe, 1);
    Remove(Qso());
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[1].m_nrRcvd, "003");
}

// A refused QSO is not in the log, yet Remove still returns 1 and drops its 12:34 line, while the
// 12:35 line stays. With the windows running it posts once and sets the pending flag.
TEST_F(RemoveQso, QsoNotInTheLogStillLosesItsLines) {
    m_frontEnd.windowsRunning = true;
    g_refreshPending = 0;
    Add(Qso().Call("DL1XYZ"));
    Add(Qso().Band("160m"));  // refused: only a line
    Add(Qso().Band("160m").Time(Utc(12, 35)));
    ASSERT_EQ(Remove(Qso().Band("160m")), 1);
    EXPECT_EQ(g_log.size(), 1u);
    EXPECT_EQ(BadFile(), BadFileWith({"QSO:  14085  RTTY  2017-08-19 1235  DL0TST  599  001  SM5AAA  599  017   WRONG BAND !!!"}));
    EXPECT_EQ(m_frontEnd.posts, 1);
    EXPECT_EQ(g_refreshPending, 1);
}

// Result fills the slot tables; slot 3 is the row shown as 20m. When the log empties, the bands
// used and every slot table for every slot are cleared. Lines of another call or another time
// survive the rewrite.
TEST_F(RemoveQso, RemovingTheOnlyQsoEmptiesTheTables) {
    Add(Qso().From("JA", "AS").Area("1"));
    Add(Qso().From("JA", "AS").Area("1"));  // dupe line
    Add(Qso().Call("DL1XYZ").Band("160m"));  // line of another call
    Add(Qso().Band("6m").Time(Utc(12, 36)));  // line of another time
    Result();
    ASSERT_FALSE(g_slotMults[3].empty());
    Remove(Qso());
    Remove(Qso());
    EXPECT_EQ(g_log.size(), 0u);
    EXPECT_TRUE(g_bandsUsed.empty());
    for (int slot = 0; slot < kBandSlotCount; ++slot)
        for (SlotTable* t : {&g_slotMults, &g_slotAreasJA, &g_slotAreasK, &g_slotAreasVE, &g_slotAreasVK})
            EXPECT_TRUE((*t)[slot].empty()) << slot;
    EXPECT_EQ(BadFile(), BadFileWith({
                             "QSO:  14085  RTTY  2017-08-19 1234  DL0TST  599  001  DL1XYZ  599  017   WRONG BAND !!!",
                             "QSO:  14085  RTTY  2017-08-19 1236  DL0TST  599  001  SM5AAA  599  017   WRONG BAND !!!",
                         }));
    // The worked-with rows are not touched.
    EXPECT_EQ(g_workedWithRows[3], (TextList{"20m", "-", "-", "-", "-"}));
}

// A band whose last QSO is removed stays in the bands used while the log holds others, and the
// slot tables keep their values until Result runs again.
TEST_F(RemoveQso, ABandWhoseLastQsoWentStaysWhileTheLogHoldsOthers) {
    Add(Qso().Band("40m").From("JA", "AS").Area("1"));
    Add(Qso().Call("DL1XYZ").From("DL", "EU"));
    Result();
    const TextList slot40 = g_slotMults[2];
    Remove(Qso().Band("40m"));
    EXPECT_EQ(g_bandsUsed, (TextList{"40m", "20m"}));
    EXPECT_EQ(g_slotMults[2], slot40);  // until the next summary
}

// The front end resets the marks only when a record actually goes and the call-area window is
// open.
TEST_F(RemoveQso, CallAreaMarksResetOnlyWhenARecordGoesAndTheWindowIsOpen) {
    Add(Qso());
    Add(Qso().Call("DL1XYZ"));
    Remove(Qso());  // window closed
    EXPECT_EQ(m_frontEnd.callAreaResets, 0);
    m_frontEnd.callAreaOpen = true;
    Remove(Qso());  // not in the log any more
    EXPECT_EQ(m_frontEnd.callAreaResets, 0);
    Remove(Qso().Call("DL1XYZ"));
    EXPECT_EQ(m_frontEnd.callAreaResets, 1);
}

// Every Remove sets the pending flag. A post happens only with the windows running, and then on
// each call.
TEST_F(RemoveQso, RefreshIsAskedForOnEveryCall) {
    g_refreshPending = 0;
    Remove(Qso());
    EXPECT_EQ(g_refreshPending, 1);  // without a setup window nothing is posted
    EXPECT_EQ(m_frontEnd.posts, 0);
    m_frontEnd.windowsRunning = true;
    Remove(Qso());
    Remove(Qso());
    EXPECT_EQ(m_frontEnd.posts, 2);  // posted even while a refresh is pending
}

// The rewrite drops every line that holds the call and " HHMM " anywhere.
TEST_F(RemoveQso, RewriteDropsLinesHoldingTheCallAndTheTimeKey) {
    const std::string lines[] = {
        /*0*/ "QSO:  14085  RTTY  2017-08-19 1234  DL0TST  599  001  SM5AB  599  017   WRONG BAND !!!",
        /*1*/ "QSO:  14085  RTTY  2017-08-19 1234  DL0TST  599  001  SM5ABC  599  017   DUPE !!!",
        /*2*/ "QSO:  14085  RTTY  2017-08-19 1800  DL0TST  599  001  SM5AB  599  1234   DUPE !!!",
        /*3*/ "QSO:  14085  RTTY  2017-08-19 1800  DL0TST  1234  001  SM5AB  599  017   DUPE !!!",
        /*4*/ "QSO:  7040  RTTY  2017-08-20 1234  DL0TST  599  001  SM5AB  599  017   DUPE !!!",
        /*5*/ "QSO:  14085  RTTY  2017-08-19 1235  DL0TST  599  001  SM5AB  599  017   DUPE !!!",
        /*6*/ "QSO:  14085  RTTY  2017-08-19 1234  DL0TST  599  001  DL1XX  599  017   DUPE !!!",
        /*7*/ "QSO:  14085  RTTY  2017-08-19 1800  DL0TST  599  001  SM5AB  599  12345   DUPE !!!",
        /*8*/ "QSO:  14085  RTTY  2017-08-19 1800  DL0TST  599  001  SM5AB  599  01234   DUPE !!!",
        /*9*/ "sm5ab 1234 in small letters",
    };
    // The call is found anywhere as a substring and with case, so SM5AB also drops the SM5ABC
    // line, while SM5ABC keeps the SM5AB lines. Seconds are ignored. A null, empty or blank call,
    // or a null or invalid time, drops nothing.
    struct { const char* what; Qso key; std::vector<int> kept; } cases[] = {
        {"12:34 of SM5AB", Qso().Call("SM5AB").Time(Utc(12, 34)), {5, 6, 7, 8, 9}},
        {"seconds do not matter", Qso().Call("SM5AB").Time(Utc(12, 34, 59)), {5, 6, 7, 8, 9}},
        {"12:34 of the longer call keeps the shorter one", Qso().Call("SM5ABC"), {0, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"null call keeps every line", Qso().Call(nullptr), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"an empty call names no line", Qso().Call(""), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"a call of blanks names no line", Qso().Call("  "), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"a null time names no line", Qso().Call("SM5AB").NoTimePointer(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"a null time of another count names no line", Qso().Call("SM5AB").Time(NullTime(42966.5)), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"an invalid time is no time of any line", Qso().Call("SM5AB").Time(InvalidTime()), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    // The file is rewritten for each case, so every case starts from all ten lines.
    for (const auto& c : cases) {
        std::string content = "SARTG-WW-RTTY Contest UBN file\r\n";
        for (const std::string& line : lines) content += line + "\r\n";
        WriteFile(kBadFile, content);
        Remove(c.key);
        std::string expected = kHeader;
        for (int i : c.kept) expected += lines[i] + "\r\n";
        EXPECT_EQ(BadFile(), expected) << c.what;
    }
}

// The first line, whatever it holds, is replaced by the header. The other lines are kept, each now
// ending in CR LF, even a line that ended in LF alone and a last line without an end. A missing
// file yields the header alone.
TEST_F(RemoveQso, RewriteRestoresTheHeaderAndCopesWithAMissingFile) {
    WriteFile(kBadFile, "not the header\r\nQSO: kept   WRONG BAND !!!\nlast line without end");
    Remove(Qso());
    EXPECT_EQ(BadFile(), BadFileWith({"QSO: kept   WRONG BAND !!!", "last line without end"}));
    std::filesystem::remove(kBadFile);
    Remove(Qso());
    EXPECT_EQ(BadFile(), kHeader);
}

// Whatever time or call the host sent with a QSO, the same arguments remove
// it again, and with it its own lines of the bad-QSO file (a dupe's line
// here); the lines of other QSOs stay.
TEST_F(RemoveQso, TheHostsOwnArgumentsRemoveTheQsoAndItsLines) {
    // Each case logs a QSO twice so that a dupe line exists. Two removes take both copies, and the
    // lines go with them, except for a null time, which names no line.
    struct { const char* what; Qso q; bool linesGo; } cases[] = {
        {"an invalid time", Qso().Time(InvalidTime(42966.5)), true},
        {"an invalid time with a NaN count", Qso().Time(InvalidTime(std::nan(""))), true},
        {"a valid status with a NaN count", Qso().Time(HostDateTime{std::nan(""), 0, 0}), true},
        {"an infinite count", Qso().Time(HostDateTime{-HUGE_VAL, 0, 0}), true},
        {"an unknown status", Qso().Time(HostDateTime{42966.5, 9, 0}), true},
        {"a line break in the call", Qso().Call("SM5\r\nAAA"), true},
        // A null time names no line of the file: the dupe line stays.
        {"a null time", Qso().Time(NullTime(42966.5)), false},
    };
    const std::string other = "QSO:  14085  RTTY  2017-08-19 1234  DL0TST  599  001  DL1XYZ  599  017   WRONG BAND !!!";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(DoReset(Reset()), 1);
        // A refused QSO of another call supplies a line that must survive every removal.
        Add(Qso().Call("DL1XYZ").Band("160m"));
        ASSERT_EQ(Add(c.q), 1);
        ASSERT_EQ(Add(c.q), 1);  // a dupe, with its line
        // The file is saved before the removes, so the null-time case can demand it unchanged.
        const std::string withDupe = BadFile();
        Remove(c.q);
        Remove(c.q);
        EXPECT_EQ(g_log.size(), 0u);
        EXPECT_EQ(BadFile(), c.linesGo ? BadFileWith({other}) : withDupe);
    }
}

}  // namespace
