// The multiplier hints' engine side: what the snapshot takes of the last
// call check and of the per-band indexes, and the texts and districts the
// windows make of it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/display_snapshot.h"
#include "support/host_calls.h"
#include "ui/display_rules.h"
#include "ui/mult_hint_rules.h"

namespace {

using namespace testsupport;

// Returns a sorted copy, so that fill lists compare with the expected ones whatever order the
// snapshot gives them in.
TextList Sorted(TextList list) {
    std::sort(list.begin(), list.end());
    return list;
}

using Column = std::array<Text, kBandSlotCount>;  // 160, 80, 40, 20, 15, 10 m

// Each test starts from the fresh log that EngineTest sets up, then adds the five QSOs of kLog on
// top of it.
class MultHintsTest : public EngineTest {
protected:
    // DL and K area 6 on 20 m, K area 1 and VE area 3 on 40 m, JA area 1 on
    // 15 m.
    void SetUp() override {
        EngineTest::SetUp();
        // ASSERT inside SetUp ends the test when any QSO is refused, so no expectation runs on a
        // partial log.
        for (const Qso& q : kLog) ASSERT_EQ(Add(q), 1) << q.call;
    }
    // Takes a snapshot for the call at the given slot with hints on (slot 3 is 20 m by default)
    // and turns its hints into six texts, one per band slot.
    static Column ColumnOf(const Text& call, int slot = 3) { return MultColumnTexts(TakeDisplaySnapshot(call, slot, true).hints); }

    // A Qso's band defaults to 20m, so DL1ABC and W6AAA land on 20 m. JA1AAA passes its whole call
    // as the area text.
    const Qso kLog[5] = {
        Qso().Call("DL1ABC").From("DL", "EU"),
        Qso().Call("W6AAA").From("K", "NA").Area("6"),
        Qso().Call("K1AA").From("K", "NA").Area("1").Band("40m"),
        Qso().Call("VE3AA").From("VE", "NA").Area("3").Band("40m"),
        Qso().Call("JA1AAA").From("JA", "AS").Area("JA1AAA").Band("15m"),
    };
};

// Each column text names what the checked call would still add on that band. Example, K6XYZ: 20 m
// has K and K6 from W6AAA, so it is empty. 40 m has K from K1AA but not K6, so it is "K6". 80 m
// has neither, so it is "DXCC K6". An empty column means all six texts are empty.
TEST_F(MultHintsTest, TheColumnSaysWhereTheCheckedCallIsStillAMultiplier) {
    // 160 m is no band of the contest: never a multiplier there.
    const Text both = "DXCC K6";
    const struct Case {
        const char* what;
        Check check;
        Text asked;  // the call in the entry field
        Column column;
    } cases[] = {
        {"a K in area 6", Check().Call("K6XYZ").Country("K").Area("6"), "K6XYZ", {"", both, "K6", "", both, both}},
        {"a K in area 1", Check().Call("N1XYZ").Country("K").Area("N1XYZ"), "N1XYZ", {"", "DXCC K1", "", "K1", "DXCC K1", "DXCC K1"}},
        {"an entity without areas", Check().Call("DL2XX").Country("DL"), "DL2XX", {"", "DXCC", "DXCC", "", "DXCC", "DXCC"}},
        {"a JA whose area text has no digit", Check().Call("JA9ZZ").Country("JA").Area("JA"), "JA9ZZ",
         {"", "DXCC", "DXCC", "DXCC", "", "DXCC"}},
        {"a logged call: the same answers", Check().Call("W6AAA").Country("K").Area("6"), "W6AAA", {"", both, "K6", "", both, both}},
        {"the check was for another call", Check().Call("K6XYZ").Country("K").Area("6"), "K6XY", {}},
        {"calls compare with case", Check().Call("K6XYZ").Country("K").Area("6"), "k6xyz", {}},
        {"no entity passed", Check().Call("K6XYZ").Country("").Area("6"), "K6XYZ", {}},
        {"a check that cannot be judged still tells the entity", Check().Call("K6XYZ").Country("K").Area("6").Band("160m"),
         "K6XYZ", {"", both, "K6", "", both, both}},
        {"no call in the entry field", Check().Call("").Country("K").Area("6"), "", {}},
        {"null texts", Check().Call(nullptr).Country(nullptr).Area(nullptr), "", {}},
    };
    // The check is made before the snapshot, because the snapshot reads the last check. Calling
    // CallCheck a second time shows that taking the snapshot left that answer unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int answerBefore = CallCheck(c.check);
        EXPECT_EQ(ColumnOf(c.asked), c.column);
        EXPECT_EQ(CallCheck(c.check), answerBefore) << "the check's answer does not depend on what was kept";
    }
}

// K1AA gives 40 m its K but not K6. Logging K6XYZ on 40 m empties that slot. Removing W6AAA leaves
// only DL on 20 m, so both DXCC and K6 return there.
TEST_F(MultHintsTest, TheCheckedCallsBandsFollowTheLog) {
    CallCheck(Check().Call("K6XYZ").Country("K").Area("6").Band("40m"));
    EXPECT_EQ(ColumnOf("K6XYZ")[2], "K6");
    ASSERT_EQ(Add(Qso().Call("K6XYZ").From("K", "NA").Area("6").Band("40m")), 1);
    EXPECT_EQ(ColumnOf("K6XYZ")[2], "") << "logged: worked on 40 m now";
    ASSERT_EQ(Remove(Qso().Call("W6AAA").Area("6")), 1);
    EXPECT_EQ(ColumnOf("K6XYZ")[3], "DXCC K6") << "the only K of 20 m removed";
}

// The fill lists hold entities and areas worked on other bands but not on this slot. Example, slot
// 3: the other bands hold K, VE and JA, and 20 m lacks JA and VE. K6 is on 20 m, so only JA1, K1
// and VE3 remain.
TEST_F(MultHintsTest, TheSlotLacksWhatOtherBandsHave) {
    const struct Case {
        int slot;
        TextList entities, areas;
    } cases[] = {
        {3, {"JA", "VE"}, {"JA1", "K1", "VE3"}},  // 20 m
        {2, {"DL", "JA"}, {"JA1", "K6"}},          // 40 m
        {4, {"DL", "K", "VE"}, {"K1", "K6", "VE3"}},  // 15 m
        {5, {"DL", "JA", "K", "VE"}, {"JA1", "K1", "K6", "VE3"}},  // 10 m: nothing there
        {-1, {}, {}},  // no band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const DisplaySnapshot s = TakeDisplaySnapshot("", c.slot, true);
        EXPECT_TRUE(s.hintsTaken);
        EXPECT_EQ(Sorted(s.hints.fillEntities), c.entities);
        EXPECT_EQ(Sorted(s.hints.fillAreas), c.areas);
    }
    // A removal takes its entity and area out at once, without a summary.
    ASSERT_EQ(Remove(Qso().Call("JA1AAA").Band("15m")), 1);
    // With JA1AAA gone, JA and JA1 are worked nowhere, so they leave the 20 m lists.
    const DisplaySnapshot s = TakeDisplaySnapshot("", 3, true);
    EXPECT_EQ(Sorted(s.hints.fillEntities), (TextList{"VE"}));
    EXPECT_EQ(Sorted(s.hints.fillAreas), (TextList{"K1", "VE3"}));
}

// Called without the third argument, the snapshot takes no hints even though a check was just
// made.
TEST_F(MultHintsTest, WithoutHintsTheSnapshotTakesNone) {
    CallCheck(Check().Call("K6XYZ").Country("K").Area("6"));
    const DisplaySnapshot s = TakeDisplaySnapshot("K6XYZ", 3);
    EXPECT_FALSE(s.hintsTaken);
    EXPECT_FALSE(s.hints.callChecked);
    EXPECT_TRUE(s.hints.fillEntities.empty());
    EXPECT_TRUE(s.hints.fillAreas.empty());
}

// After BackToLoadState the kept check is gone, so every column text is empty.
TEST_F(MultHintsTest, AResetForgetsTheLastCheck) {
    CallCheck(Check().Call("K6XYZ").Country("K").Area("6"));
    BackToLoadState();
    EXPECT_EQ(ColumnOf("K6XYZ"), Column{});
}

// One flag for each of the 40 districts. Keys without a district, such as "KH6" and "", set none,
// and empty hints set none at all.
TEST(MultHintRules, DistrictsOfTheFillAreas) {
    MultHints h;
    h.fillAreas = {"K6", "VE0", "JA1", "VK9", "KH6", ""};
    std::array<bool, 40> expected{};
    for (const char* key : {"K6", "VE0", "JA1", "VK9"}) expected[static_cast<size_t>(DistrictOfAreaKey(key))] = true;
    EXPECT_EQ(DistrictHints(h), expected);
    EXPECT_EQ(DistrictHints(MultHints{}), (std::array<bool, 40>{}));
}

// A bare digit takes the entity's prefix. "W6/KH0" gives K0. An entity without areas, or one
// written in lower case, gives no key.
TEST(MultHintRules, CallAreaKeysOfWhatTheHostPasses) {
    const struct {
        const char* country;
        const char* area;
        const char* key;
    } cases[] = {{"K", "6", "K6"}, {"K", "W6/KH0", "K0"}, {"VE", "VE3", "VE3"}, {"JA", "JA1", "JA1"},
                 {"VK", "0", "VK0"}, {"K", "", ""}, {"DL", "1", ""}, {"k", "6", ""}};
    for (const auto& c : cases) EXPECT_EQ(CallAreaKeyOf(c.country, c.area), c.key) << c.country << " " << c.area;
}

}  // namespace
