// The call check: answers 0 to 4, the host-version rule, the second band
// and the refresh heartbeat.
#include <gtest/gtest.h>

#include "support/host_calls.h"

namespace {

using namespace testsupport;

// Fixture for the call-check tests. LogTheStandardLog fills the log that
// AnswersAgainstAStandardLog checks against; the other tests start from the empty log the fixture
// leaves.
class CheckCallTest : public EngineTest {
protected:
    // DL on 20m, JA area 1 and K area 6 on 20m, VE area 3 on 40m, VK area 2
    // on 15m logged in small letters as a dupe.
    void LogTheStandardLog() {
        // No band is given, so the record takes the Qso builder's default band. The cases below
        // show that this matches a Check with no band: "DL on 40m" answers 2 while "another DL on
        // 20m" answers 1.
        Add(Qso().Call("DL1ABC").From("DL", "EU"));
        // The area here is a whole call text. The cases below show the JA area is taken from a
        // digit in such text: "JA1BBB" matches this record (1), while "JA1/7" and "JA" do not (3).
        Add(Qso().Call("JA1AAA").From("JA", "AS").Area("JA1AAA"));
        Add(Qso().Call("W6AAA").From("K", "NA").Area("6"));
        Add(Qso().Call("VE3AA").From("VE", "NA").Area("3").Band("40m"));
        // The same QSO is logged twice, and the size check below counts both, so a dupe record
        // stays in the log.
        Add(Qso().Call("VK2AA").From("VK", "OC").Area("2").Band("15m").Mode("rtty"));
        Add(Qso().Call("VK2AA").From("VK", "OC").Area("2").Band("15m").Mode("rtty"));
        // The log holds six records, the repeated VK QSO among them, and the test after it expects
        // the same six once all its checks have run.
        ASSERT_EQ(g_log.size(), 6u);
    }
};

// With nothing logged, every entity is new on the band, so a JA with an area still answers 2 and
// not 3.
TEST_F(CheckCallTest, EmptyLogGivesANewEntity) {
    EXPECT_EQ(CallCheck(Check().Call("DL1ABC").Country("DL")), 2);
    EXPECT_EQ(CallCheck(Check().Call("JA1AAA").Country("JA").Area("1")), 2);
}

TEST_F(CheckCallTest, AnswersAgainstAStandardLog) {
    LogTheStandardLog();
    // Answers as the cases show them: 0 for the same call on the band, 1 for an entity (and area)
    // already worked there, 2 for a new entity, 3 for a new area of a worked entity, 4 for input
    // that cannot be judged. The last case shows the band rule is applied before the empty-entity
    // answer of 1.
    struct { const char* what; Check check; int answer; } cases[] = {
        {"same call on the same band", Check().Call("DL1ABC").Country("DL"), 0},
        {"dupe whatever the entity sent", Check().Call("DL1ABC").Country("F"), 0},
        {"dupe ignores the mode", Check().Call("DL1ABC").Country("DL").Mode("rtty"), 0},
        {"another DL on 20m", Check().Call("DL2XYZ").Country("DL"), 1},
        {"call compares with case", Check().Call("dl1abc").Country("DL"), 1},
        {"DL on 40m", Check().Call("DL2XYZ").Country("DL").Band("40m"), 2},
        {"the entity compares with case", Check().Call("JA2AAA").Country("ja").Area("1"), 2},
        {"JA area 1 again", Check().Call("JA1BBB").Country("JA").Area("JA1BBB"), 1},
        {"JA area ending in 7", Check().Call("JA1BBB").Country("JA").Area("JA1/7"), 3},
        {"JA without a digit", Check().Call("JA1BBB").Country("JA").Area("JA"), 3},
        {"JA area 6 is not the K area 6", Check().Call("JA6AAA").Country("JA").Area("6"), 3},
        {"K area 6 again", Check().Call("K6XYZ").Country("K").Area("6"), 1},
        {"K area 1", Check().Call("K1XYZ").Country("K").Area("1"), 3},
        {"VE on 20m is a new entity", Check().Call("VE3BB").Country("VE").Area("3"), 2},
        {"VE area 3 on 40m", Check().Call("VE3BB").Country("VE").Area("3").Band("40m"), 1},
        {"VE area 2 on 40m", Check().Call("VE2BB").Country("VE").Area("2").Band("40m"), 3},
        {"VK area of a dupe record", Check().Call("VK2BB").Country("VK").Area("2").Band("15m"), 1},
        {"empty entity, even for a dupe", Check().Call("DL1ABC").Country(""), 1},
        {"null entity", Check().Call("DL1ABC").Country(nullptr), 1},
        {"null call", Check().Call(nullptr).Country("DL"), 1},
        {"band in capitals is another band", Check().Call("DL1ABC").Country("DL").Band("20M"), 2},
        {"second band differing only in case", Check().Call("DL1ABC").Country("DL").CompareBand("20M"), 0},
        {"second band equal", Check().Call("DL1ABC").Country("DL").CompareBand("20m"), 0},
        {"second band another band", Check().Call("DL1ABC").Country("DL").CompareBand("40m"), 4},
        {"second band empty", Check().Call("DL1ABC").Country("DL").CompareBand(""), 4},
        {"null band with a second band", Check().Call("DL1ABC").Country("DL").Band(nullptr).CompareBand("20m"), 4},
        {"160m", Check().Call("DL1ABC").Country("DL").Band("160m"), 4},
        {"empty band", Check().Call("DL1ABC").Country("DL").Band(""), 4},
        {"CW", Check().Call("DL1ABC").Country("DL").Mode("CW"), 4},
        {"null mode", Check().Call("DL1ABC").Country("DL").Mode(nullptr), 4},
        {"wrong band with an empty entity", Check().Country("").Band("6m"), 4},
    };
    // Each failure names its case. The call text, entity and band compare with case; the second
    // band compares without case.
    for (const auto& c : cases) EXPECT_EQ(CallCheck(c.check), c.answer) << c.what;
    EXPECT_EQ(g_log.size(), 6u);  // the check changes nothing
}

// For input that cannot be judged, the answer is 1 only when the host version text is exactly
// "2.19" or "2.20", and 4 otherwise. A prefix, a longer number or a trailing space all give 4.
TEST_F(CheckCallTest, InputThatCannotBeJudgedDependsOnTheHostVersion) {
    struct { const char* version; int answer; } cases[] = {
        {"2.20", 1}, {"2.19", 1}, {"2.18", 4}, {"Vokt", 4}, {"", 4}, {"2.2", 4}, {"2.20 ", 4}, {"2.190", 4},
    };
    for (const auto& c : cases) {
        g_hostVersion = c.version;
        EXPECT_EQ(CallCheck(Check().Band("160m")), c.answer) << c.version;
        EXPECT_EQ(CallCheck(Check().Mode("CW")), c.answer) << c.version;
        EXPECT_EQ(CallCheck(Check().CompareBand("40m")), c.answer) << c.version;
        // A check that can be judged answers 2 on the empty log, whatever the version text.
        EXPECT_EQ(CallCheck(Check()), 2) << c.version;
    }
}

// Each check posts a refresh to the front end only while the setup window runs and a refresh is
// pending. Posting clears the pending flag, so a second check posts nothing until the display
// update sets the flag back to 1.
TEST_F(CheckCallTest, HeartbeatPostsOncePerPendingRefresh) {
    // The fixture starts with a refresh pending, as the next two lines show.
    CallCheck(Check());
    EXPECT_EQ(m_frontEnd.posts, 0);  // no setup window: nothing posted,
    EXPECT_EQ(g_refreshPending, 1);  // the refresh stays pending
    m_frontEnd.windowsRunning = true;
    CallCheck(Check().Band("160m"));  // posted whatever the answer
    // Pending is already 0 here, so this check adds no second post.
    CallCheck(Check());
    EXPECT_EQ(m_frontEnd.posts, 1);
    EXPECT_EQ(g_refreshPending, 0);
    g_refreshPending = 1;  // the display update has run
    CallCheck(Check());
    CallCheck(Check());
    EXPECT_EQ(m_frontEnd.posts, 2);
}

}  // namespace
