// The statistics summary: band order, dupes, empty calls, entities and
// areas per band, the rate windows, "Last QSO", the bad-QSO count, the
// per-slot tables, the score, and two whole summaries byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/profile.h"
#include "reports/summary.h"
#include "support/faulty_files.h"
#include "support/host_calls.h"

namespace {

using namespace testsupport;

// Tests for the engine's statistics summary, which Result() returns as plain text or, with
// g_htmlOutput set, as HTML. Each test fills the log through Add and Remove, or edits the bad-QSO
// file, then compares the summary with expected text and with the engine's state: the per-slot
// tables, g_claimedScore, g_badQsoCount and the "Claimed" key in the settings file. SummaryFiles
// installs a CountingFiles object so that tests can count file writes and bad-QSO file reads
// between two summaries. Tests that loop over cases call DoReset(Reset()) before each case so that
// no log or own station carries over.
class Summary : public EngineTest {
protected:
    // Many tests switch to HTML output, so the switch is set back to plain text here, before the
    // base fixture tears down.
    void TearDown() override {
        g_htmlOutput = 0;
        EngineTest::TearDown();
    }
    // The rate tests need times on the day after the default QSO day; the seconds default to zero.
    static HostDateTime Aug20(int hour, int minute, int second = 0) { return At(2017, 8, 20, hour, minute, second); }
    // Expected files are read from STATS_EXPECTED_DIR, which is fed in from outside this file, and
    // compared byte for byte, so line ends and spacing must match exactly.
    static std::string Expected(const char* name) { return ReadFile(std::string(STATS_EXPECTED_DIR) + "/" + name); }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    static const char* const kEmptyTail;
};

// The end of a plain summary that has no band rows: all totals are zero, and the text stops after
// the score line with no rate lines.
const char* const Summary::kEmptyTail =
    "Total\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\nDupe\t 0\r\nBad QSO\t 0\r\n\r\nScore: 0*(0+0+0+0+0) = 0\r\n";
// The head of every plain summary for own call DL0TST. It is followed by one row per band with the
// columns QSOs, points, DXCC and the K, JA, VE and VK area counts.
const char* const kPlainHead =
    "\t   SARTG-WW-RTTY Contest 19.08-20.08.2017 \r\n\t       Contestant: DL0TST\r\nBand\tQSOs\tPoints\tDXCC\t K "
    "\tJA\tVE\tVK\r\n";

// The log of the expected files in expected/: five bands, every kind of
// point and multiplier, dupes, three refused QSOs, and the rate windows
// against the last entry (a dupe at 20 August 10:00).
void GoldenLog() {
    // The aug19 lambda takes its date from Utc; only the aug20 times set the date by hand.
    auto aug19 = [](int h, int m) { return Utc(h, m); };
    auto aug20 = [](int h, int m) { return At(2017, 8, 20, h, m); };
    Add(Qso().Band("20m").Time(aug19(12, 5)).Call("DL1AAA").From("DL", "EU"));
    Add(Qso().Band("20m").Time(aug19(12, 10)).Call("SM5BBB").From("SM", "EU"));
    Add(Qso().Band("20m").Time(aug19(12, 15)).Call("W1AW").From("K", "NA").Area("1"));
    Add(Qso().Band("20m").Time(aug19(12, 20)).Call("K6XYZ").From("K", "NA").Area("6"));
    Add(Qso().Band("20m").Time(aug19(12, 25)).Call("JA1ABC").From("JA", "AS").Area("1"));
    // A dupe of the first QSO on the same band. It adds to the Dupe row and not to the points.
    Add(Qso().Band("20m").Time(aug19(12, 30)).Call("DL1AAA").From("DL", "EU"));  // dupe
    Add(Qso().Band("40m").Time(aug19(13, 0)).Call("VE3ABC").From("VE", "NA").Area("3").Freq(7040000));
    Add(Qso().Band("40m").Time(aug19(13, 5)).Call("DL1AAA").From("DL", "EU").Freq(7040000));
    Add(Qso().Band("40m").Time(aug19(13, 10)).Call("VK2ABC").From("VK", "OC").Area("2").Freq(7040000));
    // Refused for its band, so it has no row and does not appear in the slot-0 table. It counts as
    // a bad QSO.
    Add(Qso().Band("160m").Time(aug19(13, 15)).Call("G3XYZ").From("G", "EU").Freq(1840000));  // refused
    Add(Qso().Band("80m").Time(aug19(14, 0)).Call("OK1ABC").From("OK", "EU").Freq(3580000));
    Add(Qso().Band("80m").Time(aug19(14, 5)).Call("W2ABC").From("K", "NA").Area("2").Freq(3580000));
    // Refused for its CW mode.
    Add(Qso().Band("80m").Time(aug19(14, 10)).Call("OH2XX").From("OH", "EU").Mode("CW"));  // refused
    Add(Qso().Band("15m").Time(aug20(9, 0)).Call("JA7XYZ").From("JA", "AS").Area("7").Freq(21080000));
    Add(Qso().Band("15m").Time(aug20(9, 5)).Call("VK3ABC").From("VK", "OC").Area("3").Freq(21080000));
    Add(Qso().Band("15m").Time(aug20(9, 20)).Call("ZS6ABC").From("ZS", "AF").Freq(21080000));
    Add(Qso().Band("10m").Time(aug20(9, 50)).Call("PY2ABC").From("PY", "SA").Freq(28080000));
    // Refused because it has an empty received number. Together with the 160m and CW entries it
    // makes the bad-QSO count of 3.
    Add(Qso().Band("10m").Time(aug20(9, 52)).Call("LU1ABC").From("LU", "SA").NrRcvd(""));  // refused
    Add(Qso().Band("10m").Time(aug20(9, 55)).Call("VE7ABC").From("VE", "NA").Area("7").Freq(28080000));
    Add(Qso().Band("10m").Time(aug20(9, 58)).Call("F5ABC").From("F", "EU").Freq(28080000));
    // The last entry is a dupe on 10m. The rate windows are measured from its time, and "Last QSO"
    // looks for the latest scoring QSO on its band.
    Add(Qso().Band("10m").Time(aug20(10, 0)).Call("PY2ABC").From("PY", "SA").Freq(28080000));  // dupe
}

TEST_F(Summary, WholePlainTextSummary) {
    GoldenLog();
    EXPECT_EQ(Result(), Expected("summary.txt"));
}

TEST_F(Summary, WholeHtmlSummary) {
    GoldenLog();
    // The version is set because the HTML form of the summary prints it and the plain text does
    // not.
    setVersion("2.20");
    EXPECT_EQ(Result(), Expected("summary.html"));
}

TEST_F(Summary, SlotTablesOfTheWholeSummary) {
    GoldenLog();
    // The text is not checked here; the call only fills the tables that the assertions below read.
    Result();
    // Slot 0 stays empty because the only 160m QSO was refused. Slots 1 to 5 hold 80m, 40m, 20m,
    // 15m and 10m, as their contents show.
    EXPECT_TRUE(g_slotMults[0].empty());
    // Each list keeps first-seen order: an entity, then its entity-and-area entry when that entry
    // is new. K appears once even though two K QSOs were worked on 80m.
    EXPECT_EQ(g_slotMults[1], (TextList{"OK", "K", "K2"}));
    EXPECT_EQ(g_slotMults[2], (TextList{"VE", "VE3", "DL", "VK", "VK2"}));
    EXPECT_EQ(g_slotMults[3], (TextList{"DL", "SM", "K", "K1", "K6", "JA", "JA1"}));
    EXPECT_EQ(g_slotMults[4], (TextList{"JA", "JA7", "VK", "VK3", "ZS"}));
    EXPECT_EQ(g_slotMults[5], (TextList{"PY", "VE", "VE7", "F"}));
    EXPECT_EQ(g_slotAreasK[1], (TextList{"K2"}));
    EXPECT_EQ(g_slotAreasK[3], (TextList{"K1", "K6"}));
    EXPECT_EQ(g_slotAreasJA[3], (TextList{"JA1"}));
    EXPECT_EQ(g_slotAreasJA[4], (TextList{"JA7"}));
    EXPECT_EQ(g_slotAreasVE[2], (TextList{"VE3"}));
    EXPECT_EQ(g_slotAreasVE[5], (TextList{"VE7"}));
    EXPECT_EQ(g_slotAreasVK[2], (TextList{"VK2"}));
    EXPECT_EQ(g_slotAreasVK[4], (TextList{"VK3"}));
    for (int slot : {0, 2, 4, 5}) EXPECT_TRUE(g_slotAreasK[slot].empty()) << slot;
    // The claimed score is total points times the sum of the DXCC and the four area columns.
    EXPECT_EQ(g_claimedScore, 4920);
    // The three refused entries of GoldenLog.
    EXPECT_EQ(g_badQsoCount, 3);
}

TEST_F(Summary, BandsInDescendingWavelengthAndTheOrderStays) {
    // Each default QSO scores 10 points and gives one DXCC, so every band row reads "1 10 1".
    for (const char* band : {"10m", "20M", "15m", "80M", "20m", "40m", "80m"}) Add(Qso().Band(band));
    const std::string text = Result();
    // Rows run from long to short wavelength. At the same wavelength the lower-case spelling comes
    // first, whichever was added first.
    const TextList order{"80m", "80M", "40m", "20m", "20M", "15m", "10m"};
    EXPECT_EQ(g_bandsUsed, order);
    size_t at = 0;
    for (const Text& band : order) {
        // Each row must be found after the previous one, so this loop checks the order of the rows
        // and not only that they are present.
        const size_t found = text.find("\r\n" + band + "\t 1\t 10\t 1\t", at);
        ASSERT_NE(found, std::string::npos) << band << " in\n" << text;
        at = found + 1;
    }
    // A QSO on a band already listed must leave g_bandsUsed unchanged.
    Add(Qso().Band("20m").Call("X"));
    EXPECT_EQ(g_bandsUsed, order);  // a known band is not appended again
}

TEST_F(Summary, DupesCountOnlyAsDupes) {
    Add(Qso().From("JA", "AS").Area("1"));
    Add(Qso().From("JA", "AS").Area("1"));
    // Same call and band as the first QSO, so it is a dupe even though it gives another entity.
    // Its K area adds nothing to the row.
    Add(Qso().From("K", "NA").Area("2"));  // a dupe under another entity
    const std::string text = Result();
    // Everything before the rate lines: one scoring QSO of 15 points, a JA area, and two dupes.
    // The score is 15*(1+0+1+0+0) = 30.
    EXPECT_EQ(text.substr(0, text.find("\r\n\r\nHourly")),
              std::string(kPlainHead) +
                  "20m\t 1\t 15\t 1\t 0\t 1\t 0\t 0\r\nTotal\t 1\t 15\t 1\t 0\t 1\t 0\t 0\r\nDupe\t 2\r\nBad QSO\t 0\r\n"
                  "\r\nScore: 15*(1+0+1+0+0) = 30");
    // The figure in brackets is the ten-minute count times 6. One QSO and 15 points give (6) and
    // (90).
    EXPECT_TRUE(Has(text, "QSO rate:     1 (6) QSOs/hour\r\nHourly (10min) pts rate:    15 (90) points/hour"));
    // The dupes add no entry to the 20m slot; only the first JA QSO fills it.
    EXPECT_EQ(g_slotMults[3], (TextList{"JA", "JA1"}));
}

TEST_F(Summary, EntriesWithAnEmptyCallCountNothing) {
    Add(Qso().Band("40m").Call("").From("JA", "AS").Area("1"));
    // A null call is matched as a dupe of the empty call before it.
    Add(Qso().Band("40m").Call(nullptr).From("JA", "AS").Area("1"));  // a dupe of the first
    ASSERT_EQ(g_log[1].m_dupe, 1);
    const std::string text = Result();
    // The 40m row exists but is all zeros, and the rate and "Last QSO" lines are still printed at
    // zero. This differs from a log with no band row at all.
    EXPECT_EQ(text, std::string(kPlainHead) + "40m\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n" +
                        "Total\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\nDupe\t 0\r\nBad QSO\t 0\r\n\r\nScore: 0*(0+0+0+0+0) = 0\r\n"
                        "\r\nHourly (10min) QSO rate:     0 (0) QSOs/hour\r\nHourly (10min) pts rate:     0 (0) "
                        "points/hour\r\n\r\nLast QSO: 0 points\r\n\r\nScored by Stats.dll, SARTG-WW-RTTY");
    // A QSO with an empty call puts nothing into its slot table.
    EXPECT_TRUE(g_slotMults[2].empty());
}

TEST_F(Summary, ABandWithoutQsosLeftGetsARowOfZerosAndEmptyLists) {
    Add(Qso().Band("40m").From("JA", "AS").Area("1"));
    Add(Qso().Call("DL1XYZ").From("DL", "EU"));
    Result();
    ASSERT_EQ(g_slotMults[2], (TextList{"JA", "JA1"}));
    // After the removal, 40m has no QSO left. Its row stays in the table at zero, and its slot
    // lists must be emptied, not kept from the earlier summary.
    Remove(Qso().Band("40m"));
    const std::string text = Result();
    // DL is the own country, so the 20m QSO scores 5 points.
    EXPECT_TRUE(Has(text, "\r\n40m\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\n20m\t 1\t 5\t 1\t 0\t 0\t 0\t 0\r\n")) << text;
    EXPECT_TRUE(g_slotMults[2].empty());
    EXPECT_TRUE(g_slotAreasJA[2].empty());
}

TEST_F(Summary, EntitiesAndAreasCountOncePerBand) {
    Add(Qso().Call("JA1AAA").From("JA", "AS").Area("1"));
    Add(Qso().Call("JA1BBB").From("JA", "AS").Area("1"));
    Add(Qso().Call("JA1AAA").Band("40m").From("JA", "AS").Area("1"));
    // An area given as "K0" shows up as "K0" in both the K column and the slot lists.
    Add(Qso().Call("K0XYZ").From("K", "NA").Area("K0"));
    // Without an area, the K entity still counts for DXCC but adds nothing to the K column.
    Add(Qso().Call("W5XYZ").From("K", "NA"));  // K without an area digit
    // DL is not one of the four area entities, so its area "5" is ignored.
    Add(Qso().Call("DL1AAA").From("DL", "EU").Area("5"));  // not an area entity
    const std::string text = Result();
    // JA counts once for DXCC on each band, and its area JA1 counts once on each band. The totals
    // add the rows: DXCC 3+1 = 4, JA 1+1 = 2. The 20m points are 15+15+15+15+5 = 65.
    EXPECT_TRUE(Has(text, "\r\n40m\t 1\t 15\t 1\t 0\t 1\t 0\t 0\r\n20m\t 5\t 65\t 3\t 1\t 1\t 0\t 0\r\nTotal\t 6\t 80\t 4"
                          "\t 1\t 2\t 0\t 0\r\n"))
        << text;
    // The score is 80*(4+1+2+0+0) = 560.
    EXPECT_TRUE(Has(text, "Score: 80*(4+1+2+0+0) = 560\r\n")) << text;
    EXPECT_EQ(g_slotMults[3], (TextList{"JA", "JA1", "K", "K0", "DL"}));
    EXPECT_EQ(g_slotAreasJA[3], (TextList{"JA1"}));
    EXPECT_EQ(g_slotAreasK[3], (TextList{"K0"}));
    EXPECT_EQ(g_slotMults[2], (TextList{"JA", "JA1"}));
    EXPECT_EQ(g_slotAreasJA[2], (TextList{"JA1"}));
}

// Two QSOs: one at T - offset (15 points), then the reference at T (5 points).
TEST_F(Summary, RateWindowsAgainstTheLastEntry) {
    const HostDateTime t = Aug20(10, 0);
    // A positive secondsBefore puts the first QSO before the reference and a negative one puts it
    // after. For example, "T - 10:00" falls inside the hour window but not the ten-minute window.
    // That gives 2 QSOs and 20 points for the hour, and 1 QSO times 6 = (6) and 5 times 6 = (30)
    // for ten minutes.
    struct { const char* what; int secondsBefore; bool hour, ten; } cases[] = {
        {"T - 9:59", 599, true, true},
        {"T - 10:00", 600, true, false},
        {"T - 59:59", 3599, true, false},
        {"T - 60:00", 3600, false, false},
        {"same time", 0, true, true},
        {"one second after T", -1, true, true},
        {"a day after T", -86400, true, true},
        {"a day before", 86400, false, false},
    };
    for (const auto& c : cases) {
        // Each case starts from a new log, so QSOs from earlier cases do not fall into the
        // windows.
        ASSERT_EQ(DoReset(Reset()), 1);
        Add(Qso().Call("K1ABC").From("K", "NA").Time(Plus(t, -c.secondsBefore)));
        Add(Qso().Call("DL1ABC").From("DL", "EU").Time(t));
        // The reference QSO itself is always counted in both windows.
        const int hourQsos = 1 + c.hour, tenQsos = 1 + c.ten;
        const int hourPoints = 5 + 15 * c.hour, tenPoints = 5 + 15 * c.ten;
        const std::string expected =
            Format("Hourly (10min) QSO rate: %5i (%i) QSOs/hour\r\nHourly (10min) pts rate: %5i (%i) points/hour\r\n",
                   hourQsos, 6 * tenQsos, hourPoints, 6 * tenPoints);
        const std::string text = Result();
        EXPECT_TRUE(Has(text, expected)) << c.what << "\n" << text;
    }
}

TEST_F(Summary, LastQsoShowsTheLatestScoringQsoOnTheLastEntrysBand) {
    // Own station DL/EU: K scores 15 points, DL scores 5 and SM scores 10. In the second case the
    // last entry is a 20m dupe, so the result is the earlier 20m K QSO (15), not the 40m SM QSO.
    // In the third case no QSO scores on 20m, so the result is 0.
    struct { const char* what; std::vector<Qso> log; int points; } cases[] = {
        {"last entry scores", {Qso().From("K", "NA"), Qso().Call("B").From("DL", "EU")}, 5},
        {"last entry a dupe",
         {Qso().From("K", "NA"), Qso().Call("B").Band("40m").From("SM", "EU"), Qso().From("K", "NA")}, 15},
        {"only a dupe of an empty call on that band",
         {Qso().Band("40m").From("SM", "EU"), Qso().Call(""), Qso().Call("")}, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(DoReset(Reset()), 1);
        for (const Qso& q : c.log) Add(q);
        EXPECT_TRUE(Has(Result(), Format("\r\nLast QSO: %i points\r\n", c.points))) << c.what;
        // The HTML form shows the same figure with a width of five.
        g_htmlOutput = 1;
        EXPECT_TRUE(Has(Result(), Format("<center>%5i</center>", c.points))) << c.what;
        g_htmlOutput = 0;
    }
}

TEST_F(Summary, BadQsoCountFromTheFile) {
    // As the table shows, a line counts unless "DUPE" or "UBN" appears after its first character.
    // The match is case-sensitive, so "dupe" in small letters counts, and so does an empty line.
    struct { const char* line; int counted; } cases[] = {
        {"QSO:  14085  RTTY  2017-08-19 1234  DL0TST  599  001  SM5AAA  599  017   WRONG BAND !!!", 1},
        {"QSO:  14085  RTTY  2017-08-19 1234  DL0TST  599  001  SM5AAA  599  017   WRONG MODE !!!", 1},
        {"QSO:  14085  RTTY  2017-08-19 1234  DL0TST  599  001  SM5AAA  599     NO RX NUMBER !!!", 1},
        {"QSO:  14085  RTTY  2017-08-19 1234  DL0TST  599  001  SM5AAA  599  017   DUPE !!!", 0},
        {"DUPE at the very start", 1},
        {"xDUPE", 0},
        {"UBN at the very start", 1},
        {"xUBN", 0},
        {"dupe in small letters", 1},
        {"", 1},
    };
    for (const auto& c : cases) {
        // kHeader comes first so that only the case's own line is judged.
        WriteFile(kBadFile, std::string(kHeader) + c.line + "\r\n");
        const std::string text = Result();
        EXPECT_EQ(g_badQsoCount, c.counted) << c.line;
        EXPECT_TRUE(Has(text, Format("\r\nBad QSO\t %i\r\n", c.counted))) << c.line;
    }
    // Without the file, the count goes back to zero.
    std::filesystem::remove(kBadFile);
    Result();
    EXPECT_EQ(g_badQsoCount, 0);
}

// A band that passes the band test only ignoring case has its own row and no
// slot: it never touches the per-slot tables.
TEST_F(Summary, BandInCapitalsHasARowButNoSlot) {
    // These entries are seeded so the test can show that the capital-letter bands leave slots 0
    // and 1 and the JA table as they were.
    g_slotMults[0] = {"untouched 0"};
    g_slotMults[1] = {"untouched 1"};
    g_slotAreasJA[0] = {"untouched JA"};
    Add(Qso().Band("80M").Call("JA1AAA").From("JA", "AS").Area("1"));
    Add(Qso().Band("20M").Call("JA2AAA").From("JA", "AS").Area("2"));
    Add(Qso().Band("20m").Call("DL1AAA").From("DL", "EU"));
    const std::string text = Result();
    // The capital-letter rows sort next to their lower-case wavelength, 20m before 20M, and the
    // totals include them.
    EXPECT_TRUE(Has(text, "\r\n80M\t 1\t 15\t 1\t 0\t 1\t 0\t 0\r\n20m\t 1\t 5\t 1\t 0\t 0\t 0\t 0\r\n"
                          "20M\t 1\t 15\t 1\t 0\t 1\t 0\t 0\r\nTotal\t 3\t 35\t 3\t 0\t 2\t 0\t 0\r\n"))
        << text;
    EXPECT_EQ(g_slotMults[0], (TextList{"untouched 0"}));
    EXPECT_EQ(g_slotMults[1], (TextList{"untouched 1"}));
    EXPECT_EQ(g_slotAreasJA[0], (TextList{"untouched JA"}));
    EXPECT_EQ(g_slotMults[3], (TextList{"DL"}));
    EXPECT_TRUE(g_slotAreasJA[3].empty());
}

TEST_F(Summary, SlotsOfBandsNotInTheLogAreLeftAsTheyAre) {
    // No 10m QSO is in the log, so the slot-5 tables keep what they held before.
    g_slotMults[5] = {"kept"};
    g_slotAreasVE[5] = {"VE9"};
    Add(Qso());
    Result();
    EXPECT_EQ(g_slotMults[5], (TextList{"kept"}));
    EXPECT_EQ(g_slotAreasVE[5], (TextList{"VE9"}));
}

TEST_F(Summary, ScoreBeyond32BitsIsPrintedAndStoredInFull) {
    std::filesystem::create_directory("Plugins");
    // 20000 different entities, each on another continent, give 15 points each: 300000 points
    // times 20000 multipliers = 6000000000. That number does not fit in 32 bits.
    for (int i = 0; i < 20000; ++i) {
        const std::string entity = "E" + std::to_string(i);
        ASSERT_EQ(Add(Qso().Call(entity.c_str()).From(entity.c_str(), "SA")), 1);
    }
    const std::string text = Result();
    // The text, the stored score and the settings file must all show the full value.
    EXPECT_TRUE(Has(text, "\r\nScore: 300000*(20000+0+0+0+0) = 6000000000\r\n")) << text.substr(0, 400);
    EXPECT_EQ(g_claimedScore, 6000000000LL);
    EXPECT_EQ(ReadProfileText(g_iniPath, g_iniSection, "Claimed"), "6000000000");
    g_htmlOutput = 1;
    EXPECT_TRUE(Has(Result(), "<center>300000 * (20000 + 0 + 0 + 0 + 0 ) = 6000000000</center>"));
}

TEST_F(Summary, ClaimedScoreInTheSettingsFile) {
    Add(Qso());
    // Because the settings file lives in the Plugins folder, it is neither created nor written
    // when that folder is missing.
    Result();  // no Plugins folder: nothing written, nothing reported
    EXPECT_FALSE(Exists("Plugins"));
    std::filesystem::create_directory("Plugins");
    WriteFile("Plugins/SARTG-WW-RTTY.ini", "[Settings]\r\nStart=1\r\nClaimed=999\r\n");
    Result();
    // The one default QSO gives 10*1 = 10, which replaces 999. The other key, Start, is kept.
    EXPECT_EQ(ReadProfileText(g_iniPath, g_iniSection, "Claimed"), "10");
    EXPECT_EQ(ReadProfileText(g_iniPath, g_iniSection, "Start"), "1");
}

TEST_F(Summary, EmptyLog) {
    // With an empty log, the text is just the head and the zero tail.
    EXPECT_EQ(Result(), std::string(kPlainHead) + kEmptyTail);
    Add(Qso().Band("160m"));
    // A refused 160m QSO adds no row but does count as a bad QSO.
    EXPECT_EQ(Result(), std::string(kPlainHead) + "Total\t 0\t 0\t 0\t 0\t 0\t 0\t 0\r\nDupe\t 0\r\nBad QSO\t 1\r\n\r\n"
                                                  "Score: 0*(0+0+0+0+0) = 0\r\n");
    g_htmlOutput = 1;
    const std::string html = Result();
    EXPECT_TRUE(Has(html, "<tr><th> <center>Total</center></th><td><center>0</center></td>")) << html;
    // Unlike the plain text, the HTML form always has the "Last QSO" and rate rows, here all at
    // zero.
    EXPECT_TRUE(Has(html, "<tr><th>Last QSO points:</small></th><td colspan=9><center>    0</center></td></tr>"
                          "<th colspan=10><center>Rate</center></th></tr><tr><th> Hourly (10min/1 hour) QSO rate: "
                          "</th><td colspan=9><center>    0 /0</center></td></tr><tr><th> Hourly (10min/1 hour) pts "
                          "rate: </th><td colspan=9><center>    0 /0</center></td></tr></table>"))
        << html;
}

TEST_F(Summary, OutputModeLeavesTheRatesOut) {
    // With export mode set by the reset, the rate lines are left out of the plain text, which ends
    // at the score line.
    ASSERT_EQ(DoReset(Reset().Export(1)), 1);
    ASSERT_NE(g_cabrilloExport, 0);
    Add(Qso().From("K", "NA"));
    const std::string text = Result();
    EXPECT_EQ(text, std::string(kPlainHead) +
                        "20m\t 1\t 15\t 1\t 0\t 0\t 0\t 0\r\nTotal\t 1\t 15\t 1\t 0\t 0\t 0\t 0\r\nDupe\t 0\r\nBad QSO\t "
                        "0\r\n\r\nScore: 15*(1+0+0+0+0) = 15\r\n");
    g_htmlOutput = 1;
    const std::string html = Result();
    // In HTML only the rates are shown as zero; the last QSO's 15 points are still printed.
    EXPECT_TRUE(Has(html, "<center>   15</center>")) << html;  // the last QSO's points stay
    EXPECT_TRUE(Has(html, "<center>    0 /0</center></td></tr><tr><th> Hourly (10min/1 hour) pts rate: </th><td "
                          "colspan=9><center>    0 /0</center>"))
        << html;
}

TEST_F(Summary, MinusOneThroughTheArgumentInEveryMode) {
    for (int html : {0, 1}) {
        g_htmlOutput = html;
        int code = 0;
        // Whether the log is empty or not and whatever the output mode, the argument comes back as
        // -1, even when it starts at 7.
        GetResult0(&code);
        EXPECT_EQ(code, -1);
        Add(Qso());
        code = 7;
        GetResult0(&code);
        EXPECT_EQ(code, -1);
    }
}

// The HTML summary goes into the host's HTML view: the operator's call is
// shown as text, never read as markup; the plain text keeps it as it is.
TEST_F(Summary, TheOperatorsCallIsTextInTheHtmlSummary) {
    // The HTML form turns <, >, &, the double quote and the single quote into entities. Text that
    // is already an entity is escaped again, so "&amp;" becomes "&amp;amp;".
    struct { const char* call; const char* shown; } cases[] = {
        {"DL0TST", "DL0TST"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"A&B", "A&amp;B"},
        {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
        {"&amp;", "&amp;amp;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_EQ(DoReset(Reset().OwnCall(c.call)), 1);
        Add(Qso());
        g_htmlOutput = 1;
        const std::string html = Result();
        EXPECT_TRUE(Has(html, std::string("<center>Contestant:  <b>") + c.shown + "</center></b><table>")) << html;
        g_htmlOutput = 0;
        // The plain text prints the call unchanged.
        EXPECT_TRUE(Has(Result(), std::string("\t       Contestant: ") + c.call + "\r\n"));
    }
}

// ---- At the cost of what changed ---------------------------------------------------

class SummaryFiles : public Summary {
protected:
    void SetUp() override {
        Summary::SetUp();
        std::filesystem::create_directory("Plugins");
        // File access goes through m_files from here on, so its counters see every write and every
        // bad-QSO read.
        SetFiles(&m_files);
    }
    void TearDown() override {
        // The counter is taken out before the base teardown, because m_files is destroyed with the
        // fixture.
        SetFiles(nullptr);
        Summary::TearDown();
    }
    CountingFiles m_files;
};

TEST_F(SummaryFiles, AskedAgainWithNothingChangedItTouchesNoFile) {
    GoldenLog();
    const std::string first = Result();
    // Only what happens after the first summary is counted.
    m_files.writes = m_files.badQsoReads = 0;
    // A call check does not count as a change to the log.
    CallCheck(Check().Call("K1ABC").Country("K").Continent("NA"));  // a call check changes nothing
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Result(), first);
    g_htmlOutput = 1;
    EXPECT_EQ(Result(), Expected("summary.html"));
    g_htmlOutput = 0;
    EXPECT_EQ(Result(), first);
    // Repeated summaries, including a switch to HTML and back, read no file and write none.
    EXPECT_EQ(m_files.writes, 0);
    EXPECT_EQ(m_files.badQsoReads, 0);
    EXPECT_EQ(g_claimedScore, 4920);
}

// Each change is summed up without reading the bad-QSO file, which the
// engine wrote itself; "Claimed" is written when the score moves.
TEST_F(SummaryFiles, ChangesAreSummedUpWithoutReadingTheBadQsoFile) {
    GoldenLog();
    Result();
    struct {
        const char* what;
        std::function<void()> change;
        const char* part;  // of the summary after it
        // True when the step changes the score. Only then must "Claimed" be written.
        bool scoreMoves;
    } steps[] = {
        {"a new QSO", [] { Add(Qso().Band("40m").Call("ZL1ABC").From("ZL", "OC").Time(At(2017, 8, 20, 10, 5))); },
         "\r\n40m\t 4\t 50\t 4\t", true},
        {"a dupe", [] { Add(Qso().Band("40m").Call("ZL1ABC").From("ZL", "OC").Time(At(2017, 8, 20, 10, 6))); },
         "\r\nDupe\t 3\r\n", false},
        {"a refused QSO", [] { Add(Qso().Band("160m").Time(At(2017, 8, 20, 10, 7))); }, "\r\nBad QSO\t 4\r\n", false},
        {"a removal", [] { Remove(Qso().Band("160m").Time(At(2017, 8, 20, 10, 7))); }, "\r\nBad QSO\t 3\r\n", false},
        {"the removal of a scoring QSO",
         [] { Remove(Qso().Band("40m").Call("ZL1ABC").From("ZL", "OC").Time(At(2017, 8, 20, 10, 5))); },
         "\r\n40m\t 3\t 35\t 3\t", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        m_files.writes = m_files.badQsoReads = 0;
        const std::string text = Result();
        EXPECT_TRUE(Has(text, step.part)) << text;
        EXPECT_EQ(m_files.badQsoReads, 0);
        // Writes happen exactly for the steps that move the score.
        EXPECT_EQ(m_files.writes > 0, step.scoreMoves);
        // After each step, "Claimed" in the file matches the score in memory.
        EXPECT_EQ(ReadProfileText(g_iniPath, g_iniSection, "Claimed"), Format("%lld", (long long)g_claimedScore));
    }
}

// "Claimed" is written when the score differs from what was last written, a
// failed write is tried again, and a new log writes it again.
TEST_F(SummaryFiles, ClaimedIsWrittenWhenItWouldChange) {
    Add(Qso());
    Result();
    ASSERT_EQ(ReadProfileText(g_iniPath, g_iniSection, "Claimed"), "10");
    // The key is changed without the engine's knowledge.
    WriteProfileText(g_iniPath, g_iniSection, "Claimed", "999");  // by hand
    Result();
    // The engine compares the score with the value it last wrote, not with the file, so the
    // hand-written 999 stays.
    EXPECT_EQ(ReadProfileText(g_iniPath, g_iniSection, "Claimed"), "999");  // nothing changed, nothing written
    Add(Qso().Call("K1ABC").From("K", "NA"));
    Result();
    // The new score is (10+15)*2 = 50.
    EXPECT_EQ(ReadProfileText(g_iniPath, g_iniSection, "Claimed"), "50");

    // Renaming the folder makes the next write fail. The JA QSO raises the score to (10+15+15)*3 =
    // 120.
    std::filesystem::rename("Plugins", "Plugins.away");
    Add(Qso().Call("JA1ABC").From("JA", "AS"));
    Result();  // the write fails
    std::filesystem::rename("Plugins.away", "Plugins");
    // Nothing changed in the log, yet the failed write is tried again here.
    Result();
    EXPECT_EQ(ReadProfileText(g_iniPath, g_iniSection, "Claimed"), "120");

    WriteProfileText(g_iniPath, g_iniSection, "Claimed", "999");
    ASSERT_EQ(DoReset(Reset()), 1);
    Add(Qso());
    Add(Qso().Call("K1ABC").From("K", "NA"));
    Add(Qso().Call("JA1ABC").From("JA", "AS"));
    Result();  // the same score as before the reset
    // The score is the same as before the reset, but a new log writes it anyway and overwrites the
    // hand-set 999.
    EXPECT_EQ(ReadProfileText(g_iniPath, g_iniSection, "Claimed"), "120");
}

// Another program edits or deletes the bad-QSO file under the plug-in: the
// file is read again, and the engine's own lines count on from there.
TEST_F(SummaryFiles, TheBadQsoFileChangedUnderThePluginIsReadAgain) {
    Add(Qso().Band("160m"));
    // Two refused 160m QSOs; the engine writes a line for each to the bad-QSO file.
    Add(Qso().Band("160m").Call("DL1XYZ"));
    ASSERT_TRUE(Has(Result(), "\r\nBad QSO\t 2\r\n"));
    const std::string wrongBand =
        "QSO:  14085  RTTY  2017-08-19 1234  DL0TST  599  001  SM5AAA  599  017   WRONG BAND !!!\r\n";
    const std::string dupe = "QSO:  14085  RTTY  2017-08-19 1234  DL0TST  599  001  SM5AAA  599  017   DUPE !!!\r\n";
    struct {
        const char* what;
        std::function<void()> edit;
        int count;
    } edits[] = {
        {"a line added", [&] { WriteFile(kBadFile, BadFile() + wrongBand); }, 3},
        {"a line of the same size, seconds later",
         [&] {
             // By this point, the first case's loop has appended a 6m line after the added one, so
             // the count is 4. Turning the last "WRONG" line into a dupe keeps the file size the
             // same and brings the count to 3.
             std::string text = BadFile();
             text.replace(text.rfind("WRONG"), 5, "DUPE ");  // the engine's last line
             WriteFile(kBadFile, text);
             // The file size does not change, so only a later modification time shows the edit.
             std::filesystem::last_write_time(kBadFile,
                                              std::filesystem::last_write_time(kBadFile) + std::chrono::seconds(2));
         },
         3},
        {"deleted", [] { std::filesystem::remove(kBadFile); }, 0},
        {"made again with a dupe and a bad line", [&] { WriteFile(kBadFile, kHeader + dupe + wrongBand); }, 1},
        {"an old copy put back", [&] {
             // Three counted lines, with a modification time older than anything the engine has
             // seen.
             WriteFile(kBadFile, kHeader + wrongBand + wrongBand + wrongBand);
             std::filesystem::last_write_time(kBadFile, std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
         }, 3},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        e.edit();
        // Each count is checked twice to show that a second summary keeps the value it read again.
        for (int again = 0; again < 2; ++again) {
            EXPECT_TRUE(Has(Result(), Format("\r\nBad QSO\t %i\r\n", e.count)));
            EXPECT_EQ(g_badQsoCount, e.count);
        }
        // The refused 6m QSO adds one line to whatever file is now there.
        Add(Qso().Band("6m").Call("G4ABC"));  // the engine appends to the edited file
        EXPECT_TRUE(Has(Result(), Format("\r\nBad QSO\t %i\r\n", e.count + 1)));
    }
}

// The summary classes the points against the own station it is given, even
// when that changes without a new log.
TEST_F(Summary, TheOwnStationChangedWithoutAResetScoresEveryQsoAgain) {
    Add(Qso().Call("DL1ABC").From("DL", "EU"));
    Add(Qso().Call("SM5ABC").From("SM", "EU"));
    Add(Qso().Call("K1ABC").From("K", "NA"));
    ASSERT_TRUE(Has(Result(), "\r\n20m\t 3\t 30\t 3\t"));
    {
        // The lock is held while the own station is changed behind the engine's back.
        StateLock lock;
        g_ownCountry = "K";
        g_ownContinent = "NA";
    }
    // Now K is the own country: DL and SM score 15 each and K scores 5, which totals 35.
    EXPECT_TRUE(Has(Result(), "\r\n20m\t 3\t 35\t 3\t"));
    // All three QSOs share the default time, so the ten-minute figure is 35 times 6 = 210.
    EXPECT_TRUE(Has(Result(), "Hourly (10min) pts rate:    35 (210) points/hour"));
}

// The log's own counts give what the walk of the log gives, times that are
// no number or endless included.
TEST_F(Summary, TheLogsCountsAgreeWithTheWalk) {
    // The time values are in days. For example, 0.001 day is about 86 seconds and 0.05 day is 72
    // minutes.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double t = At(2017, 8, 20, 10, 0).m_dt;
    struct {
        const char* what;
        std::vector<double> times;  // the last is the reference
    } cases[] = {
        {"in order", {t - 0.05, t - 0.006, t - 0.001, t}},
        {"later ones before the reference", {t + 1, t + 0.001, t - 0.001, t}},
        {"a time that is no number", {t - 0.001, nan, t}},
        {"the reference no number", {t - 0.001, t, nan}},
        {"endless times", {-inf, inf, t - 0.001, t}},
        {"the reference endless", {-inf, t, inf, inf}},
        {"the reference endlessly early", {-inf, t, -inf}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(DoReset(Reset()), 1);
        int i = 0;
        for (double days : c.times) {
            const std::string call = "K" + std::to_string(i++) + "ABC";
            // Because i is increased before i % 2 is taken, odd-numbered QSOs are from K and
            // even-numbered ones from DL, all on continent NA.
            Add(Qso().Call(call.c_str()).From(i % 2 ? "K" : "DL", "NA").Area("1").Time(HostDateTime{days, 0, 0}));
        }
        // The call K0ABC matches the first QSO, so the final entry is a dupe timed like the case's
        // reference.
        Add(Qso().Call("K0ABC").Time(HostDateTime{c.times.back(), 0, 0}).From("K", "NA"));  // a dupe last
        Result();
        StateLock lock;
        // One tally is computed by walking every entry of the log. The other is built from the
        // log's own running counts. The two must give the same rates, last points, dupes and
        // score.
        const LogTally walk = TallyLog(g_log, g_bandsUsed, g_ownCountry, g_ownContinent, true);
        LogTally counts;
        ASSERT_TRUE(TallyFromCounts(g_log, g_bandsUsed, true, counts));
        EXPECT_EQ(counts.hourQsos, walk.hourQsos);
        EXPECT_EQ(counts.hourPoints, walk.hourPoints);
        EXPECT_EQ(counts.tenQsos, walk.tenQsos);
        EXPECT_EQ(counts.tenPoints, walk.tenPoints);
        EXPECT_EQ(counts.lastPoints, walk.lastPoints);
        EXPECT_EQ(counts.totalDupes, walk.totalDupes);
        EXPECT_EQ(counts.score, walk.score);
    }
}

}  // namespace
