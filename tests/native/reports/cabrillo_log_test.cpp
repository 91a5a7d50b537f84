// The Cabrillo export without Windows: the header editor is a fake that
// records what it was shown and answers as the test says; the files are
// real, in a scratch folder per test.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <vector>

#include "common/cabrillo_cases.h"
#include "engine/contest_state.h"
#include "reports/cabrillo_front_end.h"
#include "platform/profile.h"
#include "platform/text_file.h"
#include "reports/cabrillo_log.h"

namespace {

// The native path of the settings file, used only to compare its raw bytes; Stored and Store reach
// the same file through the Windows spelling.
const char* const kIni = "Plugins/SARTG-WW-RTTY.ini";

// The editor fake counts each opening, keeps a copy of the header it was given, applies the test's
// optional edit and answers with confirm.
class FakeEditor : public CabrilloFrontEnd {
public:
    bool EditCabrilloHeader(CabrilloHeader& header) override {
        ++opened;
        // The copy is taken before the edit runs, so shown holds exactly what the export offered
        // to the operator.
        shown = header;
        if (edit) edit(header);
        return confirm;
    }
    // Messages are kept in order, so tests can check that each export announces exactly one
    // result.
    void ShowOutputMessage(const Text& text) override { messages.push_back(text); }

    bool confirm = true;
    std::function<void(CabrilloHeader&)> edit;
    int opened = 0;
    CabrilloHeader shown;
    TextList messages;
};

// Each QSO is placed on 20m. A non-zero dupe sets both m_dupe and m_notCounted, the way a dupe
// arrives from the engine.
CInfo Qso(const Text& call, int freqKHz, const Text& mode, const DateTime& time, const Text& nrSent,
          const Text& nrRcvd, int dupe = 0) {
    CInfo r;
    r.m_call = call;
    r.m_freqKHz = freqKHz;
    r.m_mode = mode;
    r.m_band = "20m";
    r.m_time = time;
    r.m_nrSent = nrSent;
    r.m_nrRcvd = nrRcvd;
    r.m_dupe = r.m_notCounted = dupe;
    return r;
}

Text FileText(const Text& path) {
    Text content;
    // The result of ReadFileBytes is not checked: a missing or unreadable file gives an empty
    // text.
    ReadFileBytes(path, content);
    return content;
}

// The full read is used, so values longer than the plain read's 99 characters come back whole.
Text Stored(const char* key) { return ReadProfileTextFull("Plugins\\SARTG-WW-RTTY.ini", "Settings", key); }

void Store(const char* key, const Text& value) {
    ASSERT_TRUE(WriteProfileText("Plugins\\SARTG-WW-RTTY.ini", "Settings", key, value));
}

// The header lines between CATEGORY-OPERATOR and CLAIMED-SCORE.
Text CategoryLines(const Text& file) {
    const size_t from = file.find("CATEGORY-OPERATOR: ");
    const size_t to = file.find("CLAIMED-SCORE: ");
    // Returns empty if either tag is missing. Otherwise it returns the text from CATEGORY-OPERATOR
    // up to, but not including, the CLAIMED-SCORE line.
    return from == Text::npos || to == Text::npos ? Text() : file.substr(from, to - from);
}

class CabrilloLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own fresh folder from mkdtemp and works inside it, so files from one
        // test never reach another.
        char pattern[] = "/tmp/cabrillo_log_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        ASSERT_EQ(getcwd(m_previous, sizeof m_previous), m_previous);
        ASSERT_EQ(chdir(m_folder.c_str()), 0);
        // The Plugins folder is made here because settings writes fail without it.
        ASSERT_EQ(mkdir("Plugins", 0777), 0);
        InstallCabrilloFrontEnd(&editor);
        // The globals are reset under the state lock: an empty log, export switched on, a fixed
        // host version and a claimed score of 12345. The CLAIMED-SCORE and CREATED-BY lines are
        // checked against these values.
        StateLock lock;
        g_log.Clear();
        g_cabrilloExport = 1;
        g_hostVersion = "2.19";
        g_claimedScore = 12345;
        // A fresh CCabrilloLog drops the header, the file base and the QSO lines left over from an
        // earlier test.
        g_cabrilloLog = CCabrilloLog();
    }
    void TearDown() override {
        // The fake is uninstalled first, because it lives in the fixture and is destroyed with it.
        InstallCabrilloFrontEnd(nullptr);
        ASSERT_EQ(chdir(m_previous), 0);
        std::system(("rm -rf '" + m_folder + "'").c_str());
    }

    // One output run: the editor, the log, the summary's output step.
    Text Export(const Text& call, const std::vector<CInfo>& qsos = {}) {
        // When the editor declines, the QSOs are never appended and no file is read. The caller
        // then gets an empty text, the same as for a file that was not made.
        if (!g_cabrilloLog.EditHeader(call)) return Text();
        for (const CInfo& q : qsos) g_log.Append(q);
        g_cabrilloLog.WriteOutputFromLog();
        // The file name comes from m_fileBase, which EditHeader sets from the call it was given.
        return FileText(g_cabrilloLog.m_fileBase + ".cbr");
    }

    FakeEditor editor;
    Text m_folder;
    char m_previous[4096] = {};
};

TEST_F(CabrilloLogTest, TheWholeFileByteForByte) {
    Store("Name", "Erik Svensson");
    Store("Address", "Box 1");
    Store("Address-City", "Lund");
    Store("Address-PostalCode", "22100");
    Store("Address-Country", "Sweden");
    Store("Email", "sm7xyz@example.org");
    Store("Club", "SARTG");
    Store("SoapBox", "Fine conditions");
    const DateTime t = DateTime::FromParts(2017, 8, 19, 8, 5);
    const Text file = Export("SM7XYZ", {
        Qso("DL1ABC", 14085, "RTTY", t, "1", "7"),
        Qso("OH2BH", 7040, "RTTY", t, "2", "1234"),
        Qso("UA9XYZ", 21080, "rtty", t, "3", "12"),
        Qso("DL1ABC", 14085, "RTTY", t, "4", "8", 1),
        Qso("VERYLONGCALL/MM", 28080, "RTTY", DateTime::Invalid(), "123456", "5"),
        Qso("K1AR", 3580, "RTTY", DateTime::Null(), "6", "99"),
    });
    EXPECT_EQ(file,
              "START-OF-LOG: 3.0\r\n"
              "CONTEST: SARTG-WW-RTTY\r\n"
              "CALLSIGN: SM7XYZ\r\n"
              "CATEGORY-OPERATOR: SINGLE-OP\r\n"
              "CATEGORY-BAND: ALL\r\n"
              "CATEGORY-POWER: HIGH\r\n"
              "CLAIMED-SCORE: 12345\r\n"
              "CLUB: SARTG\r\n"
              "CREATED-BY: Vokt 2.19\r\n"
              "NAME: Erik Svensson\r\n"
              "ADDRESS: Box 1\r\n"
              "ADDRESS-CITY: Lund\r\n"
              "ADDRESS-POSTALCODE: 22100\r\n"
              "ADDRESS-COUNTRY: Sweden\r\n"
              "OPERATORS: SM7XYZ\r\n"
              "EMAIL: sm7xyz@example.org\r\n"
              "SOAPBOX: Fine conditions\r\n"
              "QSO: 14085 RY 2017-08-19 0805 SM7XYZ        599 1      DL1ABC        599 7\r\n"
              "QSO:  7040 RY 2017-08-19 0805 SM7XYZ        599 2      OH2BH         599 1234\r\n"
              "QSO: 21080 ?? 2017-08-19 0805 SM7XYZ        599 3      UA9XYZ        599 12\r\n"
              "QSO: 14085 RY 2017-08-19 0805 SM7XYZ        599 4      DL1ABC        599 8\r\n"
              "QSO: 28080 RY Invalid DateTime SM7XYZ        599 123456  VERYLONGCALL/MM  599 5\r\n"
              "QSO:  3580 RY  SM7XYZ        599 6      K1AR          599 99\r\n"
              "END-OF-LOG:\r\n");
    ASSERT_EQ(editor.messages.size(), 1u);
    EXPECT_EQ(editor.messages[0], "File produced: SM7XYZ.cbr");
}

TEST_F(CabrilloLogTest, EmptyValuesStillWriteTheirTags) {
    const Text file = Export("SM7XYZ");
    // Tags with empty values are still written, each with its ": ", in their fixed order.
    EXPECT_NE(file.find("CLUB: \r\nCREATED-BY: Vokt 2.19\r\nNAME: \r\nADDRESS: \r\n"), Text::npos) << file;
    EXPECT_NE(file.find("EMAIL: \r\nSOAPBOX: \r\nEND-OF-LOG:\r\n"), Text::npos) << file;
}

TEST_F(CabrilloLogTest, TheEditorShowsTheStoredHeaderAndTheFixedValues) {
    Store("Address-City", "Lund");
    Store("Claimed", "999");
    // The Claimed value from the settings does reach the editor. The stored Contest is replaced by
    // the fixed contest name, and Category is not read at all.
    Store("Category", "MULTI-OP");  // never read: the operator category starts as SINGLE-OP
    Store("Contest", "OTHER");
    // categoryOverlay is not reset before the editor opens, so the value in m_header is what the
    // editor shows.
    g_cabrilloLog.m_header.categoryOverlay = "WIRES";  // the last confirmed choice
    editor.confirm = false;
    EXPECT_EQ(g_cabrilloLog.EditHeader("SM7XYZ"), 0);
    const CabrilloHeader& h = editor.shown;
    EXPECT_EQ(h.callsign, "SM7XYZ");
    EXPECT_EQ(h.operators, "SM7XYZ");  // no "Operators" key: the call
    EXPECT_EQ(h.addressCity, "Lund");
    EXPECT_EQ(h.claimed, "999");
    EXPECT_EQ(h.contest, "SARTG-WW-RTTY");
    EXPECT_EQ(h.categoryOperator, "SINGLE-OP");
    EXPECT_EQ(h.categoryMode, "RTTY");
    EXPECT_EQ(h.categoryBand, "ALL");
    EXPECT_EQ(h.categoryPower, "HIGH");
    EXPECT_EQ(h.categoryTransmitter, "ONE");
    EXPECT_EQ(h.categoryOverlay, "WIRES");
}

TEST_F(CabrilloLogTest, OkStoresTheHeaderAndTheFileUsesIt) {
    Store("Address-City", "Lund");
    editor.edit = [](CabrilloHeader& h) {
        h.callsign = "SM7XYZ/P";  // changes the CALLSIGN line, not the file name
        h.name = "Erik";
        h.operators = "SM7XYZ SM7ABC";
        h.club = "SARTG";
        h.email = "e@example.org";
        h.categoryOperator = "FREEWORD";
        h.categoryOverlay = "WIRES";
        h.contest = "SARTG-WW-RTTY 2017";
        // The edited contest name is stored but the CONTEST line keeps the fixed name, and the
        // file name still comes from the call passed to EditHeader.
        h.claimed = "1000000";  // dropped: the score comes from the summary
    };
    const Text file = Export("SM7XYZ");
    EXPECT_EQ(Stored("Operators"), "SM7XYZ SM7ABC");
    EXPECT_EQ(Stored("Name"), "Erik");
    EXPECT_EQ(Stored("Address-City"), "Lund");  // untouched, saved back as it was
    EXPECT_EQ(Stored("Category"), "FREEWORD");
    EXPECT_EQ(Stored("Category_Overlay"), "WIRES");
    EXPECT_EQ(Stored("Contest"), "SARTG-WW-RTTY 2017");
    EXPECT_EQ(Stored("Club"), "SARTG");
    EXPECT_EQ(Stored("Email"), "e@example.org");
    EXPECT_EQ(Stored("Claimed"), "");  // written by the summary, not here
    EXPECT_NE(file.find("CONTEST: SARTG-WW-RTTY\r\nCALLSIGN: SM7XYZ/P\r\nCATEGORY-OPERATOR: FREEWORD\r\n"),
              Text::npos);
    EXPECT_NE(file.find("CLAIMED-SCORE: 12345\r\n"), Text::npos);
    EXPECT_EQ(g_cabrilloLog.m_fileBase, "SM7XYZ");
}

// On cancel the settings file is left byte for byte, export is switched off, m_header keeps the
// values read before the editor, and no .cbr file is made.
TEST_F(CabrilloLogTest, CancelWritesNothingAndEndsTheOutputMode) {
    Store("Name", "Erik");
    const Text before = FileText(kIni);
    editor.confirm = false;
    editor.edit = [](CabrilloHeader& h) { h.name = "Changed"; };
    EXPECT_EQ(g_cabrilloLog.EditHeader("SM7XYZ"), 0);
    EXPECT_EQ(g_cabrilloExport, 0);
    EXPECT_EQ(FileText(kIni), before);
    EXPECT_EQ(g_cabrilloLog.m_header.name, "Erik");  // the values read before the editor
    EXPECT_NE(access("SM7XYZ.cbr", F_OK), 0);
}

TEST_F(CabrilloLogTest, CategoryLinesFollowTheOperatorAndTheBand) {
    // SINGLE-OP and CHECKLOG add CATEGORY-POWER: HIGH only with band ALL. MULTI-OP writes
    // CATEGORY-TRANSMITTER: ONE and no band line. Lower-case spellings match none of these and get
    // only the band line.
    struct Case {
        const char* op;
        const char* band;
        const char* lines;
    } cases[] = {
        {"SINGLE-OP", "ALL", "CATEGORY-OPERATOR: SINGLE-OP\r\nCATEGORY-BAND: ALL\r\nCATEGORY-POWER: HIGH\r\n"},
        {"SINGLE-OP", "20M", "CATEGORY-OPERATOR: SINGLE-OP\r\nCATEGORY-BAND: 20M\r\n"},
        {"CHECKLOG", "ALL", "CATEGORY-OPERATOR: CHECKLOG\r\nCATEGORY-BAND: ALL\r\nCATEGORY-POWER: HIGH\r\n"},
        {"CHECKLOG", "80M", "CATEGORY-OPERATOR: CHECKLOG\r\nCATEGORY-BAND: 80M\r\n"},
        {"MULTI-OP", "ALL", "CATEGORY-OPERATOR: MULTI-OP\r\nCATEGORY-TRANSMITTER: ONE\r\n"},
        {"MULTI-OP", "20M", "CATEGORY-OPERATOR: MULTI-OP\r\nCATEGORY-TRANSMITTER: ONE\r\n"},
        {"multi-op", "all", "CATEGORY-OPERATOR: multi-op\r\nCATEGORY-BAND: all\r\n"},  // exact comparisons
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.op) + " " + c.band);
        // The lambda holds c by reference; it is replaced on the next pass before c changes.
        editor.edit = [&](CabrilloHeader& h) {
            h.categoryOperator = c.op;
            h.categoryBand = c.band;
        };
        EXPECT_EQ(CategoryLines(Export("SM7XYZ")), c.lines);
    }
}

TEST_F(CabrilloLogTest, FileNameFromTheCall) {
    for (const cabrillocases::FileNameCase& c : cabrillocases::kFileNames) {
        SCOPED_TRACE(Text("call '") + c.call + "'");
        editor.messages.clear();
        const Text file = Export(c.call);
        // The file named in the case holds exactly what Export read through m_fileBase, so the
        // name that was announced and the name that was written agree.
        EXPECT_EQ(FileText(c.file), file);
        EXPECT_NE(file.find(Text("CALLSIGN: ") + c.call + "\r\n"), Text::npos);  // the call as given
        ASSERT_EQ(editor.messages.size(), 1u);
        EXPECT_EQ(editor.messages[0], Text("File produced: ") + c.file);
    }
}

TEST_F(CabrilloLogTest, SoapBoxInItsThreeForms) {
    // One edit shows all three forms: CR LF is stored as <CR><LF>, written as a second SOAPBOX
    // line and shown again as a line break by the next editor.
    editor.edit = [](CabrilloHeader& h) { h.soapBox = "Fine conditions\r\n73 to all"; };
    const Text file = Export("SM7XYZ");
    EXPECT_EQ(Stored("SoapBox"), "Fine conditions<CR><LF>73 to all");
    EXPECT_NE(file.find("\r\nSOAPBOX: Fine conditions\r\nSOAPBOX: 73 to all\r\nEND-OF-LOG:\r\n"), Text::npos) << file;

    editor.edit = nullptr;
    editor.confirm = false;
    // This second EditHeader is declined, so it only shows what the next editor would display.
    g_cabrilloLog.EditHeader("SM7XYZ");
    EXPECT_EQ(editor.shown.soapBox, "Fine conditions\r\n73 to all");
}

TEST_F(CabrilloLogTest, LongValuesAreReadInFull) {
    // 150 characters in stored form: the soapbox of three lines loses nothing.
    const cabrillocases::LongValues v = cabrillocases::LongHeaderValues();
    // The stored soapbox is longer than the plain read returns, so a read that cut it would lose
    // part of the third line.
    Store("SoapBox", v.soapBoxStored);
    Store("Name", v.name);
    const Text file = Export("SM7XYZ");
    EXPECT_EQ(editor.shown.soapBox, v.soapBoxShown);
    EXPECT_EQ(editor.shown.name, v.name);
    EXPECT_EQ(Stored("SoapBox"), v.soapBoxStored);
    EXPECT_NE(file.find("NAME: " + v.name + "\r\n"), Text::npos);
    EXPECT_NE(file.find(v.soapBoxLines), Text::npos);
}

TEST_F(CabrilloLogTest, LineBreaksInOneLineFieldsBecomeBlanks) {
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"Storgatan 1\r\nLgh 1102", "Storgatan 1 Lgh 1102"},
        {"Storgatan 1\r\n\r\nLgh 1102", "Storgatan 1 Lgh 1102"},
        {"A\nB\rC", "A B C"},
        {"\r\nLund\r\n", "Lund"},
        {"\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        editor.edit = [&](CabrilloHeader& h) {
            h.address = h.addressCity = h.addressPostalCode = h.addressCountry = h.name = c.typed;
        };
        const Text file = Export("SM7XYZ");
        for (const char* key : {"Address", "Address-City", "Address-PostalCode", "Address-Country", "Name"})
            EXPECT_EQ(Stored(key), c.kept) << key;
        for (const char* tag : {"ADDRESS", "ADDRESS-CITY", "ADDRESS-POSTALCODE", "ADDRESS-COUNTRY", "NAME"})
            EXPECT_NE(file.find(Text("\r\n") + tag + ": " + c.kept + "\r\n"), Text::npos) << tag;
    }
}

TEST_F(CabrilloLogTest, ARepeatedSummaryWritesEveryQsoOnce) {
    const DateTime t = DateTime::FromParts(2017, 8, 19, 8, 5);
    const Text first = Export("SM7XYZ", {Qso("DL1ABC", 14085, "RTTY", t, "1", "7"), Qso("OH2BH", 7040, "RTTY", t, "2", "3")});
    // A second output step with no new QSOs rewrites the file unchanged and keeps two QSO lines,
    // so no QSO is written twice.
    g_cabrilloLog.WriteOutputFromLog();
    const Text second = FileText("SM7XYZ.cbr");
    EXPECT_EQ(second, first);
    EXPECT_EQ(g_cabrilloLog.m_qsoLines.size(), 2u);
}

TEST_F(CabrilloLogTest, AFileThatCannotBeMadeIsNotAnnounced) {
    // A folder with the file's own name makes the file impossible to create. The message must name
    // the file and then add a reason after the fixed prefix.
    ASSERT_EQ(mkdir("SM7XYZ.cbr", 0777), 0);  // a folder in the way
    Export("SM7XYZ");
    ASSERT_EQ(editor.messages.size(), 1u);
    const Text& message = editor.messages[0];
    EXPECT_EQ(message.rfind("File not produced: SM7XYZ.cbr\nThe file cannot be created: ", 0), 0u) << message;
    EXPECT_GT(message.size(), Text("File not produced: SM7XYZ.cbr\nThe file cannot be created: ").size());
}

TEST_F(CabrilloLogTest, AFileThatCannotBeWrittenIsNotAnnounced) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    // Every write through the link fails as if the disk were full, so the write fails only after
    // the file was opened.
    ASSERT_EQ(symlink("/dev/full", "SM7XYZ.cbr"), 0);  // every write fails: no space left
    // EditHeader and WriteOutputFromLog are called directly here, because Export would read the
    // file back through the link.
    ASSERT_EQ(g_cabrilloLog.EditHeader("SM7XYZ"), 1);  // (reading /dev/full would never end)
    g_cabrilloLog.WriteOutputFromLog();
    ASSERT_EQ(editor.messages.size(), 1u);
    EXPECT_EQ(editor.messages[0].rfind("File not produced: SM7XYZ.cbr\nThe file could not be written in full: ", 0), 0u)
        << editor.messages[0];
}

// The QSO lines hold exactly one line each, and each field is one word: a
// line break in a call or number can neither end the log early nor start a
// line of its own, and a blank cannot add a field that a reader splits on.
TEST_F(CabrilloLogTest, EachQsoFieldIsOneWordOnOneLine) {
    const DateTime t = DateTime::FromParts(2017, 8, 19, 8, 5);
    struct Case {
        const char* what;
        CInfo qso;
        // Expected lines show the rule: blanks and control characters at either end of a field are
        // dropped. Inside a field, each run of them becomes one '_'. "DL1ABC\r\nEND-OF-LOG:"
        // becomes "DL1ABC_END-OF-LOG:", and "1 2  3" becomes "1_2_3".
        const char* line;
    } cases[] = {
        {"line break and a tag in the call", Qso("DL1ABC\r\nEND-OF-LOG:", 14085, "RTTY", t, "1", "7"),
         "QSO: 14085 RY 2017-08-19 0805 SM7XYZ        599 1      DL1ABC_END-OF-LOG:  599 7\r\n"},
        {"a QSO line in the received number", Qso("DL1ABC", 14085, "RTTY", t, "1", "7\nQSO: 14085 RY"),
         "QSO: 14085 RY 2017-08-19 0805 SM7XYZ        599 1      DL1ABC        599 7_QSO:_14085_RY\r\n"},
        {"blanks and a tab inside", Qso("DL 1ABC", 14085, "RTTY", t, "0\t01", "1 2  3"),
         "QSO: 14085 RY 2017-08-19 0805 SM7XYZ        599 0_01   DL_1ABC       599 1_2_3\r\n"},
        {"blanks and breaks around", Qso(" DL1ABC\r\n", 14085, "RTTY", t, " 1 ", "\r\n7"),
         "QSO: 14085 RY 2017-08-19 0805 SM7XYZ        599 1      DL1ABC        599 7\r\n"},
        {"a lone CR and other control characters", Qso("DL1\rABC\x01", 14085, "RTTY", t, "1\x7f", "7"),
         "QSO: 14085 RY 2017-08-19 0805 SM7XYZ        599 1      DL1_ABC       599 7\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Each case starts from an empty log with export switched on, so the file holds that
            // case's single QSO.
            StateLock lock;
            g_log.Clear();
            g_cabrilloExport = 1;
        }
        const Text file = Export("SM7XYZ", {c.qso});
        const size_t from = file.find("\r\nQSO: ");
        ASSERT_NE(from, Text::npos) << file;
        // Everything from the first QSO line to the end is compared, so an extra line or an early
        // END-OF-LOG also fails the case.
        EXPECT_EQ(file.substr(from + 2), Text(c.line) + "END-OF-LOG:\r\n");
    }
    // The sent call from the editor is one word in the QSO lines too; the
    // CALLSIGN line keeps it.
    editor.edit = [](CabrilloHeader& h) { h.callsign = "SM7XYZ /P"; };
    {
        StateLock lock;
        g_log.Clear();
    }
    const Text file = Export("SM7XYZ", {Qso("DL1ABC", 14085, "RTTY", t, "1", "7")});
    EXPECT_NE(file.find("CALLSIGN: SM7XYZ /P\r\n"), Text::npos) << file;
    EXPECT_NE(file.find("QSO: 14085 RY 2017-08-19 0805 SM7XYZ_/P     599 1      DL1ABC        599 7\r\n"), Text::npos)
        << file;
}

// The host's version comes from a file of its own and may hold a lone CR:
// the CREATED-BY line stays one line.
TEST_F(CabrilloLogTest, TheHostVersionStaysOnItsLine) {
    g_hostVersion = "2.19\rEND-OF-LOG:";
    const Text file = Export("SM7XYZ");
    // The lone CR is written as a blank, so the fake END-OF-LOG text stays on the CREATED-BY line.
    EXPECT_NE(file.find("\r\nCREATED-BY: Vokt 2.19 END-OF-LOG:\r\nNAME: "), Text::npos) << file;
}

// Whatever the call, the log lands in a plain file in the working folder:
// no device (CON, NUL, COM1, LPT1, ... with or without an extension), no
// stream or pattern (: * ? < > | "), no control characters, no folder.
TEST_F(CabrilloLogTest, EveryCallGivesAPlainFileInTheWorkingFolder) {
    // Besides the shared cases: calls that no one-line edit box holds as
    // given (control characters, line breaks), a superscript digit of the
    // Windows code pages, and a name of dots alone.
    std::vector<cabrillocases::FileNameCase> cases(std::begin(cabrillocases::kFileNames),
                                                   std::end(cabrillocases::kFileNames));
    // Further cases: a reserved device name followed by a byte above 127 gets a leading '_'. A
    // line break and each control character become one '_' each, so "\r\n" becomes "__". ".."
    // becomes "...cbr", a plain file in the working folder.
    cases.insert(cases.end(), {{"Com\xB9", "_Com\xB9.cbr", nullptr},
                               {"SM7\r\nXYZ", "SM7__XYZ.cbr", nullptr},
                               {"SM7\x01XYZ\x1f", "SM7_XYZ_.cbr", nullptr},
                               {"..", "...cbr", nullptr}});
    for (const cabrillocases::FileNameCase& c : cases) {
        SCOPED_TRACE(Text("call '") + c.call + "'");
        editor.messages.clear();
        const Text file = Export(c.call);
        EXPECT_EQ(FileText(c.file), file);
        ASSERT_EQ(editor.messages.size(), 1u);
        EXPECT_EQ(editor.messages[0], Text("File produced: ") + c.file);
    }
    // A very long call is cut, so that the name stays a valid file name.
    const Text longCall(5000, 'K');
    const Text base = CCabrilloLog::FileBaseFor(longCall);
    // A 5000-character call is cut to kMaxFileBase characters for the file name.
    EXPECT_EQ(base, Text(CCabrilloLog::kMaxFileBase, 'K'));
    editor.messages.clear();
    Export(longCall);
    // The announced name is the shortened one, so the message names the file that was actually
    // written.
    EXPECT_EQ(editor.messages, TextList{"File produced: " + base + ".cbr"});
}

// A failed export leaves the file of the last good export whole and says so.
TEST_F(CabrilloLogTest, AFailedExportKeepsTheLastGoodFile) {
    const DateTime t = DateTime::FromParts(2017, 8, 19, 8, 5);
    const Text good = Export("SM7XYZ", {Qso("DL1ABC", 14085, "RTTY", t, "1", "7")});
    ASSERT_EQ(editor.messages, TextList{"File produced: SM7XYZ.cbr"});
    {
        StateLock lock;
        g_log.Append(Qso("OH2BH", 7040, "RTTY", t, "2", "3"));
    }
    // A folder in place of the temporary file blocks the new file from being made. The old
    // SM7XYZ.cbr must then keep the last good export, without the OH2BH QSO.
    ASSERT_EQ(mkdir("SM7XYZ.cbr.tmp", 0777), 0);  // the new file cannot be made
    editor.messages.clear();
    g_cabrilloLog.WriteOutputFromLog();
    EXPECT_EQ(FileText("SM7XYZ.cbr"), good);
    ASSERT_EQ(editor.messages.size(), 1u);
    EXPECT_EQ(editor.messages[0].rfind("File not produced: SM7XYZ.cbr\nThe file cannot be created: ", 0), 0u)
        << editor.messages[0];
}

}  // namespace
