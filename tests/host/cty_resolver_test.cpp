/*
 * Tests the call resolver, which loads a country-file text (the fixture kCty here, or the
 * installed file at STATS_CTY_DAT) and maps a call to four results: whether an entity was found,
 * its entity key, its continent and an area text. The fixture tests check the resolution rules
 * group by group, how EntityKeyFor turns a primary prefix into a key, and that malformed entries
 * are reported with their line and skipped while the rest still loads. They also check that a load
 * with no entities fails and clears an earlier load, and that ResolveLog overwrites each QSO's
 * fields. The installed-file tests skip when the file cannot be opened. The last of them checks
 * that every visible box on the continent pages is reached by some call in that file, on a page of
 * the continent the file gives, except for the boxes listed in kUnreachable.
 */
#include "host/cty_resolver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "views/continent_pages.h"
#include "tests/support/country_file.h"

namespace {

// A country file cut down to what the rules below need.
const char* const kCty =
    "United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:\n"
    "    AA,K,N,W,=KH6XYZ,=W1AW/MM;\n"
    "Hawaii:                   31:  61:  OC:   21.12:   157.48:    10.0:  KH6:\n"
    "    AH6,KH6,KH7,NH6,WH6;\n"
    "Mariana Islands:          27:  64:  OC:   15.18:  -145.72:   -10.0:  KH0:\n"
    "    KH0;\n"
    "Kure Island:              31:  61:  OC:   29.00:   178.00:    10.0:  KH7K:\n"
    "    AH7K,KH7K,NH7K,WH7K;\n"
    "Germany:                  14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
    "    DA,DL;\n"
    "Japan:                    25:  45:  AS:   36.40:  -138.38:    -9.0:  JA:\n"
    "    JA,JF;\n"
    "France:                   14:  27:  EU:   46.00:    -2.00:    -1.0:  F:\n"
    "    F;\n"
    "England:                  14:  27:  EU:   52.77:     1.47:     0.0:  G:\n"
    "    G,M;\n"
    "Asiatic Turkey:           20:  39:  AS:   39.18:   -35.65:    -2.0:  TA:\n"
    "    TA,TC;\n"
    "European Turkey:          20:  39:  EU:   41.02:   -28.97:    -2.0:  *TA1:\n"
    "    TA1,TC1,=TC100A;\n"
    "European Russia:          16:  29:  EU:   53.65:   -41.37:    -4.0:  UA:\n"
    "    R,U;\n"
    "Asiatic Russia:           17:  30:  AS:   55.88:   -84.08:    -7.0:  UA9:\n"
    "    UA9,R9(17)[30]<55.0/-73.0>~-6.0~,=RA9XYZ{EU},\n"
    "    R8(18)[31]{as}~-7.0~;\n"
    "Sov Mil Order of Malta:   15:  28:  EU:   41.90:   -12.43:    -1.0:  1A:\n"
    "    1A;\n"
    "Bouvet:                   38:  67:  AF:  -54.42:    -3.38:    -1.0:  3Y/B:\n"
    "    =3Y0J;\n"
    "Antarctica:               13:  74:  SA:  -90.00:     0.00:     0.0:  CE9:\n"
    "    =KC4/W3ASA;\n"
    "Amsterdam & St. Paul Is.: 39:  68:  AF:  -37.85:   -77.53:    -5.0:  FT5Z:\r\n"
    "    FT5Z;\r\n";

// Uses EXPECT rather than ASSERT so that a broken load still returns a resolver and every test
// built on it reports its own failures. Problems() must be empty because kCty is meant to be fully
// readable, including its last entity, which ends in CRLF instead of LF.
CallResolver FixtureResolver() {
    CallResolver resolver;
    Text error;
    EXPECT_TRUE(resolver.LoadFromText(kCty, &error)) << error;
    EXPECT_TRUE(resolver.Problems().empty());
    return resolver;
}

// Key, continent and area are compared as exact text, so an empty string means the field must be
// empty. The area can be set even when found is false, as the "QQ1ABC" and "/MM" cases show.
struct Expected {
    const char* call;
    bool found;
    const char* key;
    const char* continent;
    const char* area;
};

// All four fields are checked for every case, and each failure is tagged with the call, so a
// single case can report several mismatches.
void ExpectResolves(const CallResolver& resolver, const Expected& e) {
    const CallResolver::Resolution r = resolver.Resolve(e.call);
    EXPECT_EQ(r.found, e.found) << e.call;
    EXPECT_EQ(r.entityKey, e.key) << e.call;
    EXPECT_EQ(r.continent, e.continent) << e.call;
    EXPECT_EQ(r.areaText, e.area) << e.call;
}

TEST(CallResolverRules, ResolvesByTheContestLoggersRules) {
    const CallResolver resolver = FixtureResolver();
    // kCty has 16 entity headers but 15 entities count. European Turkey, whose primary prefix
    // starts with '*', is the one not counted, and its calls resolve to TA in Asia, as the
    // WAE-only cases below expect.
    EXPECT_EQ(resolver.EntityCount(), 15u);  // European Turkey left out
    // One group per rule of README.md, "How calls are resolved".
    const struct {
        const char* rule;
        Expected e;
    } cases[] = {
        {"longest prefix", {"W1AW", true, "K", "NA", "1"}},
        {"longest prefix", {"KH6ABC", true, "KH6", "OC", "6"}},
        {"longest prefix", {"KH7ABC", true, "KH6", "OC", "7"}},
        {"longest prefix", {"KH7KA", true, "KH7K", "OC", "7"}},
        {"longest prefix", {"M0ABC", true, "G", "EU", "0"}},
        {"call without a digit", {"RAEM", true, "UA", "EU", ""}},
        {"exact call", {"KH6XYZ", true, "K", "NA", "6"}},
        {"exact call", {"KH6XYZA", true, "KH6", "OC", "6"}},
        {"exact call", {"KC4/W3ASA", true, "CE9", "SA", "4"}},
        {"exact call", {"KC4/W3ASB", true, "K", "NA", "4"}},
        {"exact call", {"W1AW/MM", true, "K", "NA", "1"}},
        {"exact call after a designator", {"KH6XYZ/P", true, "K", "NA", "6"}},
        {"exact call after a designator", {"KC4/W3ASA/P", true, "CE9", "SA", "4"}},
        {"designator", {"DL1ABC/P", true, "DL", "EU", "1"}},
        {"designator", {"DL1ABC/M", true, "DL", "EU", "1"}},
        {"designator", {"DL1ABC/A", true, "DL", "EU", "1"}},
        {"designator", {"DL1ABC/QRP", true, "DL", "EU", "1"}},
        {"designator", {"DL1ABC/QRPP", true, "DL", "EU", "1"}},
        {"designator", {"DL1ABC/LH", true, "DL", "EU", "1"}},
        {"designator only after the call", {"M/DL1ABC", true, "G", "EU", ""}},
        {"maritime and aeronautical mobile", {"DL1ABC/MM", false, "", "", "1"}},
        {"maritime and aeronautical mobile", {"W1AW/AM", false, "", "", "1"}},
        {"maritime and aeronautical mobile", {"UA9ABC/MM/3", false, "", "", "3"}},
        {"prefix/call", {"KH6/W1AW", true, "KH6", "OC", "6"}},
        {"prefix/call", {"F/DL1ABC", true, "F", "EU", ""}},
        {"prefix/call", {"KH6/W1AW/P", true, "KH6", "OC", "6"}},
        {"call/prefix", {"W1AW/KH6", true, "KH6", "OC", "6"}},
        {"call/prefix", {"DL1ABC/F", true, "F", "EU", ""}},
        {"two parts: the shorter one that resolves", {"XYZ/DL1ABC", true, "DL", "EU", "1"}},
        {"two parts: the shorter one that resolves", {"KH7KA/W1AW", true, "K", "NA", "1"}},
        {"two parts as long: the first", {"W1AW/DL1A", true, "K", "NA", "1"}},
        {"two parts as long: the first", {"DL1A/W1AW", true, "DL", "EU", "1"}},
        {"call/digit", {"UA9ABC/3", true, "UA", "EU", "3"}},
        {"call/digit", {"RW8T/1", true, "UA", "EU", "1"}},
        {"call/digit", {"K5DJ/1", true, "K", "NA", "1"}},
        {"call/digit", {"JF3IYW/2", true, "JA", "AS", "2"}},
        {"call/digit", {"UA3ABC/9", true, "UA9", "AS", "9"}},
        {"call/digit", {"KH6ABC/0", true, "KH0", "OC", "0"}},
        {"call/digit", {"K5DJ/1/P", true, "K", "NA", "1"}},
        {"call/digit", {"QQ1ABC/3", false, "", "", "3"}},
        {"call/digit: the made call by its prefix", {"RA8XYZ/9", true, "UA", "EU", "9"}},
        {"call/digit: the made call by its prefix", {"KH6XYZ/3", true, "K", "NA", "3"}},
        {"call/digit after two parts: the deciding part", {"KH6/W1AW/0", true, "KH0", "OC", "0"}},
        {"call/digit after two parts: the deciding part", {"XYZ/UA9ABC/3", true, "UA", "EU", "3"}},
        {"call/digit on a part without a digit", {"RAEM/3", true, "UA", "EU", "3"}},
        {"call/digit on a part without a digit", {"F/DL1ABC/5", true, "F", "EU", "5"}},
        {"WAE-only entity", {"TA1ABC", true, "TA", "AS", "1"}},
        {"WAE-only entity", {"TC100A", true, "TA", "AS", "0"}},
        {"continent override", {"R9ABC", true, "UA9", "AS", "9"}},
        {"continent override", {"RA9XYZ", true, "UA9", "EU", "9"}},
        {"continent override", {"R8ABC", true, "UA9", "AS", "8"}},
        {"key of the windows", {"1A0KM", true, "1A0", "EU", "0"}},
        {"key of the windows", {"3Y0J", true, "3Y/b", "AF", "0"}},
        {"key of the windows", {"FT5ZM", true, "FT/z", "AF", "5"}},
        {"spelling", {" dl1abc ", true, "DL", "EU", "1"}},
        {"spelling", {"Kh6/w1aw", true, "KH6", "OC", "6"}},
        {"spelling", {"DL1ABC/", true, "DL", "EU", "1"}},
        {"spelling", {"", false, "", "", ""}},
        {"spelling", {"/", false, "", "", ""}},
        {"spelling", {"//P", false, "", "", ""}},
        {"spelling", {"QQ1ABC", false, "", "", "1"}},
        {"spelling", {"DL1-ABC", false, "", "", ""}},
        {"spelling", {"DL1\xC4" "BC", false, "", "", ""}},
    };
    // SCOPED_TRACE adds the rule group to every failure raised inside ExpectResolves while c is in
    // scope.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ExpectResolves(resolver, c.e);
    }
}

// EntityKeyFor is static and needs no loaded file. The table fixes how primary prefixes become
// keys: a leading '*' and surrounding blanks are dropped, some prefixes map to another key ("1A"
// gives "1A0", "PY0S" gives "PY0P"), and the part after '/' comes out in lower case ("3Y/B" gives
// "3Y/b").
TEST(CallResolverRules, EntityKeyForPrimaryPrefix) {
    struct Case {
        const char* primary;
        const char* key;
    } const cases[] = {
        {"DL", "DL"},     {"UA9", "UA9"},   {"*TA1", "TA1"}, {"1A", "1A0"},     {"VK0M", "VK0"},
        {"HK0/m", "HK0"}, {"PY0S", "PY0P"}, {"E5/n", "E5"},  {"E5/s", "E5"},    {"FO/a", "FO0"},
        {"FO/m", "FO0"},  {"FT/z", "FT/z"}, {"FT5Z", "FT/z"}, {"3Y/B", "3Y/b"}, {"JD/O", "JD/o"},
        {"fr/T", "FT/t"}, {" KH5 ", "KH5"},
    };
    // Each mismatch is reported with the primary prefix it came from.
    for (const Case& c : cases) EXPECT_EQ(CallResolver::EntityKeyFor(c.primary), c.key) << c.primary;
}

TEST(CallResolverLoading, MalformedEntriesAreReportedWithTheirLineAndSkipped) {
    // The numbers in the right-hand comments are the 1-based line numbers that Problems() is
    // expected to report for each entry.
    const char* const text =
        "Germany:                  14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"  // 1
        "    DA,DL(14,DO{XY},DR;\n"                                                   // 2: two bad aliases
        "Nowhere:                  14:  28:  EU:   51.00:\n"                          // 3: too few fields
        "    QQ,QR;\n"                                                                // 4: passed over
        "Atlantis:                 14:  28:  XX:    0.00:     0.00:     0.0:  ZZ:\n"  // 5: bad continent
        "    ZZ;\n"                                                                   // 6
        "    KK,KL;\n"                                                                // 7: outside an entity
        "France:                   14:  27:  EU:   46.00:    -2.00:    -1.0:  F:\n"   // 8
        "    F,TM,\n"                                                                 // 9: no ';' ...
        "Italy:                    15:  28:  EU:   42.82:   -12.58:    -1.0:  I:\n"   // 10
        "    I,DA; more\n"                                                            // 11: dupe, text after ';'
        "Spain:                    14:  37:  EU:   40.37:     4.88:    -1.0:  EA:\n"  // 12
        "    EA,\n";                                                                  // 13: no ';' at the end
    // The load still succeeds, because at least one entity survives the problems.
    CallResolver resolver;
    Text error;
    ASSERT_TRUE(resolver.LoadFromText(text, &error)) << error;
    // Four entities are kept: Germany, France, Italy and Spain. Nowhere (too few fields) and
    // Atlantis (bad continent) are dropped together with their alias lines, which is why QQ and ZZ
    // do not resolve.
    EXPECT_EQ(resolver.EntityCount(), 4u);

    // The expected problems, in report order. Two entries may share a line, and each is matched as
    // a substring of its message. The unterminated France and Spain entries are reported at their
    // header lines, 8 and 12, not at their alias lines.
    const std::vector<std::pair<int, const char*>> expected = {
        {2, "unreadable alias 'DL(14'"}, {2, "unreadable alias 'DO{XY}'"}, {3, "eight fields"},
        {5, "continent 'XX'"},           {7, "outside an entity"},         {8, "not ended by ';'"},
        {11, "'DA' already belongs to Germany"},                           {11, "text after ';'"},
        {12, "not ended by ';'"},
    };
    // The count must match exactly, so an extra or missing problem fails the test before the
    // per-entry checks run.
    ASSERT_EQ(resolver.Problems().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(resolver.Problems()[i].line, expected[i].first) << i;
        EXPECT_NE(resolver.Problems()[i].message.find(expected[i].second), Text::npos)
            << resolver.Problems()[i].message;
    }

    // What could be read still resolves.
    const Expected cases[] = {
        {"DR1A", true, "DL", "EU", "1"}, {"DA1A", true, "DL", "EU", "1"}, {"TM5A", true, "F", "EU", "5"},
        {"I1AB", true, "I", "EU", "1"},  {"EA3A", true, "EA", "EU", "3"}, {"QQ1A", false, "", "", "1"},
        {"ZZ1A", false, "", "", "1"},    {"KK1A", false, "", "", "1"},    {"DO1A", false, "", "", "1"},
    };
    // The aliases that could be read still resolve. DR is kept after the two bad aliases, DA stays
    // with Germany despite Italy's duplicate, and TM and EA resolve although their entries lack a
    // ';'. The unresolved calls still get the digit as their area.
    for (const Expected& e : cases) ExpectResolves(resolver, e);
}

TEST(CallResolverLoading, FailsWithoutEntities) {
    CallResolver resolver;
    Text error;
    EXPECT_FALSE(resolver.LoadFromText("", &error));
    EXPECT_EQ(error, "no entities");
    EXPECT_FALSE(resolver.LoadFromText("just some text\n", &error));
    EXPECT_NE(error.find("line 1"), Text::npos) << error;
    EXPECT_FALSE(resolver.LoadFromText("Shetland: 14: 27: EU: 60.50: 1.50: 0.0: *GM/s:\n  =GB2SLH;\n", &error));

    // A failed load leaves nothing of an earlier one behind.
    ASSERT_TRUE(resolver.LoadFromText(kCty, &error));
    // A missing file fails with its path in the error. Because the resolver is empty afterwards, a
    // failed Load also discards the kCty entities from the successful load just before it.
    EXPECT_FALSE(resolver.Load("/nonexistent/cty.dat", &error));
    EXPECT_NE(error.find("/nonexistent/cty.dat"), Text::npos) << error;
    EXPECT_EQ(resolver.EntityCount(), 0u);
    EXPECT_FALSE(resolver.Resolve("W1AW").found);
}

// ResolveLog fills ownCountry and ownContinent from ownCall. It overwrites the country, continent
// and area of every QSO, so each "stale" value is replaced, with empty text where the call does
// not resolve.
TEST(CallResolverLoading, ResolveLogFillsQsosAndOwnStation) {
    const CallResolver resolver = FixtureResolver();
    HostLog log;
    log.ownCall = "DL1ABC";
    for (const char* call : {"KH6/W1AW", "W1AW/MM", "QQ1ABC", "TA1ABC"}) {
        HostQso qso;
        qso.call = call;
        qso.country = qso.continent = qso.areaText = "stale";
        log.qsos.push_back(qso);
    }
    ResolveLog(resolver, log);
    EXPECT_EQ(log.ownCountry, "DL");
    EXPECT_EQ(log.ownContinent, "EU");
    // One row per QSO, in order. W1AW/MM gets K despite the /MM rule because kCty lists =W1AW/MM
    // as an exact call. QQ1ABC finds no entity but keeps area "1".
    const char* const expected[][3] = {{"KH6", "OC", "6"}, {"K", "NA", "1"}, {"", "", "1"}, {"TA", "AS", "1"}};
    for (size_t i = 0; i < log.qsos.size(); ++i) {
        EXPECT_EQ(log.qsos[i].country, expected[i][0]) << log.qsos[i].call;
        EXPECT_EQ(log.qsos[i].continent, expected[i][1]) << log.qsos[i].call;
        EXPECT_EQ(log.qsos[i].areaText, expected[i][2]) << log.qsos[i].call;
    }
}

// --- The installed country file -------------------------------------------

bool LoadInstalled(CallResolver& resolver) {
    // Returns false only when the file cannot be opened, and callers then skip. Once the file
    // opens, a failed load or any reported problem fails the test. The message after the second
    // EXPECT is evaluated only on failure, so Problems()[0] is read only when the list is not
    // empty.
    Text error;
    std::ifstream probe(STATS_CTY_DAT);
    if (!probe) return false;
    EXPECT_TRUE(resolver.Load(STATS_CTY_DAT, &error)) << error;
    EXPECT_TRUE(resolver.Problems().empty()) << resolver.Problems()[0].line << ": "
                                             << resolver.Problems()[0].message;
    return true;
}

// The expected keys and continents depend on the installed file's contents, not on kCty. The cases
// cover each continent, WAE-only entities, portable forms and exact-call entries.
TEST(CallResolverInstalled, ResolvesCallsOfEveryContinent) {
    CallResolver resolver;
    if (!LoadInstalled(resolver)) GTEST_SKIP() << STATS_CTY_DAT << " is not installed";
    const Expected cases[] = {
        // Europe
        {"DL1ABC", true, "DL", "EU", "1"}, {"2E0ACE", true, "G", "EU", "0"}, {"OH0X", true, "OH0", "EU", "0"},
        {"RA3ABC", true, "UA", "EU", "3"}, {"RA2FA", true, "UA2", "EU", "2"}, {"SM5XYZ", true, "SM", "EU", "5"},
        {"IT9ABC", true, "I", "EU", "9"},    // Sicily counts for WAE only
        {"4U1VIC", true, "OE", "EU", "1"},   // so does the Vienna centre
        // Africa
        {"ZS6ABC", true, "ZS", "AF", "6"}, {"CN8ABC", true, "CN", "AF", "8"}, {"EA8ABC", true, "EA8", "AF", "8"},
        {"SU1ABC", true, "SU", "AF", "1"}, {"VK0EK", true, "VK0H", "AF", "0"},
        // Asia
        {"JA1ABC", true, "JA", "AS", "1"}, {"BY1ABC", true, "BY", "AS", "1"}, {"UA9ABC", true, "UA9", "AS", "9"},
        {"TA1ABC", true, "TA", "AS", "1"},  // European Turkey counts for WAE only
        {"JD1AMA", true, "JD/o", "AS", "1"},
        // North America
        {"W1AW", true, "K", "NA", "1"}, {"VE3ABC", true, "VE", "NA", "3"}, {"KP4ABC", true, "KP4", "NA", "4"},
        {"4U1UN", true, "4U1U", "NA", "1"},
        // South America
        {"PY2ABC", true, "PY", "SA", "2"}, {"LU1ABC", true, "LU", "SA", "1"}, {"HK0NA", true, "HK0", "SA", "0"},
        {"3Y0X", true, "3Y/p", "SA", "0"},
        // Oceania
        {"VK2ABC", true, "VK", "OC", "2"}, {"ZL1ABC", true, "ZL", "OC", "1"}, {"KH6ABC", true, "KH6", "OC", "6"},
        {"E51ABC", true, "E5", "OC", "1"}, {"FO0ERI", true, "FO0", "OC", "0"}, {"VK0MM", true, "VK0", "OC", "0"},
        {"JD1BMM", true, "JD/m", "OC", "1"},
        // portable forms and exact-call entries
        {"K5DJ/1", true, "K", "NA", "1"}, {"KH6/W1AW", true, "KH6", "OC", "6"},
        {"UA9ABC/3", true, "UA", "EU", "3"}, {"RW8T/1", true, "UA", "EU", "1"},
        {"JF3IYW/2", true, "JA", "AS", "2"}, {"KH6ABC/0", true, "KH0", "OC", "0"},
        {"KL7ABC/1", true, "KL", "NA", "1"}, {"KH7X/NZ7", true, "K", "NA", "7"},
        {"Z38/DL2JRM", true, "Z3", "EU", "8"}, {"ER/UT1ZZ", true, "ER", "EU", ""},
        {"N6QEK/KL7", true, "KL", "NA", "7"}, {"W/DL1ABC", true, "K", "NA", ""},
        {"UA3ABC/9", true, "UA9", "AS", "9"}, {"RAEM/3", true, "UA9", "AS", "3"},
        {"KL7CE/1", true, "K", "NA", "1"}, {"W1AW/DL1A", true, "K", "NA", "1"},
        {"M/DL1ABC", true, "G", "EU", ""}, {"DL1ABC/M", true, "DL", "EU", "1"},
        {"W1AW/KH6", true, "KH6", "OC", "6"}, {"EA8/DL1ABC", true, "EA8", "AF", "8"},
        {"VE3ABC/7", true, "VE", "NA", "7"}, {"DL1ABC/P", true, "DL", "EU", "1"},
        {"W1AW/MM", false, "", "", "1"}, {"4U1ITU", true, "4U1I", "EU", "1"},
        {"4U1ITU/P", true, "4U1I", "EU", "1"}, {"1A0KM", true, "1A0", "EU", "0"},
        {"3Y0J", true, "3Y/b", "AF", "0"}, {"KC4/W3ASA", true, "CE9", "SA", "4"},
        {"II0PN/MM", true, "I", "EU", "0"},  // the file lists this /MM call
    };
    // Each failure is tagged with its call by ExpectResolves.
    for (const Expected& e : cases) ExpectResolves(resolver, e);
}

// Boxes of the continent pages that no call in cty.dat can tick, and why.
const std::map<Text, const char*> kUnreachable = {
    {"4U1V", "Vienna International Centre counts for WAE only (*4U1V); its calls resolve to OE"},
    {"IT", "Sicily counts for WAE only (*IT9); its calls resolve to I"},
    {"TA1", "European Turkey counts for WAE only (*TA1); its calls resolve to TA"},
    {"KH5K", "Kingman Reef was deleted from DXCC in 2016 and is no longer in cty.dat"},
};

// The continent a page stands for: its tab label without the blanks.
Text ContinentOf(const ContinentPage& page) {
    // The result must match the continent codes that Resolve returns, because it is compared with
    // them in the test below.
    Text continent;
    for (const char* c = page.tabLabel; *c; ++c)
        if (*c != ' ') continent += *c;
    return continent;
}

using testsupport::CallsInFile;

// Resolves every call found in the installed file, then checks each visible continent-page box
// against the keys and continents that those calls produced.
TEST(CallResolverInstalled, EveryWindowKeyIsReachable) {
    CallResolver resolver;
    if (!LoadInstalled(resolver)) GTEST_SKIP() << STATS_CTY_DAT << " is not installed";

    // A key can be reached with more than one continent, for example through continent overrides,
    // so each key keeps the set of continents it came with.
    std::map<Text, std::set<Text>> reached;  // key -> continents it came with
    for (const Text& call : CallsInFile(STATS_CTY_DAT)) {
        const CallResolver::Resolution r = resolver.Resolve(call);
        if (r.found) reached[r.entityKey].insert(r.continent);
    }
    // More than 300 distinct keys shows that the file was really read, so an empty or truncated
    // file cannot pass the box checks by accident.
    ASSERT_GT(reached.size(), 300u);

    // The continents of the pages that list a key ("3W", "E4" and "SU" stand
    // on the African and the Asian page).
    std::map<Text, std::set<Text>> pagesOf;
    // Null entries in a box's key array are skipped. A key that appears on several pages collects
    // every page's continent.
    for (const ContinentPage& page : kContinentPages)
        for (int f = 0; f < page.boxCount; ++f)
            for (const char* key : page.Box(f).keys)
                if (key) pagesOf[key].insert(ContinentOf(page));

    for (const ContinentPage& page : kContinentPages)
        for (int f = 0; f < page.boxCount; ++f) {
            const ContinentBox& box = page.Box(f);
            // Hidden boxes are not checked at all, not even against the exception list.
            if (box.hidden) continue;
            const Text name = Text(page.className) + " " + box.caption;
            bool found = false, onItsPage = false;
            // A box counts as found when any of its keys was reached. It is on its page when any
            // continent seen for such a key is among the pages that list that key.
            for (const char* key : box.keys) {
                const auto hit = key ? reached.find(key) : reached.end();
                if (hit == reached.end()) continue;
                found = true;
                // One of the pages that list the key is the continent cty.dat gives.
                for (const Text& continent : hit->second) onItsPage = onItsPage || pagesOf[key].count(continent);
            }
            // A box on the exception list must stay unreachable. The test fails once a call
            // reaches it, so the list cannot go stale.
            if (kUnreachable.count(box.caption)) {
                EXPECT_FALSE(found) << name << " is reachable now: take it off the exception list";
                continue;
            }
            EXPECT_TRUE(found) << "no call in cty.dat gives a key of " << name;
            // The page check only makes sense for a reached key, so it runs only when found is
            // true.
            if (found) {
                EXPECT_TRUE(onItsPage) << name << ": its key resolves to a continent whose page does not list it";
            }
        }
}

}  // namespace
