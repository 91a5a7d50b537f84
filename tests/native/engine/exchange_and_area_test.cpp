// The small exports, the exchange test, the name tables, the call-area rule
// and the language rule.
#include <gtest/gtest.h>

#include "engine/call_area.h"
#include "support/host_calls.h"

namespace {

using namespace testsupport;

// The six arguments after the text are filled from junk, so the loop below can demand the same
// answer from IsValidExchg0 and IsValidExchange for every text.
int Exchange(const char* text) {
    return IsValidExchg0(text, junk::Str(2), junk::Str(3), junk::Str(4), junk::kInt, junk::kInt, junk::kInt);
}

// Valid means one to four ASCII digits. Leading zeros count, so "0599" and "017" pass. Only the
// exact text "599" is refused, not "5990" or "0599". Null, empty, five digits, signs, blanks, a
// dot and any non-ASCII byte all give 0.
TEST(IsValidExchange, OneToFourAsciiDigitsButNot599) {
    struct { const char* text; int expected; } cases[] = {
        {"1", 1}, {"0", 1}, {"0599", 1}, {"5990", 1}, {"9999", 1}, {"017", 1},
        {"599", 0}, {"", 0}, {nullptr, 0}, {"12345", 0}, {"00000", 0}, {"12a", 0}, {" 12", 0}, {"12 ", 0},
        {"-1", 0}, {"+1", 0}, {"1.5", 0}, {"\xB9", 0}, {"1\xB2", 0}, {"\xD9\xA3", 0},
    };
    for (const auto& c : cases) {
        // The null case is streamed as "(null)" because streaming a null char pointer is
        // undefined.
        EXPECT_EQ(Exchange(c.text), c.expected) << (c.text ? c.text : "(null)");
        EXPECT_EQ(IsValidExchange(c.text), c.expected) << (c.text ? c.text : "(null)");
    }
}

TEST(SmallExports, NamesCountsAndVersion) {
    EXPECT_EQ(GetNumberOfSets(), 1);
    EXPECT_STREQ(GetSetName(0), "SARTG-WW-RTTY (C)");
    for (int index : {1, -1, 2, 1000}) {
        ASSERT_NE(GetSetName(index), nullptr) << index;
        EXPECT_STREQ(GetSetName(index), "") << index;
    }
    // The flag is cleared first, so the checks prove that setVersion sets it to 1, for a null
    // argument as well as for a text.
    g_htmlOutput = 0;
    EXPECT_EQ(setVersion(nullptr), 0u);
    EXPECT_EQ(g_htmlOutput, 1);
    EXPECT_EQ(setVersion("2.20"), 0u);
    EXPECT_EQ(g_htmlOutput, 1);
    SetupSet0();  // natively there is no one to show the message to
    // The flag is cleared again so later tests start without it.
    g_htmlOutput = 0;
}

// The five contest bands are matched ignoring case only. A trailing blank, a missing "m" or
// another band fails. The mode table holds RTTY alone.
TEST(ContestRules, BandAndModeTablesIgnoreCaseOnly) {
    struct { const char* name; int band, mode; } cases[] = {
        {"80m", 1, 0}, {"80M", 1, 0}, {"40m", 1, 0}, {"20M", 1, 0}, {"15m", 1, 0}, {"10M", 1, 0},
        {"160m", 0, 0}, {"6m", 0, 0}, {"", 0, 0}, {nullptr, 0, 0}, {"20m ", 0, 0}, {"20", 0, 0},
        {"RTTY", 0, 1}, {"rtty", 0, 1}, {"RtTy", 0, 1}, {"RTTY ", 0, 0}, {"CW", 0, 0}, {"RTT", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g_bandRules.Contains(c.name), c.band) << (c.name ? c.name : "(null)");
        EXPECT_EQ(g_modeRules.Contains(c.name), c.mode) << (c.name ? c.name : "(null)");
    }
    // The band table holds six entries with "80m" twice, yet Contains still answers 1 for "80m"
    // and not a count.
    ASSERT_EQ(g_bandRules.size(), 6u);
    EXPECT_EQ(g_bandRules[0], "80m");
    EXPECT_EQ(g_bandRules[1], "80m");
}

// Only the exact keys JA, K, VE and VK get a mark, case-sensitive and without blanks. Each takes
// the last ASCII digit of the area text, so "W2ABC/7" gives 7, not 2. Text without a digit leaves
// all four marks at -1.
TEST(SetCallArea, LastDigitOfTheAreaTextForTheFourAreaEntities) {
    struct { const char* country; const char* area; int ja, k, ve, vk; } cases[] = {
        {"JA", "1", 1, -1, -1, -1},
        {"JA", "JA1ABC", 1, -1, -1, -1},
        {"K", "W2ABC/7", -1, 7, -1, -1},
        {"K", "0", -1, 0, -1, -1},
        {"VE", "VE3", -1, -1, 3, -1},
        {"VK", "x9y", -1, -1, -1, 9},
        {"VE", "abc", -1, -1, -1, -1},
        {"VK", "", -1, -1, -1, -1},
        {"ja", "1", -1, -1, -1, -1},
        {"W", "3", -1, -1, -1, -1},
        {"DL", "5", -1, -1, -1, -1},
        {"K ", "5", -1, -1, -1, -1},
        {"KH6", "6", -1, -1, -1, -1},
        {"", "5", -1, -1, -1, -1},
        {"JA", "\xB9\xB2", -1, -1, -1, -1},  // superscript digits are no digits
    };
    for (const auto& c : cases) {
        // A fresh record for each case keeps marks from carrying over between cases.
        CInfo r;
        SetCallArea(r, c.country, c.area);
        EXPECT_EQ(r.m_areaJA, c.ja) << c.country << " " << c.area;
        EXPECT_EQ(r.m_areaK, c.k) << c.country << " " << c.area;
        EXPECT_EQ(r.m_areaVE, c.ve) << c.country << " " << c.area;
        EXPECT_EQ(r.m_areaVK, c.vk) << c.country << " " << c.area;
    }
}

// Seven keys are matched exactly: "UA2/f" passes but "UA2/F", "ua" and "UA9 " do not.
TEST(UsesRussianUi, ExactEntityKeys) {
    for (const char* key : {"UA", "UA2", "UA2/f", "UA9", "UN", "UR", "EU"}) EXPECT_EQ(UsesRussianUi(key), 1) << key;
    for (const char* key : {"ua", "UA2/F", "UA9 ", "DL", "", "UA1", "EA"}) EXPECT_EQ(UsesRussianUi(key), 0) << key;
}

}  // namespace
