// Bad input from the host: null pointers everywhere, 64 KiB texts, bytes
// above 127, and a bad-QSO file that cannot be written.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "support/host_calls.h"

namespace {

using namespace testsupport;

class BadInput : public EngineTest {};

// Every text argument is null and every number zero, so the entry point must cope with a host that
// passes nothing at all.
int AddAllNull() {
    return AddData0(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    0, 0, 0, 0.0, 0.0, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(BadInput, NullPointersEverywhere) {
    // Nothing is stored, because a null band is no valid band. The rejected QSO still gets a WRONG
    // BAND line in the bad-QSO file, with frequency 0 and blank fields.
    EXPECT_EQ(AddAllNull(), 0);
    EXPECT_EQ(g_log.size(), 0u);
    EXPECT_EQ(BadFile(), BadFileWith({"QSO:  0" + std::string(16, ' ') + "   WRONG BAND !!!"}));

    // Only band, mode and the numbers given: stored with empty texts and a
    // null time; the copy is a dupe.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(AddData0(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, "RTTY", nullptr, nullptr, "1",
                           "2", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, 0, 0, 0, 0.0, 0.0, nullptr, nullptr, nullptr, "20m", nullptr),
                  1);
    // Both identical calls were stored: the second is kept in the log, only flagged as a dupe.
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[0].m_call, "");
    EXPECT_EQ(g_log[0].m_country, "");
    EXPECT_EQ(g_log[0].m_time.GetStatus(), DateTime::Status::Null);
    EXPECT_EQ(g_log[1].m_dupe, 1);
    EXPECT_EQ(BadFile(), BadFileWith({"QSO:  0" + std::string(16, ' ') + "   WRONG BAND !!!",
                                      "QSO:  0  RTTY        1      2   DUPE !!!"}));

    // The buffers hold text, so the second CheckCall0 call has real output buffers to write into,
    // while the first passes null for both.
    char out27[4] = "abc", out28[4] = "def";
    // With no band at all the check returns 4, the same value that a band the contest does not
    // know gives further down.
    EXPECT_EQ(CheckCall0(nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, 0, 0, 0, 0.0, 0.0, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr),
              4);
    EXPECT_EQ(CheckCall0(nullptr, 0, 0, "RTTY", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, 0, 0, 0, 0.0, 0.0, nullptr, nullptr, nullptr, nullptr, nullptr,
                         "20m", nullptr, out27, out28),
              1);  // empty entity

    // RemoveData0 reports success even though nothing matches, so a host that removes an unknown
    // QSO sees no error.
    EXPECT_EQ(RemoveData0(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, 0, 0, 0, 0.0, 0.0, nullptr, nullptr, nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(g_log.size(), 2u);  // an empty band and mode match nothing stored
    // With band and mode given, the null call and time match the records stored from null texts,
    // and one of them is removed.
    EXPECT_EQ(RemoveData0(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, "RTTY", nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, 0, 0, 0, 0.0, 0.0, nullptr, nullptr, nullptr, "20m", nullptr),
              1);
    EXPECT_EQ(g_log.size(), 1u);  // the null call and time match the first record
    // A null call keeps every line.
    EXPECT_EQ(BadFile(), BadFileWith({"QSO:  0" + std::string(16, ' ') + "   WRONG BAND !!!",
                                      "QSO:  0  RTTY        1      2   DUPE !!!"}));

    // GetResult0 gives a non-null text before and after setVersion(nullptr), and
    // setVersion(nullptr) returns 0.
    EXPECT_NE(GetResult0(nullptr), nullptr);
    EXPECT_EQ(setVersion(nullptr), 0u);
    EXPECT_NE(GetResult0(nullptr), nullptr);

    // A reset with every text null still succeeds. The bad-QSO file name is built with an empty
    // date between '_' and ".txt", and that file is started over with only its header line.
    EXPECT_EQ(ResetStats0(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0.0, 0.0, nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(g_badQsoFileName, "BadQSO_StatsSARTGWWRTTY_.txt");
    EXPECT_EQ(ReadFile("BadQSO_StatsSARTGWWRTTY_.txt"), kHeader);
    EXPECT_EQ(g_startDate, "");
    EXPECT_EQ(g_ownCall, "");
    // A null version leaves g_hostVersion as "Vokt" and does not clear it.
    EXPECT_EQ(g_hostVersion, "Vokt");
}

TEST_F(BadInput, LongTextsPassThroughUnharmed) {
    // Each text is 65536 bytes long, so every copy and format step must handle texts far longer
    // than any fixed buffer.
    const std::string call(65536, 'C'), country(65536, 'E'), own(65536, 'O'), number(65536, '7');
    ASSERT_EQ(DoReset(Reset().OwnCall(own.c_str())), 1);
    const Qso q = Qso().OwnCall(own.c_str()).Call(call.c_str()).Country(country.c_str()).NrRcvd(number.c_str());
    ASSERT_EQ(Add(q), 1);
    ASSERT_EQ(Add(q), 1);
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[0].m_call, call);
    EXPECT_EQ(g_log[0].m_country, country);
    EXPECT_EQ(g_log[0].m_nrRcvd, number);
    EXPECT_EQ(g_log[1].m_dupe, 1);
    // The dupe line holds the own call, call and received number in full; none of them is cut.
    EXPECT_EQ(BadFile(), BadFileWith({"QSO:  14085  RTTY  2017-08-19 1234  " + own + "  599  001  " + call + "  599  " +
                                      number + "   DUPE !!!"}));
    // 0 for a call already in the log, and 1 for a new call from an entity already worked, even
    // when the entity name is 64 KiB long.
    EXPECT_EQ(CallCheck(Check().Call(call.c_str()).Country("DL")), 0);
    EXPECT_EQ(CallCheck(Check().Call("X").Country(country.c_str())), 1);

    const std::string summary = Result();
    EXPECT_NE(summary.find("Contestant: " + own + "\r\n"), std::string::npos);
    // The long country appears once in this multiplier list, although two QSOs carry it.
    EXPECT_EQ(g_slotMults[3], (TextList{country}));

    ASSERT_EQ(Remove(q), 1);
    EXPECT_EQ(g_log.size(), 1u);
    // Removing the QSO also removed its DUPE line, so only the header is left in the file.
    EXPECT_EQ(BadFile(), kHeader);  // the line held the call and " 1234 "

    const std::string band(65536, 'm'), mode(65536, 'R');
    // A 64 KiB band is refused as WRONG BAND. A 64 KiB mode is refused as WRONG MODE, and the long
    // mode text is written into that line in full.
    EXPECT_EQ(Add(Qso().Band(band.c_str())), 0);
    EXPECT_EQ(Add(Qso().Mode(mode.c_str())), 0);
    // An unknown band makes the call check return 4.
    EXPECT_EQ(CallCheck(Check().Band(band.c_str())), 4);
    EXPECT_EQ(BadFile(), BadFileWith({"QSO:  14085  RTTY  2017-08-19 1234  DL0TST  599  001  SM5AAA  599  017   WRONG BAND !!!",
                                      "QSO:  14085  " + mode + "  2017-08-19 1234  DL0TST  599  001  SM5AAA  599  017   WRONG MODE !!!"}));
}

TEST_F(BadInput, BytesAbove127PassThroughUnharmed) {
    const char* call = "\xC4\xD6\xDC\xFF\x80";
    const char* country = "\xC0\xC1";  // Windows-1251 capitals
    const char* continent = "\xC5\xC2";
    ASSERT_EQ(DoReset(Reset().OwnCall("\xD0\xC0\xC4\xC8\xCE").OwnCountry(country).OwnContinent(continent)), 1);
    const Qso q = Qso().OwnCall("\xD0\xC0\xC4\xC8\xCE").Call(call).From(country, continent).RstRcvd("5\xB9" "9");
    ASSERT_EQ(Add(q), 1);
    ASSERT_EQ(Add(q), 1);
    EXPECT_EQ(g_log[0].m_call, call);
    EXPECT_EQ(g_log[0].m_country, country);
    EXPECT_EQ(g_log[0].m_rstRcvd, "5\xB9" "9");
    EXPECT_EQ(BadFile(), BadFileWith({"QSO:  14085  RTTY  2017-08-19 1234  \xD0\xC0\xC4\xC8\xCE  599  001  \xC4\xD6\xDC"
                                      "\xFF\x80  5\xB9" "9  017   DUPE !!!"}));
    EXPECT_EQ(CallCheck(Check().Call(call).Country(country)), 0);
    EXPECT_EQ(CallCheck(Check().Call("X").Country(country)), 1);
    // The lower-case bytes count as another entity, because the comparison does not fold case for
    // bytes above 127.
    EXPECT_EQ(CallCheck(Check().Call("X").Country("\xE0\xE1")), 2);  // small letters: another entity

    const std::string summary = Result();
    EXPECT_NE(summary.find("20m\t 1\t 5\t 1\t 0\t 0\t 0\t 0\r\n"), std::string::npos) << summary;  // own entity
    EXPECT_EQ(g_slotMults[3], (TextList{country}));

    // A band or mode with a byte above 127 in it is refused; the trailing 0xA0 byte is not trimmed
    // away as a blank.
    EXPECT_EQ(Add(Qso().Band("2\xD0m")), 0);
    EXPECT_EQ(Add(Qso().Mode("RTTY\xA0")), 0);
    EXPECT_EQ(Add(Qso().Mode("\xD2TTY")), 0);
}

TEST_F(BadInput, UnwritableBadQsoFileLosesOnlyTheLines) {
    // A folder named like the bad-QSO file makes every write to that file fail, while the engine
    // itself keeps working.
    std::filesystem::remove(kBadFile);
    std::filesystem::create_directory(kBadFile);
    EXPECT_EQ(Add(Qso().Band("160m")), 0);
    EXPECT_EQ(Add(Qso()), 1);
    EXPECT_EQ(Add(Qso()), 1);
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[1].m_dupe, 1);
    // 160m was refused, so 20m is the only band recorded as used.
    EXPECT_EQ(g_bandsUsed, (TextList{"20m"}));
    EXPECT_EQ(CallCheck(Check()), 0);

    const std::string summary = Result();
    // The summary reports one dupe and no bad QSOs, although the 160m QSO was refused.
    EXPECT_NE(summary.find("Dupe\t 1\r\nBad QSO\t 0\r\n"), std::string::npos) << summary;

    EXPECT_EQ(Remove(Qso()), 1);
    EXPECT_EQ(g_log.size(), 1u);
    // A reset cannot replace the folder with a new file either. It still returns 1, and logging
    // goes on afterwards.
    EXPECT_EQ(DoReset(Reset()), 1);
    EXPECT_TRUE(std::filesystem::is_directory(kBadFile));
    EXPECT_EQ(Add(Qso()), 1);
}

}  // namespace
