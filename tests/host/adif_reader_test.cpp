/*
 * Tests of ReadAdifLog, which reads ADIF text into a HostLog of QSOs and fills a list of
 * LogProblem notes, each with a line number and a message. Every test starts from a fresh log and
 * problem list, reads one text, then checks the return value, the QSOs kept, the sourceLine of
 * each, and the notes, whose messages are matched by substring. A record that cannot be read gives
 * one note on its first line and is dropped, and the records around it are still read with the
 * right line numbers. The last test runs inside a time limit, so that a text the reader cannot get
 * through fails instead of hanging.
 */
#include "host/adif_reader.h"

#include <gtest/gtest.h>

#include "support/watchdog.h"

namespace {

// The field lengths, not the brackets, decide where a value ends. COMMENT:12 takes "a <b> c" (7
// bytes), the CR LF (2) and "d e" (3), so "<b>" is data and the record's <EOR> comes on the next
// line. Tag names are matched in any case, and "<call:6:s>" carries a third part.
const char* const kAdif =
    "Exported for the SARTG test <by hand>\r\n"                                        // 1
    "<ADIF_VER:5>3.1.0 <PROGRAMID:4>test\r\n"                                           // 2
    "<EOH>\r\n"                                                                          // 3
    "<call:6:s>DL1ABC <band:3>20M <freq:7>14.0853 <mode:4>RTTY <qso_date:8>20170819\r\n"  // 4
    "<time_on:6>001205 <rst_sent:3>599 <rst_rcvd:3>599 <stx:1>1 <srx:3>123\r\n"          // 5
    "<STATION_CALLSIGN:6>sm5xyz <OPERATOR:6>SM5ABC <eor>\r\n"                            // 6
    "\r\n"                                                                               // 7
    "<CALL:4>W1AW <BAND:3>80m <MODE:4>RTTY <SUBMODE:4>ASCI <QSO_DATE:8>20170820 <TIME_ON:4>2359\r\n"  // 8
    "<STX_STRING:3>002 <SRX_STRING:3>045 <COMMENT:12>a <b> c\r\nd e <EOR>\r\n";        // 9

TEST(AdifReader, ReadsHeaderAndRecords) {
    HostLog log;
    std::vector<LogProblem> problems;
    ASSERT_TRUE(ReadAdifLog(kAdif, log, problems));
    // gtest builds the message after << only when the check fails, so problems[0] is read only
    // when the list is not empty.
    EXPECT_TRUE(problems.empty()) << problems[0].line << ": " << problems[0].message;
    // The lower-case "sm5xyz" comes back in capitals.
    EXPECT_EQ(log.ownCall, "SM5XYZ");  // STATION_CALLSIGN before OPERATOR
    ASSERT_EQ(log.qsos.size(), 2u);

    const HostQso& q = log.qsos[0];
    EXPECT_EQ(q.sourceLine, 4);
    EXPECT_EQ(q.call, "DL1ABC");
    // "20M" comes back as "20m".
    EXPECT_EQ(q.band, "20m");
    // FREQ is in MHz: 14.0853 MHz is 14,085,300 Hz.
    EXPECT_EQ(q.frequencyHz, 14085300u);
    EXPECT_EQ(q.mode, "RTTY");
    // A six-digit TIME_ON keeps its seconds.
    EXPECT_EQ(q.time.Format("%Y-%m-%d %H%M%S"), "2017-08-19 001205");
    EXPECT_EQ(q.rstSent, "599");
    EXPECT_EQ(q.rstRcvd, "599");
    EXPECT_EQ(q.nrSent, "1");
    EXPECT_EQ(q.nrRcvd, "123");

    const HostQso& w = log.qsos[1];
    EXPECT_EQ(w.sourceLine, 8);
    EXPECT_EQ(w.band, "80m");
    EXPECT_EQ(w.frequencyHz, 3500000u);  // no FREQ: the band's nominal frequency
    // SUBMODE ASCI leaves the mode at RTTY.
    EXPECT_EQ(w.mode, "RTTY");
    // A four-digit TIME_ON gets zero seconds: 2359 becomes 23:59:00.
    EXPECT_EQ(w.time.Format("%Y-%m-%d %H%M%S"), "2017-08-20 235900");
    // With no STX or SRX, the *_STRING fields give the numbers, leading zeros included.
    EXPECT_EQ(w.nrSent, "002");
    EXPECT_EQ(w.nrRcvd, "045");
}

// If the length were counted in characters, NAME:5 in the first record would take one byte of the
// following "<CALL" and the CALL tag would be lost.
TEST(AdifReader, LengthsCountBytes) {
    // "René" in UTF-8 is five bytes; "Ren\xE9" in Latin-1 is four.
    const char* const text =
        "<NAME:5>Ren\xC3\xA9<CALL:5>DL1AB<QSO_DATE:8>20170819<TIME_ON:4>1200<EOR>\n"
        "<NAME:4>Ren\xE9<CALL:5>DL2AB<QSO_DATE:8>20170819<TIME_ON:4>1201<EOR>\n";
    HostLog log;
    std::vector<LogProblem> problems;
    ASSERT_TRUE(ReadAdifLog(text, log, problems));
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(log.qsos.size(), 2u);
    EXPECT_EQ(log.qsos[0].call, "DL1AB");
    EXPECT_EQ(log.qsos[1].call, "DL2AB");
    EXPECT_EQ(log.qsos[1].sourceLine, 2);
}

// Each row is added to a record that is otherwise complete. A row either reads cleanly or yields
// one note while the QSO is still kept. A FREQ that disagrees with BAND gives the band (14.085 MHz
// gives 20m, not 40m). An unreadable FREQ falls back to BAND's nominal frequency (14,000,000 Hz
// for 20m). USB is read as SSB, and a numeric STX or SRX comes before its _STRING field. An empty
// STX:0 falls back to STX_STRING.
TEST(AdifReader, FieldVariants) {
    struct Case {
        const char* fields;
        const char* band;
        unsigned hz;
        const char* mode;
        const char* nrSent;
        const char* nrRcvd;
        const char* problem;  // expected note, the QSO being kept
    } const cases[] = {
        {"<FREQ:5>7.035", "40m", 7035000u, "", "", "", nullptr},
        {"<BAND:3>15m", "15m", 21000000u, "", "", "", nullptr},
        {"<BAND:2>20", "", 0u, "", "", "", "BAND '20' is no band"},
        {"<FREQ:6>14.085<BAND:3>40M", "20m", 14085000u, "", "", "", "does not agree"},
        {"<FREQ:4>13.9<BAND:3>20m", "20m", 13900000u, "", "", "", nullptr},  // off the band: BAND names it
        {"<FREQ:6>14,085<BAND:3>20m", "20m", 14000000u, "", "", "", "FREQ '14,085'"},
        {"<MODE:4>rtty", "", 0u, "RTTY", "", "", nullptr},
        {"<MODE:3>USB", "", 0u, "SSB", "", "", nullptr},
        {"<MODE:2>CW", "", 0u, "CW", "", "", nullptr},
        {"<STX:2>17<STX_STRING:3>599<SRX:1>9<SRX_STRING:5>599 9", "", 0u, "", "17", "9", nullptr},
        {"<STX_STRING:3>017<SRX_STRING:2>09", "", 0u, "", "017", "09", nullptr},
        {"<STX:0><STX_STRING:2>17", "", 0u, "", "17", "", nullptr},
    };
    for (const Case& c : cases) {
        HostLog log;
        std::vector<LogProblem> problems;
        ASSERT_TRUE(ReadAdifLog(Text("<CALL:5>DL1AB<QSO_DATE:8>20170819<TIME_ON:4>1200") + c.fields + "<EOR>",
                                log, problems));
        ASSERT_EQ(log.qsos.size(), 1u) << c.fields;
        const HostQso& q = log.qsos[0];
        EXPECT_EQ(q.band, c.band) << c.fields;
        EXPECT_EQ(q.frequencyHz, c.hz) << c.fields;
        EXPECT_EQ(q.mode, c.mode) << c.fields;
        EXPECT_EQ(q.nrSent, c.nrSent) << c.fields;
        EXPECT_EQ(q.nrRcvd, c.nrRcvd) << c.fields;
        if (c.problem) {
            ASSERT_EQ(problems.size(), 1u) << c.fields;
            EXPECT_EQ(problems[0].line, 1);
            EXPECT_NE(problems[0].message.find(c.problem), Text::npos) << problems[0].message;
        } else {
            EXPECT_TRUE(problems.empty()) << c.fields << ": " << problems[0].message;
        }
    }
}

TEST(AdifReader, MalformedRecordsAreReportedWithTheirFirstLineAndSkipped) {
    struct Case {
        const char* record;
        const char* message;
    } const cases[] = {
        {"<CALL:x>DL1AB <QSO_DATE:8>20170819 <TIME_ON:4>1200 <EOR>", "valid length"},
        {"<CALL:-5>DL1AB <QSO_DATE:8>20170819 <TIME_ON:4>1200 <EOR>", "valid length"},
        {"<CALL:9999999999>DL1AB <QSO_DATE:8>20170819 <TIME_ON:4>1200 <EOR>", "valid length"},
        {"<:5>DL1AB <QSO_DATE:8>20170819 <TIME_ON:4>1200 <EOR>", "valid length"},
        {"<CALL>DL1AB <QSO_DATE:8>20170819 <TIME_ON:4>1200 <EOR>", "without a length"},
        {"<CALL:5 DL1AB <QSO_DATE:8>20170819 <TIME_ON:4>1200 <EOR>", "unfinished tag"},
        {"<QSO_DATE:8>20170819 <TIME_ON:4>1200 <EOR>", "no CALL"},
        {"<CALL:0> <QSO_DATE:8>20170819 <TIME_ON:4>1200 <EOR>", "no CALL"},
        {"<CALL:5>DL1AB <TIME_ON:4>1200 <EOR>", "no QSO_DATE"},
        {"<CALL:5>DL1AB <QSO_DATE:10>2017-08-19 <TIME_ON:4>1200 <EOR>", "not YYYYMMDD"},
        {"<CALL:5>DL1AB <QSO_DATE:8>20170832 <TIME_ON:4>1200 <EOR>", "no such QSO_DATE"},
        {"<CALL:5>DL1AB <QSO_DATE:8>20170819 <EOR>", "no TIME_ON"},
        {"<CALL:5>DL1AB <QSO_DATE:8>20170819 <TIME_ON:4>2460 <EOR>", "no such TIME_ON"},
        {"<CALL:5>DL1AB <QSO_DATE:8>20170819 <TIME_ON:3>120 <EOR>", "not HHMM"},
    };
    const Text good1 = "<CALL:5>OH2BH <QSO_DATE:8>20170819 <TIME_ON:4>1100 <EOR>\n";
    const Text good2 = "<CALL:5>JA1AB <QSO_DATE:8>20170819 <TIME_ON:4>1300 <EOR>\n";
    for (const Case& c : cases) {
        HostLog log;
        std::vector<LogProblem> problems;
        ASSERT_TRUE(ReadAdifLog(good1 + "\n" + c.record + "\n" + good2, log, problems)) << c.record;
        ASSERT_EQ(problems.size(), 1u) << c.record;
        EXPECT_EQ(problems[0].line, 3) << c.record;
        EXPECT_NE(problems[0].message.find(c.message), Text::npos) << c.record << ": " << problems[0].message;
        ASSERT_EQ(log.qsos.size(), 2u) << c.record;
        EXPECT_EQ(log.qsos[0].call, "OH2BH");
        EXPECT_EQ(log.qsos[1].call, "JA1AB");
        EXPECT_EQ(log.qsos[1].sourceLine, 4) << c.record;
    }
}

TEST(AdifReader, TruncatedFilesEndCleanly) {
    const Text good = "<CALL:5>OH2BH <QSO_DATE:8>20170819 <TIME_ON:4>1100 <EOR>\n";
    struct Case {
        const char* tail;
        const char* message;
    } const cases[] = {
        {"<CALL:5>DL1AB <QSO_DATE:8>20170819 <TIME_ON:40>1200", "past the end"},
        {"<CALL:5>DL1AB <QSO_DATE:8>20170819 <TIME_ON:4>1200", "no <EOR>"},
        {"<CALL:5>DL1AB <QSO_DATE:8>2017", "past the end"},
        {"<CALL:5>DL1AB <QSO_DA", "unfinished tag"},
        {"<CALL:5>DL1", "past the end"},
        {"<", "unfinished tag"},
    };
    for (const Case& c : cases) {
        HostLog log;
        std::vector<LogProblem> problems;
        ASSERT_TRUE(ReadAdifLog(good + c.tail, log, problems)) << c.tail;
        ASSERT_EQ(log.qsos.size(), 1u) << c.tail;
        ASSERT_EQ(problems.size(), 1u) << c.tail;
        EXPECT_EQ(problems[0].line, 2) << c.tail;
        EXPECT_NE(problems[0].message.find(c.message), Text::npos) << c.tail << ": " << problems[0].message;
    }
}

// The header may be missing, may end with a lower-case <eoh> on the record's own line, may start
// with free text, or may start with fields and even hold a tag without a length, which gives no
// note. An <EOR> with no fields before it gives no QSO and no note, both before the record and
// after the record's own <EOR>.
TEST(AdifReader, HeaderIsOptional) {
    const Text record = "<CALL:5>DL1AB<QSO_DATE:8>20170819<TIME_ON:4>1200<OPERATOR:6>sm5abc<EOR>";
    struct Case {
        Text text;
        int line;  // of the record
    } const cases[] = {
        {record, 1},
        {"<ADIF_VER:5>3.1.0<eoh>" + record, 1},
        {"free text\n<EOH>\n" + record, 3},
        // a header that begins with a field, even a broken one
        {"<ADIF_VER:5>3.1.0 <PROGRAMID:4>test\n<CREATED>\n<EOH>\n" + record, 4},
        {"<EOR>" + record + "<EOR>", 1},
    };
    for (const Case& c : cases) {
        HostLog log;
        std::vector<LogProblem> problems;
        ASSERT_TRUE(ReadAdifLog(c.text, log, problems)) << c.text;
        EXPECT_TRUE(problems.empty()) << c.text << ": " << problems[0].message;
        ASSERT_EQ(log.qsos.size(), 1u) << c.text;
        EXPECT_EQ(log.qsos[0].call, "DL1AB");
        EXPECT_EQ(log.qsos[0].sourceLine, c.line) << c.text;
        EXPECT_EQ(log.ownCall, "SM5ABC");  // OPERATOR when there is no STATION_CALLSIGN
    }
}

// LF, CR LF and a lone CR each count as one line end, so CR LF must not count as two. Lines: 1
// header, 2 <EOH>, 3 OH2BH, 4–5 a record whose TIME_ON 2400 does not exist, and 6 JA1AB.
TEST(AdifReader, LineEndsDoNotChangeLineNumbers) {
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        const Text text = Text("header") + eol + "<EOH>" + eol +
                          "<CALL:5>OH2BH <QSO_DATE:8>20170819 <TIME_ON:4>1100 <EOR>" + eol +
                          "<CALL:5>DL1AB <QSO_DATE:8>20170819" + eol + "<TIME_ON:4>2400 <EOR>" + eol +
                          "<CALL:5>JA1AB <QSO_DATE:8>20170819 <TIME_ON:4>1300 <EOR>" + eol;
        HostLog log;
        std::vector<LogProblem> problems;
        ASSERT_TRUE(ReadAdifLog(text, log, problems));
        ASSERT_EQ(log.qsos.size(), 2u);
        EXPECT_EQ(log.qsos[0].sourceLine, 3);
        EXPECT_EQ(log.qsos[1].sourceLine, 6);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].line, 4);
    }
}

// An empty text, a Cabrillo line, and brackets around no field all give false, at least one note
// and no QSOs.
TEST(AdifReader, WhatIsNoAdifLog) {
    for (const char* text : {"", "QSO: 14085 RY 2017-08-19 0012 SM5XYZ 599 1 DL1ABC 599 2\n", "a < b > c"}) {
        HostLog log;
        std::vector<LogProblem> problems;
        EXPECT_FALSE(ReadAdifLog(text, log, problems)) << text;
        EXPECT_FALSE(problems.empty()) << text;
        EXPECT_TRUE(log.qsos.empty());
    }
    // A header alone is a log without QSOs.
    HostLog log;
    std::vector<LogProblem> problems;
    // A header on its own returns true with no notes.
    EXPECT_TRUE(ReadAdifLog("Header\n<ADIF_VER:5>3.1.0\n<EOH>\n", log, problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(log.qsos.empty());
}

// Texts that are no ADIF at all still end: a run of '<' without a '>' after
// it, however long, is read once.
TEST(AdifReader, RunsOfOpeningBracketsEnd) {
    // 8 MiB: read once, a moment; read once per '<', hours.
    const Text texts[] = {
        Text(1 << 23, '<'),
        Text(1 << 23, '<') + ">",
        "<CALL:4>W1AW " + Text(1 << 23, '<') + "<EOR>",
    };
    // Each 8 MiB text is read through MustEndWithin with a 60-second limit.
    for (const Text& text : texts)
        testsupport::MustEndWithin(std::chrono::seconds(60), "reading a run of '<'", [&] {
            HostLog log;
            std::vector<LogProblem> problems;
            // Neither the return value nor the notes are checked here.
            ReadAdifLog(text, log, problems);
        });
    HostLog log;
    std::vector<LogProblem> problems;
    // The CALL field is enough for true, but the record is dropped, and the whole message is
    // compared, not just a part of it.
    EXPECT_TRUE(ReadAdifLog("<CALL:4>W1AW " + Text(1000, '<') + "<EOR>", log, problems));
    EXPECT_TRUE(log.qsos.empty());
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].message, "record skipped: unfinished tag on line 1");
}

}  // namespace
