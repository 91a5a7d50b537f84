// The continent pages as data: the table, the tick pass, and whether the
// replay's call resolver can tick every keyed box.
#include "views/continent_pages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "host/cty_resolver.h"
#include "tests/support/country_file.h"

namespace {

// Expected values for one page, listed in the same order as kContinentPages so that index p
// matches in both tables. captions is indexed by flag and includes the hidden box. rows counts
// only the visible boxes in each grid row. For Africa, that gives 73 captions against 8 rows of 9,
// that is 72 visible boxes plus the hidden 3W.
struct ExpectedPage {
    ContinentPageId id;
    const char* className;
    const char* tabLabel;
    int templateId;
    int width, height;
    std::vector<int> rows;  // visible boxes per row
    std::vector<const char*> captions;
};

// The caption strings are compared byte for byte, blanks included, so the padded Mali caption must
// keep its exact width.
const ExpectedPage kExpected[] = {
    {ContinentPageId::WAE_ALL, "WAE_ALL", "   EU ", 118, 275, 110, {10, 10, 10, 10, 10, 10, 10},
     {"1A0", "3A",  "4O",  "4U1I", "4U1V", "9A", "9H",  "C3",  "CT",  "CU",  "DL",  "E7", "EA",  "EA6",
      "EI",  "ER",  "ES",  "EU",   "F",    "G",  "GD",  "GI",  "GJ",  "GM",  "GU",  "GW", "HA",  "HB",
      "HB0", "HV",  "I",   "IS",   "IT",   "JW", "JX",  "LA",  "LX",  "LY",  "LZ",  "OE", "OH",  "OH0",
      "OJ0", "OK",  "OM",  "ON",   "OY",   "OZ", "PA",  "R1FJ", "S5", "SM",  "SP",  "SV", "SV5", "SV9",
      "T7",  "TA1", "TF",  "TK",   "UA",   "UA2", "UR", "YL",  "YO",  "YU",  "Z6",  "Z3", "ZA",  "ZB"}},
    {ContinentPageId::AF_DXCC, "AF_DXCC", "   AF ", 119, 261, 115, {9, 9, 9, 9, 9, 9, 9, 9},
     {"3B6", "3B8", "3B9", "3C",  "3C0", "3DA", "3V",  "3W",  "3X",  "3Y/b", "5A",  "5H",
      "5N",  "5R",  "5T",  "5U",  "5V",  "5X",  "5Z",  "6W",  "7P",  "7Q",   "7X",  "9J",
      "9L",  "9Q",  "9U",  "9X",  "A2",  "C5",  "C9",  "CN",  "D2",  "D4",   "D6",  "E3",
      "E4",  "EA8", "EA9", "EL",  "ET",  "FH",  "FR",  "FT/j", "FT/t", "FT/w", "FT/x", "FT/z",
      "J2",  "J5",  "S0",  "S7",  "S9",  "ST",  "SU",  "T5",  "TJ",  "TL",   "TN",  "TR",
      "TT",  "TU",  "TY",  " TZ           ", "VK0H", "XT", "Z2", "Z8", "ZD7", "ZD8", "ZD9", "ZS", "ZS8"}},
    {ContinentPageId::AS_DXCC, "AS_DXCC", "   AS ", 120, 261, 109, {9, 9, 9, 9, 9, 9, 2},
     {"1S",  "3W",  "4J",  "4L",  "4S",  "4X",  "5B",  "7O",  "8Q",  "9K", "9M2", "9N",  "9V", "A4",
      "A5",  "A6",  "A7",  "A9",  "AP",  "BS7", "BV",  "BV9P", "BY", "E4", "EK",  "EP",  "EX", "EY",
      "EZ",  "HL",  "HS",  "HZ",  "JA",  "JD/o", "JT", "JY",  "OD",  "P5", "S2",  "SU",  "TA", "UA9",
      "UK",  "UN",  "VR",  "VU",  "VU4", "VU7", "XU",  "XW",  "XX9", "XZ", "YI",  "YK",  "ZC4", "YA"}},
    {ContinentPageId::NA_DXCC, "NA_DXCC", "   NA ", 121, 265, 104, {8, 8, 8, 8, 8, 8, 2},
     {"4U1U", "6Y",  "8P",  "C6",  "CM",  "CY0", "CY9", "FG",   "FJ",   "FM",  "FO/c", "FP",  "FS",
      "HH",   "HI",  "HK0/a", "HP", "HR", "J3",  "J6",  "J7",   "J8",   "K",   "KG4",  "KL",  "KP1",
      "KP2",  "KP4", "KP5", "OX",  "PJ5", "PJ7", "TG",  "TI",   "TI9",  "V2",  "V3",   "V4",  "VE",
      "VP2E", "VP2M", "VP2V", "VP5", "VP9", "XE", "XF4", "YN",  "YS",   "YV0", "ZF"}},
    {ContinentPageId::SA_DXCC, "SA_DXCC", "   SA ", 123, 262, 84, {8, 8, 8, 7},
     {"3Y/p", "8R",  "9Y",  "CE",   "CE0X", "CE0Y", "CE0Z", "CP",    "CX",    "FY",    "HC",
      "HC8",  "HK",  "HK0", "LU",   "OA",   "P4",   "PJ2",  "PJ4",   "PY",    "PY0F",  "PY0P",
      "PY0T", "PZ",  "VP8", "VP8/g", "VP8/h", "VP8/o", "VP8/s", "YV", "ZP"}},
    {ContinentPageId::OC_DXCC, "OC_DXCC", "   OC ", 122, 265, 113, {8, 8, 8, 8, 8, 8, 6},
     {"3D2",  "4W",  "5W",   "9M6",  "A3",   "C2",   "DU",   "E5",   "E6",  "FK",  "FO",   "FO0",
      "FW",   "H4",  "H40",  "JD/m", "KH0",  "KH1",  "KH2",  "KH3",  "KH4", "KH5", "KH5K", "KH6",
      "KH7K", "KH8", "KH8/s", "KH9", "P2",   "T2",   "T30",  "T31",  "T32", "T33", "T8",   "V6",
      "V7",   "V8",  "VK",   "VK0",  "VK9C", "VK9L", "VK9N", "VK9W", "VK9X", "VP6", "YB",  "YJ",
      "ZK3",  "ZL",  "ZL7",  "ZL8",  "ZL9",  "VK9M"}},
};

// Each page's header fields and each box are checked in flag order. Box(f) must report its own
// page and f as its flag, so the flag index and the caption order cannot drift apart.
TEST(ContinentPageTable, PagesAndTheirBoxesInFlagOrder) {
    int total = 0;
    for (int p = 0; p < kContinentPageCount; ++p) {
        const ExpectedPage& e = kExpected[p];
        const ContinentPage& page = kContinentPages[p];
        SCOPED_TRACE(e.className);
        EXPECT_EQ(page.id, e.id);
        EXPECT_STREQ(page.className, e.className);
        EXPECT_STREQ(page.tabLabel, e.tabLabel);
        EXPECT_EQ(page.templateId, e.templateId);
        EXPECT_EQ(page.width, e.width);
        EXPECT_EQ(page.height, e.height);
        // ASSERT rather than EXPECT, because the box loop below indexes e.captions by the page's
        // count and would read past the expected list if the counts differed.
        ASSERT_EQ(page.boxCount, static_cast<int>(e.captions.size()));
        for (int f = 0; f < page.boxCount; ++f) {
            EXPECT_EQ(page.Box(f).page, e.id) << f;
            EXPECT_EQ(page.Box(f).flag, f);
            EXPECT_STREQ(page.Box(f).caption, e.captions[f]) << "flag " << f;
        }
        total += page.boxCount;
    }
    // The per-page counts add up as 70 + 73 + 56 + 50 + 31 + 54 = 334, so a box added to or
    // dropped from any page shows up here as well.
    EXPECT_EQ(total, 334);
}

TEST(ContinentPageTable, ControlIdsAreUniqueOverAllPages) {
    // Maps each control id to the first box that used it, so a clash message can name both
    // holders.
    std::map<int, Text> seen;
    for (const ContinentPage& page : kContinentPages)
        for (int f = 0; f < page.boxCount; ++f) {
            // emplace does not overwrite, so inserted.second is false exactly when an earlier box
            // already holds this id, and inserted.first then points at that earlier box.
            const auto inserted = seen.emplace(page.ControlId(f), Text(page.className) + " " + page.Box(f).caption);
            EXPECT_TRUE(inserted.second) << inserted.first->second << " and " << page.className << " "
                                         << page.Box(f).caption << " share id " << page.ControlId(f);
        }
}

// Hidden boxes are collected across all pages so the test checks that there is exactly one and
// that it is the right one, not just that the hidden ones are unkeyed. Every visible box needs at
// least its first key, otherwise the tick pass could never set it.
TEST(ContinentPageTable, OnlyTheAfricanThreeWIsHiddenAndItHasNoKey) {
    std::vector<Text> hidden;
    for (const ContinentPage& page : kContinentPages)
        for (int f = 0; f < page.boxCount; ++f) {
            const ContinentBox& box = page.Box(f);
            if (box.hidden) {
                hidden.push_back(Text(page.className) + " " + box.caption);
                EXPECT_EQ(box.keys[0], nullptr);
                EXPECT_EQ(box.keys[1], nullptr);
            } else {
                EXPECT_NE(box.keys[0], nullptr) << page.className << " " << box.caption << " has no key";
            }
        }
    // Text compares by content, so the page and caption string must match exactly.
    EXPECT_EQ(hidden, std::vector<Text>{"AF_DXCC 3W"});
    // It lies under "3X", the box after it.
    const ContinentPage& africa = PageOf(ContinentPageId::AF_DXCC);
    // The hidden box shares 3X's grid slot. This is why the layout test below skips it when
    // counting slots and checking overlaps.
    EXPECT_EQ(africa.Box(7).slot, africa.Box(8).slot);
    EXPECT_STREQ(africa.Box(8).caption, "3X");
}

// Visible boxes fill the grid in flag order, row by row as the window shows
// them, each one inside its page and clear of the others.
TEST(ContinentPageTable, VisibleBoxesFillTheRowsInsideThePage) {
    // Bounds are checked for every box, hidden ones included. The slot sequence, the row counts
    // and the overlap check cover only the visible boxes.
    for (int p = 0; p < kContinentPageCount; ++p) {
        const ContinentPage& page = kContinentPages[p];
        SCOPED_TRACE(page.className);
        std::vector<int> rows;
        int nextSlot = 0;
        std::vector<DluRect> placed;
        for (int f = 0; f < page.boxCount; ++f) {
            const ContinentBox& box = page.Box(f);
            // Place turns a box's slot into a rectangle in dialog units. The size limits below
            // keep every box between 22 and 30 units wide and between 11 and 15 units high.
            const DluRect r = page.Place(box);
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, page.width) << box.caption;
            EXPECT_LE(r.y + r.height, page.height) << box.caption;
            EXPECT_GE(r.width, 22);
            EXPECT_LE(r.width, 30);
            EXPECT_GE(r.height, 11);
            EXPECT_LE(r.height, 15);
            if (box.hidden) continue;
            // Visible slots must run 0, 1, 2, … in flag order with no gaps. The hidden box is
            // skipped before this check, so it takes no slot number of its own.
            EXPECT_EQ(box.slot, nextSlot++) << box.caption;
            // The row comes from the slot, not the flag. In Africa, flag 10 has slot 9, and 9 / 9
            // columns puts it at the start of row 1.
            const size_t row = static_cast<size_t>(box.slot / page.columns);
            if (rows.size() <= row) rows.resize(row + 1);
            ++rows[row];
            for (const DluRect& o : placed)
                EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height && o.y < r.y + r.height)
                    << box.caption << " overlaps a box before it";
            placed.push_back(r);
        }
        EXPECT_EQ(rows, kExpected[p].rows);
        // A row pitch of about 13 dialog units.
        const DluRect first = page.Place(page.Box(0));
        // This picks the first box of the second row. On every page except Africa (index 1) that
        // is flag columns. In Africa, the hidden 3W shifts later flags by one, so it is flag
        // columns + 1, which is 10 with slot 9.
        const DluRect below = page.Place(page.Box(page.columns + (p == 1 ? 1 : 0)));
        EXPECT_EQ(below.x, first.x);
        EXPECT_GE(below.y - first.y, 12);
        EXPECT_LE(below.y - first.y, 14);
    }
}

// ---- The tick pass -------------------------------------------------------------

using BoxName = std::pair<ContinentPageId, Text>;  // page and caption

// Linear search by exact caption on one page. It returns nullptr when nothing matches, which lets
// the cases below confirm that every expected box really exists.
const ContinentBox* FindBox(const BoxName& name) {
    const ContinentPage& page = PageOf(name.first);
    for (int f = 0; f < page.boxCount; ++f)
        if (name.second == page.Box(f).caption) return &page.Box(f);
    return nullptr;
}

// Every flag of every page set to `value`.
PageFlags AllFlags(int value) {
    // Setting each flag to the same starting value lets a test see exactly which flags the tick
    // pass wrote.
    PageFlags flags;
    for (const ContinentPage& page : kContinentPages)
        for (int f = 0; f < page.boxCount; ++f) flags.Of(page.id)[f] = value;
    return flags;
}

// The boxes whose flag is 1.
std::set<BoxName> Ticked(const PageFlags& flags, bool withHidden) {
    // Only a value of exactly 1 counts, so a leftover 2 from OnlyZeroAndOneAreWritten would not
    // read as ticked.
    std::set<BoxName> ticked;
    for (const ContinentPage& page : kContinentPages)
        for (int f = 0; f < page.boxCount; ++f)
            if (flags.Of(page.id)[f] == 1 && (withHidden || !page.Box(f).hidden))
                ticked.emplace(page.id, page.Box(f).caption);
    return ticked;
}

// A box can have up to two keys, so both UA2 and UA2/f tick the same box. Matching is exact and
// case-sensitive, and district calls such as K1 or VK2 tick nothing. 3W ticks only Asia because
// the African 3W box is hidden and has no key.
TEST(TickContinentPages, TicksTheBoxesWhoseKeysAreListed) {
    using P = ContinentPageId;
    const struct Case {
        const char* what;
        TextList mults;
        std::set<BoxName> ticked;
    } cases[] = {
        {"empty list", {}, {}},
        {"plain caption key", {"DL", "ZL9", "VP8/h"},
         {{P::WAE_ALL, "DL"}, {P::OC_DXCC, "ZL9"}, {P::SA_DXCC, "VP8/h"}}},
        {"UA2", {"UA2"}, {{P::WAE_ALL, "UA2"}}},
        {"UA2/f", {"UA2/f"}, {{P::WAE_ALL, "UA2"}}},
        {"both keys of one box; a flag already 1 stays 1", {"UA2", "UA2/f", "UA2"}, {{P::WAE_ALL, "UA2"}}},
        {"Bouvet as 3Y", {"3Y"}, {{P::AF_DXCC, "3Y/b"}}},
        {"Bouvet as 3Y/b, the country file's name", {"3Y/b"}, {{P::AF_DXCC, "3Y/b"}}},
        {"Bouvet's keys are exact", {"3Y/B", "3y/b", "3Y/", "3Y0"}, {}},
        {"a caption that is no key", {" TZ           ", "tz"}, {}},
        {"the blank-padded Mali box", {"TZ"}, {{P::AF_DXCC, " TZ           "}}},
        {"3W ticks Asia only", {"3W"}, {{P::AS_DXCC, "3W"}}},
        {"SU on two pages", {"SU"}, {{P::AF_DXCC, "SU"}, {P::AS_DXCC, "SU"}}},
        {"E4 on two pages", {"E4"}, {{P::AF_DXCC, "E4"}, {P::AS_DXCC, "E4"}}},
        {"UA2/f and SU", {"UA2/f", "SU"}, {{P::WAE_ALL, "UA2"}, {P::AF_DXCC, "SU"}, {P::AS_DXCC, "SU"}}},
        {"district key VK0", {"VK0"}, {{P::OC_DXCC, "VK0"}}},
        {"other district keys", {"K1", "VE3", "JA0", "VK2", "VK9"}, {}},
        {"exact and case-sensitive", {"dl", " DL", "DL ", "Fo/c", "FO/C", ""}, {}},
        {"boxes keyed by their captions", {"9N", "AP", "4O", "E7", "HB0", "3C", "5U", "FW", "H4", "H40", "JD/m"},
         {{P::AS_DXCC, "9N"},
          {P::AS_DXCC, "AP"},
          {P::WAE_ALL, "4O"},
          {P::WAE_ALL, "E7"},
          {P::WAE_ALL, "HB0"},
          {P::AF_DXCC, "3C"},
          {P::AF_DXCC, "5U"},
          {P::OC_DXCC, "FW"},
          {P::OC_DXCC, "H4"},
          {P::OC_DXCC, "H40"},
          {P::OC_DXCC, "JD/m"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Asserting that every expected box exists stops a typo in a case from passing just
        // because no box was ever ticked.
        for (const BoxName& name : c.ticked) ASSERT_NE(FindBox(name), nullptr) << name.second;
        // From all clear and from all set: the result is the same, and the
        // hidden box keeps what it had.
        for (int before : {0, 1}) {
            PageFlags flags = AllFlags(before);
            TickContinentPages(c.mults, flags);
            EXPECT_EQ(Ticked(flags, false), c.ticked) << "flags were " << before;
            // Flag 7 of the African page is the hidden 3W. The pass must leave it at whatever it
            // was before.
            EXPECT_EQ(flags.afDxcc[7], before) << "the hidden 3W changed";
        }
    }
}

// Starting every flag at 2 shows which flags the pass writes. Every visible box ends at 0 or 1,
// while the hidden one keeps 2. SU is ticked on both pages it appears on, and K1 ticks nothing.
TEST(TickContinentPages, OnlyZeroAndOneAreWritten) {
    PageFlags flags = AllFlags(2);
    TickContinentPages({"SU", "K1"}, flags);
    for (const ContinentPage& page : kContinentPages)
        for (int f = 0; f < page.boxCount; ++f) {
            const int expected = page.Box(f).hidden ? 2 : (Text(page.Box(f).caption) == "SU" ? 1 : 0);
            EXPECT_EQ(flags.Of(page.id)[f], expected) << page.className << " " << page.Box(f).caption;
        }
}

// ---- Reachability through the country file ---------------------------------

// Keyed boxes that no call resolved from cty.dat can tick, and why.
const std::map<BoxName, const char*> kUnreachable = {
    {{ContinentPageId::WAE_ALL, "4U1V"}, "Vienna International Centre counts for WAE only; its calls resolve to OE"},
    {{ContinentPageId::WAE_ALL, "IT"}, "Sicily counts for WAE only; its calls resolve to I"},
    {{ContinentPageId::WAE_ALL, "TA1"}, "European Turkey counts for WAE only; its calls resolve to TA"},
    {{ContinentPageId::OC_DXCC, "KH5K"}, "Kingman Reef was deleted from DXCC in 2016 and is no longer in cty.dat"},
};

using testsupport::CallsInFile;

// Skipped, not failed, when the country file is absent. If it exists but does not load, the load
// error is printed instead.
TEST(ContinentPageReachability, EveryKeyedBoxIsTickedBySomeResolvedCall) {
    std::ifstream probe(STATS_CTY_DAT);
    if (!probe) GTEST_SKIP() << STATS_CTY_DAT << " is not installed";
    CallResolver resolver;
    Text error;
    ASSERT_TRUE(resolver.Load(STATS_CTY_DAT, &error)) << error;

    // The entity key of every call in the file, with one call that gives it.
    std::map<Text, Text> reached;
    // emplace keeps the first call found for each entity key, so every key that appears has one
    // concrete call that resolves to it.
    for (const Text& call : CallsInFile(STATS_CTY_DAT)) {
        const CallResolver::Resolution r = resolver.Resolve(call);
        if (r.found) reached.emplace(r.entityKey, call);
    }
    // A floor on the number of resolved keys. A file that barely parses fails here instead of
    // flooding the test with unreachable boxes.
    ASSERT_GT(reached.size(), 300u);

    std::set<BoxName> unreachable;
    for (const ContinentPage& page : kContinentPages)
        for (int f = 0; f < page.boxCount; ++f) {
            const ContinentBox& box = page.Box(f);
            if (box.hidden) continue;
            // Tick the box the way the window does: from the key a call resolves to.
            bool ticked = false;
            // A box counts as reachable if either of its keys was resolved from some call. Missing
            // keys, whether null or never resolved, are skipped.
            for (const char* key : box.keys) {
                const auto call = key ? reached.find(key) : reached.end();
                if (call == reached.end()) continue;
                PageFlags flags;
                // The stored call is resolved again and only its entity key is fed to the pass, so
                // the box is ticked through the same path the window uses, not by the box's key
                // directly.
                TickContinentPages({resolver.Resolve(call->second).entityKey}, flags);
                ticked = ticked || flags.Of(page.id)[f] == 1;
            }
            if (!ticked) unreachable.emplace(page.id, box.caption);
        }

    // The check runs both ways. A box that becomes unreachable without being listed fails, and a
    // listed box that becomes reachable also fails, so the list cannot go stale.
    for (const BoxName& box : unreachable)
        EXPECT_TRUE(kUnreachable.count(box)) << "no call in cty.dat ticks " << PageOf(box.first).className << " "
                                            << box.second;
    for (const auto& expected : kUnreachable)
        EXPECT_TRUE(unreachable.count(expected.first))
            << PageOf(expected.first.first).className << " " << expected.first.second
            << " is reachable now: take it off the list (" << expected.second << ")";
}

}  // namespace
