// The platform layer: date-time values, texts, text files, directory search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "platform/date_time.h"
#include "platform/dir_search.h"
#include "platform/short_text.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "support/faulty_files.h"
#include "support/scratch_dir.h"
#include "support/watchdog.h"

using testsupport::ReadFile;
using testsupport::ScratchTest;
using testsupport::WriteFile;

namespace {

// Builds a Valid date-time straight from a day count, so the tests can reach exact fractional
// counts such as 59.4 seconds past a minute, which FromParts cannot express.
DateTime Valid(double days) { return DateTime(days, DateTime::Status::Valid); }
constexpr double kAug19 = 42966.0;  // 19 August 2017, 00:00
// One second as a fraction of a day. For example, 12:34:59.4 on 19 August 2017 is kAug19 + (43200
// + 2040 + 59.4) * kSecond, that is kAug19 + 45299.4 * kSecond.
constexpr double kSecond = 1.0 / 86400.0;

// ---- Date-time ---------------------------------------------------------------

struct FormatCase {
    const char* what;
    // The value may carry any status. An Invalid value formats as "Invalid DateTime" and a Null
    // value as an empty text, whatever the pattern.
    DateTime value;
    const char* pattern;
    const char* expected;
};

// gtest looks this up for the parameter type, so a failing case is named by its `what` text
// instead of a dump of its raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.what; }

// Each entry of kFormatCases becomes a test of its own through the instantiation below, so one bad
// case does not hide the others.
class DateTimeFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DateTimeFormat, FormatsAsExpected) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(c.value.Format(c.pattern), c.expected) << c.what;
}

// For negative counts, the whole part counts days back from day 0 and the fraction is the time of
// day, going forwards. So -1.25 is one day back plus 0.25 day (06:00). -1.9999999 is 29 December
// plus 86399.99 s, which rounds up to 30 December 00:00. The expected texts put day 43100 at 31
// December 2017, so 86399.7 s later rounds into 2018.
const FormatCase kFormatCases[] = {
    // Patterns the plug-in uses.
    {"QSO time", DateTime::FromParts(2017, 8, 19, 12, 34, 56), "%Y-%m-%d %H%M", "2017-08-19 1234"},
    {"contest end", DateTime::FromParts(2017, 8, 20, 0, 0), "%d.%m.%Y", "20.08.2017"},
    {"contest start", DateTime::FromParts(2017, 8, 19, 12, 0), "%d.%m", "19.08"},
    {"file name date", DateTime::FromParts(2017, 8, 20), "%d_%m_%Y", "20_08_2017"},
    {"hour and minute", DateTime::FromParts(2017, 8, 19, 7, 5), "%H:%M", "07:05"},
    {"time key", DateTime::FromParts(2017, 8, 19, 0, 0), "%H%M", "0000"},
    {"the rest of the patterns", DateTime::FromParts(2017, 8, 19, 1, 2, 3), "%y %S %j 100%%", "17 03 231 100%"},
    {"other characters copied", DateTime::FromParts(2017, 8, 19), "at %Q and %", "at %Q and %"},
    {"day count of 19 August 2017", Valid(kAug19 + 0.5), "%Y-%m-%d %H:%M:%S", "2017-08-19 12:00:00"},
    {"day 0", Valid(0.0), "%Y-%m-%d %H:%M:%S", "1899-12-30 00:00:00"},
    {"leap day", DateTime::FromParts(2016, 2, 29, 23, 59, 59), "%Y-%m-%d %H:%M:%S %j", "2016-02-29 23:59:59 060"},
    // Rounding to the nearest second.
    {"just under half a second rounds down", Valid(kAug19 + (12 * 3600 + 34 * 60 + 59.4) * kSecond), "%H:%M:%S",
     "12:34:59"},
    {"over half a second rounds up into the next minute", Valid(kAug19 + (12 * 3600 + 34 * 60 + 59.6) * kSecond),
     "%H%M:%S", "1235:00"},
    {"rounding up into the next year", Valid(43100.0 + 86399.7 * kSecond), "%Y-%m-%d %H:%M:%S",
     "2018-01-01 00:00:00"},
    // Negative day counts: whole days backwards, the fraction forwards.
    {"-1.25 is 29 December 1899, 06:00", Valid(-1.25), "%Y-%m-%d %H:%M", "1899-12-29 06:00"},
    {"-0.5 is noon of day 0", Valid(-0.5), "%Y-%m-%d %H:%M", "1899-12-30 12:00"},
    {"-1.0", Valid(-1.0), "%Y-%m-%d %H:%M", "1899-12-29 00:00"},
    {"-2.75", Valid(-2.75), "%Y-%m-%d %H:%M", "1899-12-28 18:00"},
    {"negative count rounding up to the next day", Valid(-1.9999999), "%Y-%m-%d %H:%M:%S", "1899-12-30 00:00:00"},
    {"built from parts before 1899", DateTime::FromParts(1850, 3, 1, 18, 30), "%Y-%m-%d %H:%M", "1850-03-01 18:30"},
    // Status.
    {"invalid", DateTime::Invalid(), "%Y-%m-%d %H%M", "Invalid DateTime"},
    {"invalid with a plausible count", DateTime(kAug19, DateTime::Status::Invalid), "%H%M", "Invalid DateTime"},
    {"null", DateTime::Null(), "%Y-%m-%d %H%M", ""},
    {"null with a plausible count", DateTime(kAug19, DateTime::Status::Null), "%d.%m.%Y", ""},
    // Range: the years 100 to 9999.
    {"first moment of year 100", DateTime::FromParts(100, 1, 1), "%Y-%m-%d %H:%M", "0100-01-01 00:00"},
    {"noon of 1 January 100", DateTime::FromParts(100, 1, 1, 12, 0), "%Y-%m-%d %H:%M", "0100-01-01 12:00"},
    {"last second of year 9999", DateTime::FromParts(9999, 12, 31, 23, 59, 59), "%Y-%m-%d %H:%M:%S",
     "9999-12-31 23:59:59"},
    {"year 10000", Valid(2958466.0), "%Y", "Invalid DateTime"},
    {"rounding into year 10000", Valid(2958465.0 + 86399.6 * kSecond), "%Y", "Invalid DateTime"},
    {"year 99", Valid(-657435.0), "%Y", "Invalid DateTime"},
    {"far out", Valid(1e300), "%Y", "Invalid DateTime"},
    {"not a number", Valid(std::numeric_limits<double>::quiet_NaN()), "%Y", "Invalid DateTime"},
    {"infinity", Valid(-std::numeric_limits<double>::infinity()), "%Y", "Invalid DateTime"},
};

// Runs FormatsAsExpected once for each entry of kFormatCases.
INSTANTIATE_TEST_SUITE_P(Cases, DateTimeFormat, ::testing::ValuesIn(kFormatCases));

TEST(DateTime, FromPartsRefusesImpossibleDates) {
    // Each row breaks exactly one rule: month 13 or 0, 29 February in 2017 or 1900 (a century year
    // that is not a leap year), 31 April, day 0, hour 24 or -1, minute or second 60, or a year
    // outside 100 to 9999.
    struct { int y, mo, d, h, mi, s; } bad[] = {
        {2017, 13, 1, 0, 0, 0}, {2017, 0, 1, 0, 0, 0}, {2017, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0},
        {2017, 4, 31, 0, 0, 0}, {2017, 8, 0, 0, 0, 0}, {2017, 8, 19, 24, 0, 0}, {2017, 8, 19, 0, 60, 0},
        {2017, 8, 19, 0, 0, 60}, {2017, 8, 19, -1, 0, 0}, {99, 12, 31, 0, 0, 0}, {10000, 1, 1, 0, 0, 0},
    };
    for (const auto& p : bad) {
        const DateTime t = DateTime::FromParts(p.y, p.mo, p.d, p.h, p.mi, p.s);
        EXPECT_EQ(t.GetStatus(), DateTime::Status::Invalid) << p.y << "-" << p.mo << "-" << p.d << " " << p.h;
    }
    // The positive control: 2000 is divisible by 400, so its 29 February exists.
    EXPECT_TRUE(DateTime::FromParts(2000, 2, 29).IsValid());
}

TEST(DateTime, FromPartsGivesTheHostsDayCounts) {
    EXPECT_DOUBLE_EQ(DateTime::FromParts(2017, 8, 19).Days(), kAug19);
    EXPECT_DOUBLE_EQ(DateTime::FromParts(2017, 8, 19, 18, 0).Days(), kAug19 + 0.75);
    EXPECT_DOUBLE_EQ(DateTime::FromParts(1899, 12, 30).Days(), 0.0);
    // The time of day makes a negative count larger in magnitude: 29 December 06:00 is -1 - 0.25 =
    // -1.25, not -1 + 0.25.
    EXPECT_DOUBLE_EQ(DateTime::FromParts(1899, 12, 29, 6, 0).Days(), -1.25);
    EXPECT_DOUBLE_EQ(DateTime::FromParts(1899, 12, 28, 18, 0).Days(), -2.75);
}

// The host hands over a pointer to its own 16-byte object: the day count at
// offset 0, the status at offset 8.
TEST(DateTime, ReadsTheHostsObjectLayout) {
    // These asserts fail the build, not the run, if HostDateTime's layout drifts from the 16 bytes
    // the host hands over.
    static_assert(offsetof(HostDateTime, m_dt) == 0, "day count at offset 0");
    static_assert(offsetof(HostDateTime, m_status) == 8, "status at offset 8");
    // Status 0 is Valid, 1 Invalid and 2 Null. Any other value, such as 3 or -1, formats as
    // Invalid.
    struct { int32_t status; const char* expected; } cases[] = {
        {0, "2017-08-19 1200"}, {1, "Invalid DateTime"}, {2, ""}, {3, "Invalid DateTime"}, {-1, "Invalid DateTime"},
    };
    for (const auto& c : cases) {
        // Aligned to 8 so that the cast below reads the double at offset 0 from a properly aligned
        // address.
        alignas(8) unsigned char raw[16];
        // The padding bytes after the 4-byte status are deliberately not zero, so decoding must
        // read only the status field.
        std::memset(raw, 0xA5, sizeof raw);  // the padding is junk
        const double days = kAug19 + 0.5;
        std::memcpy(raw, &days, sizeof days);
        std::memcpy(raw + 8, &c.status, sizeof c.status);
        const auto* host = reinterpret_cast<const HostDateTime*>(raw);
        EXPECT_EQ(DateTime::FromHost(host).Format("%Y-%m-%d %H%M"), c.expected) << "status " << c.status;
    }
    EXPECT_EQ(DateTime::FromHost(nullptr).GetStatus(), DateTime::Status::Null);
    EXPECT_EQ(DateTime::FromHost(nullptr).Format("%H%M"), "");

    // ToHost keeps the day count even for a Null value and writes status 2, the same code FromHost
    // reads as Null.
    const HostDateTime back = DateTime(kAug19, DateTime::Status::Null).ToHost();
    EXPECT_EQ(back.m_dt, kAug19);
    EXPECT_EQ(back.m_status, 2);
}

TEST(DateTime, SameAsComparesValidValuesAndNulls) {
    // The rules: Valid values match only on an equal count, one second apart already differs.
    // Nulls match whatever their counts. Invalid values match only with equal counts. Two
    // different statuses never match.
    const DateTime a = Valid(kAug19 + 0.5);
    EXPECT_TRUE(a.SameAs(Valid(kAug19 + 0.5)));
    EXPECT_FALSE(a.SameAs(Valid(kAug19 + 0.5 + kSecond)));
    EXPECT_TRUE(DateTime(1.0, DateTime::Status::Null).SameAs(DateTime(2.0, DateTime::Status::Null)));
    EXPECT_TRUE(DateTime::Invalid().SameAs(DateTime::Invalid()));
    EXPECT_FALSE(DateTime(1.0, DateTime::Status::Invalid).SameAs(DateTime(2.0, DateTime::Status::Invalid)));
    EXPECT_FALSE(a.SameAs(DateTime(kAug19 + 0.5, DateTime::Status::Invalid)));
    EXPECT_FALSE(a.SameAs(DateTime(kAug19 + 0.5, DateTime::Status::Null)));
    EXPECT_FALSE(DateTime::Null().SameAs(Valid(0.0)));
}

// A QSO is found again by the time the host sent with it: whatever the host
// sends must be the same as itself, or the QSO could never be removed.
TEST(DateTime, EveryHostValueIsTheSameAsItself) {
    // With NaN and infinite counts, a plain double == would make a NaN time unequal to itself.
    // SameAs must treat it as equal, or such a QSO could never be found for removal.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Statuses 7 and -1 are outside the three known codes. They must still compare equal to
    // themselves once read through FromHost.
    const HostDateTime cases[] = {
        {kAug19, 0, 0}, {nan, 0, 0}, {inf, 0, 0}, {-inf, 0, 0}, {1e300, 0, 0}, {kAug19, 1, 0},
        {nan, 1, 0},    {0.0, 1, 0}, {kAug19, 2, 0}, {nan, 2, 0}, {kAug19, 7, 0}, {nan, -1, 0},
    };
    for (const HostDateTime& c : cases) {
        const DateTime value = DateTime::FromHost(&c);
        EXPECT_TRUE(value.SameAs(DateTime::FromHost(&c))) << c.m_dt << " status " << c.m_status;
    }
    // NaN equals only NaN: against an ordinary count it differs in both directions.
    EXPECT_FALSE(Valid(nan).SameAs(Valid(kAug19)));
    EXPECT_FALSE(Valid(kAug19).SameAs(Valid(nan)));
}

// ---- Texts -------------------------------------------------------------------

TEST(LeadingDecimal, ReadsTheNumberAtTheStart) {
    // LeadingDecimal skips leading whitespace, takes one optional sign followed directly by
    // digits, and stops at the first non-digit. No digits gives 0, so "- 5" and "+" read 0 and
    // "0x1F" reads only its "0". Values beyond int saturate at INT_MAX or INT_MIN. The minimum is
    // written as -2147483647 - 1 because 2147483648 does not fit in an int literal.
    struct { const char* text; int expected; } cases[] = {
        {"42", 42}, {"  42abc", 42}, {"\t\r\n 7", 7}, {"-7", -7}, {"+5", 5}, {"007", 7}, {"12 34", 12},
        {"", 0}, {"abc", 0}, {"- 5", 0}, {"+", 0}, {"x12", 0}, {"1.5", 1}, {"0x1F", 0},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"99999999999999999999", 2147483647}, {"-99999999999999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(LeadingDecimal(c.text), c.expected) << "\"" << c.text << "\"";
}

TEST(ReplaceAll, ReplacesLeftToRightWithoutLookingAgain) {
    // Matches do not overlap and are taken from the left, so "aaa" becomes "ba". Inserted text is
    // not searched again, so "b" to "bb" cannot loop. Bytes above 0x7F are replaced like any
    // others.
    struct { const char* text; const char* from; const char* to; const char* expected; } cases[] = {
        {"a/b/c", "/", "_", "a_b_c"},
        {"aaa", "aa", "b", "ba"},                // non-overlapping, from the left
        {"abc", "b", "bb", "abbc"},              // the inserted text is not searched again
        {"x<CR><LF>y", "<CR>", "\r", "x\r<LF>y"},
        {"line1\r\nline2", "\r", "<CR>", "line1<CR>\nline2"},
        {"same", "same", "same", "same"},
        {"abc", "", "x", "abc"},                 // an empty pattern changes nothing
        {"", "a", "b", ""},
        {"abc", "abcd", "x", "abc"},
        {"\xC0\xC1\xC0", "\xC0", "\xFF", "\xFF\xC1\xFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.expected) << c.text << " / " << c.from;
}

// Only A-Z and a-z fold. Letters above 0x7F and pairs of punctuation that happen to be 32 apart
// stay distinct, and a trailing blank makes two texts unequal.
TEST(Texts, CaseFoldingTouchesAsciiLettersOnly) {
    EXPECT_TRUE(EqualsNoCase("80M", "80m"));
    EXPECT_TRUE(EqualsNoCase("rTtY", "RTTY"));
    EXPECT_FALSE(EqualsNoCase("RTTY", "RTTY "));
    EXPECT_FALSE(EqualsNoCase("\xE0", "\xC0"));  // a-grave and A-grave in Windows-1252 stay apart
    EXPECT_FALSE(EqualsNoCase("[", "{"));        // 0x5B and 0x7B differ by 32 but are no letters
    EXPECT_TRUE(EqualsNoCase("", ""));
}

TEST(Texts, FromHostTrimAndListContains) {
    // A null pointer from the host reads as an empty text, while high bytes pass through
    // unchanged.
    EXPECT_EQ(FromHost(nullptr), "");
    EXPECT_EQ(FromHost("\xFF\x80"), "\xFF\x80");
    // Trim strips all six ASCII whitespace characters from both ends and keeps the blank inside "x
    // y".
    EXPECT_EQ(Trim(" \t\r\n\v\f x y \r\n"), "x y");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_TRUE(ListContains({"20m", "40m"}, "40m"));
    EXPECT_FALSE(ListContains({"20m", "40m"}, "40M"));
    // An empty needle is found in any text.
    EXPECT_TRUE(Contains("QSO:  14085", ""));
    const Text big(70000, 'x');
    // A 70000-byte argument comes back whole plus the two brackets, so Format has no fixed buffer
    // that cuts it short.
    EXPECT_EQ(Format("<%s>", big.c_str()).size(), big.size() + 2);  // no length limit
}

// ---- Short texts ------------------------------------------------------------------

TEST(ShortText, KeepsEveryTextByteForByteOnBothSidesOfTheInlineLimit) {
    // Lengths 14, 15 and 16 sit around the inline limit named by the test. 65536 forces heap
    // storage. The embedded NUL checks that the length comes from the size, not from a search for
    // the terminator.
    const Text cases[] = {"", "K", Text(14, 'a'), Text(15, 'b'), Text(16, 'c'), Text(65536, 'd'),
                          "\xC0\xFF\x80 high", Text("zero\0inside", 11), Text(15, '\xFF')};
    for (const Text& t : cases) {
        const ShortText s(t);
        EXPECT_EQ(s.size(), t.size());
        EXPECT_EQ(s.str(), t);
        EXPECT_TRUE(s == t && t == s && !(s != t));
        // c_str must stay NUL-terminated at size() whether the bytes are stored inline or on the
        // heap.
        EXPECT_EQ(s.c_str()[s.size()], '\0') << "not terminated at " << t.size();
        ShortText copy = s;  // copies, moves and assignments across the limit
        EXPECT_EQ(copy, s);
        ShortText moved = std::move(copy);
        EXPECT_EQ(moved, s);
        // The test requires a moved-from ShortText to be empty.
        EXPECT_TRUE(copy.empty());
        // Assigning every case over every other case, by copy and by move, covers inline-to-heap,
        // heap-to-inline and same-kind changes of storage.
        for (const Text& other : cases) {
            ShortText target(other);
            target = s;
            EXPECT_EQ(target, t);
            target = other;
            EXPECT_EQ(target, other);
            target = std::move(moved);
            EXPECT_EQ(target, t);
            // `moved` was emptied by the move just above, so it is refilled for the next inner
            // round.
            moved = target;
        }
    }
}

TEST(ShortText, ComparesExactlyAndTakesNullAsEmpty) {
    const char* nothing = nullptr;
    EXPECT_TRUE(ShortText(nothing).empty());
    EXPECT_TRUE(ShortText("") == nothing);
    EXPECT_TRUE(ShortText("20m") != "20M");
    EXPECT_TRUE(ShortText("20m") != Text("20m "));
    // 15 and 16 equal bytes differ only in length and storage kind, and must still compare
    // unequal.
    EXPECT_TRUE(ShortText(Text(15, 'x')) != ShortText(Text(16, 'x')));
    ShortText self("a text longer than fifteen bytes");
    // Self-assignment must keep the heap text intact.
    self = self;
    EXPECT_EQ(self, "a text longer than fifteen bytes");
    // The source view points into self's own storage, so the assignment must copy the bytes before
    // it drops the old buffer.
    self = self.view().substr(2, 4);  // from its own bytes
    EXPECT_EQ(self, "text");
    Text joined = "QSO ";
    joined += ShortText("DL1ABC");
    EXPECT_EQ(joined, "QSO DL1ABC");
}

// ---- Text files ----------------------------------------------------------------

class TextFiles : public ScratchTest {};

TEST_F(TextFiles, LinesAreWrittenWithCrLfByteForByte) {
    {
        TextFileWriter out("f.txt", TextFileWriter::Mode::Truncate);
        // Every WriteLine appends CR LF, and an empty line still writes its CR LF.
        out.WriteLine("first");
        out.WriteLine("");
        out.WriteLine("\xC0\xFF end");
    }
    EXPECT_EQ(ReadFile("f.txt"), "first\r\n\r\n\xC0\xFF end\r\n");
    {
        TextFileWriter out("f.txt", TextFileWriter::Mode::Append);
        out.WriteLine("more");
    }
    EXPECT_EQ(ReadFile("f.txt"), "first\r\n\r\n\xC0\xFF end\r\nmore\r\n");
    {
        // More than the writer gathers before it writes: nothing lost or reordered.
        TextFileWriter out("f.txt", TextFileWriter::Mode::Append);
        // 20000 lines exceed what the writer gathers before it writes. Reading back checks that
        // none are lost or reordered behind the four lines already in the file.
        for (int i = 0; i < 20000; ++i) out.WriteLine(std::to_string(i));
        EXPECT_TRUE(out.Close());
        EXPECT_TRUE(out.ErrorText().empty());
    }
    TextList lines;
    ASSERT_TRUE(ReadTextLines("f.txt", lines));
    ASSERT_EQ(lines.size(), 4u + 20000u);
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(lines[4 + static_cast<size_t>(i)], std::to_string(i));
    {
        // Truncate with no lines empties an existing file.
        TextFileWriter out("f.txt", TextFileWriter::Mode::Truncate);
    }
    EXPECT_EQ(ReadFile("f.txt"), "");
}

TEST_F(TextFiles, ReadingDropsLfAndTheCrBeforeIt) {
    // Only LF ends a line, and only a CR right before it is dropped. A lone CR stays inside the
    // line. A final line without LF is still returned, and a file ending in LF yields no extra
    // empty line.
    struct { const char* bytes; std::vector<std::string> lines; } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\r\nb", {"a\r", "b"}},
        {"a\rb\r\n", {"a\rb"}},
        {"\r\n\r\n", {"", ""}},
        {"", {}},
    };
    for (const auto& c : cases) {
        WriteFile("r.txt", c.bytes);
        TextList lines;
        ASSERT_TRUE(ReadTextLines("r.txt", lines));
        EXPECT_EQ(lines, c.lines) << testing::PrintToString(std::string(c.bytes));
    }
    // On failure the list is cleared, so stale entries are not mistaken for file content.
    TextList lines{"stale"};
    EXPECT_FALSE(ReadTextLines("missing.txt", lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(ReadTextLines("", lines));
}

TEST_F(TextFiles, WriterWithoutFileDoesNothing) {
    // The folder does not exist, so the open fails. WriteLine is then a no-op, and Close reports
    // false.
    TextFileWriter nowhere("no/such/folder/f.txt", TextFileWriter::Mode::Append);
    EXPECT_FALSE(nowhere.IsOpen());
    EXPECT_FALSE(nowhere.ErrorText().empty());  // the system's reason
    nowhere.WriteLine("lost");
    EXPECT_FALSE(nowhere.Close());
    TextFileWriter unnamed("", TextFileWriter::Mode::Truncate);
    EXPECT_FALSE(unnamed.IsOpen());
}

// The writer's promises when something fails: Replace never touches the
// target but to put the whole new file in its place; Append takes back a line
// that went out in part (and a file it made for it).
TEST_F(TextFiles, FailuresLeaveTheTargetAsItWas) {
    using Mode = TextFileWriter::Mode;
    using Step = TextFileWriter::Step;
    // spaceLeft limits how many bytes can be written before writes fail. "new line" plus CR LF is
    // 10 bytes, so a limit of 3 breaks the write part way.
    struct {
        const char* what;
        const char* before;  // nullptr: no file
        Mode mode;
        long long spaceLeft;
        bool failReplace;
        Step step;
    } cases[] = {
        {"replace, disk full half-way", "old line\r\n", Mode::Replace, 3, false, Step::Write},
        {"replace, rename fails", "old line\r\n", Mode::Replace, -1, true, Step::Replace},
        {"replace of a missing file, disk full", nullptr, Mode::Replace, 0, false, Step::Write},
        {"append, disk full half-way", "old line\r\n", Mode::Append, 3, false, Step::Write},
        {"append to a missing file, disk full half-way", nullptr, Mode::Append, 3, false, Step::Write},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("f.txt");
        if (c.before) WriteFile("f.txt", c.before);
        testsupport::FaultyFiles files;
        files.spaceLeft = c.spaceLeft;
        files.failReplace = c.failReplace;
        {
            // `out` is declared after `inForce`, so it is destroyed first and its close and
            // cleanup still run under the injected faults.
            testsupport::FilesInForce inForce(files);
            TextFileWriter out("f.txt", c.mode);
            out.WriteLine("new line");
            EXPECT_FALSE(out.Close());
            EXPECT_EQ(out.FailedStep(), c.step);
            EXPECT_FALSE(out.ErrorText().empty());
        }
        // A file that existed must keep its old bytes, and a missing one must still be missing,
        // compared against the text ReadFile gives for it.
        EXPECT_EQ(ReadFile("f.txt"), c.before ? c.before : "<missing>");
        // Replace works through a "f.txt.tmp" file, which must not survive a failure.
        EXPECT_FALSE(testsupport::Exists("f.txt.tmp"));
    }
}

TEST_F(TextFiles, ReplaceCommitsOnCloseAndNotWhileAnExceptionUnwinds) {
    WriteFile("f.txt", "old\r\n");
    try {
        TextFileWriter out("f.txt", TextFileWriter::Mode::Replace);
        out.WriteLine("half of the new content");
        EXPECT_EQ(ReadFile("f.txt"), "old\r\n");  // untouched while it is written
        // The writer is destroyed during stack unwinding, so the half-written replacement must be
        // discarded, not committed.
        throw std::runtime_error("out of memory, say");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ReadFile("f.txt"), "old\r\n");
    EXPECT_FALSE(testsupport::Exists("f.txt.tmp"));
    {
        TextFileWriter out("f.txt", TextFileWriter::Mode::Replace);
        out.WriteLine("new");
    }  // closed by its end
    EXPECT_EQ(ReadFile("f.txt"), "new\r\n");
    // A folder in the target's place is written in place: the open fails.
    ASSERT_TRUE(std::filesystem::create_directory("dir.txt"));
    TextFileWriter folder("dir.txt", TextFileWriter::Mode::Replace);
    EXPECT_FALSE(folder.IsOpen());
    EXPECT_EQ(folder.FailedStep(), TextFileWriter::Step::Open);
    EXPECT_FALSE(testsupport::Exists("dir.txt.tmp"));
}

// ---- Directory search ------------------------------------------------------------

class DirSearch : public ScratchTest {};

TEST_F(DirSearch, MatchesNamesIgnoringCaseInTheGivenFolder) {
    // Files are written both in the current folder and in host/, so the tests show which folder a
    // pattern searches.
    for (const char* f : {"Vokt2.ini", "other.INI", "notes.txt", "ini", "host/Vokt2.ini", "host/a.ini.bak"})
        WriteFile(f, "x");
    // Directory order is not specified, so results are sorted before comparing.
    auto sorted = [](TextList names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    // Returns bare names without the folder part. "ini" lacks the dot, and "a.ini.bak" fails
    // because the whole name must match.
    EXPECT_EQ(sorted(FindFiles("*.ini")), (TextList{"Vokt2.ini", "other.INI"}));
    EXPECT_EQ(sorted(FindFiles("./*.ini")), (TextList{"Vokt2.ini", "other.INI"}));
    EXPECT_EQ(FindFiles("host/*.ini"), (TextList{"Vokt2.ini"}));
    // A backslash separates the folder like a slash does.
    EXPECT_EQ(FindFiles("host\\*.ini"), (TextList{"Vokt2.ini"}));
    EXPECT_EQ(FindFiles("v*.INI"), (TextList{"Vokt2.ini"}));
    EXPECT_EQ(FindFiles("Vokt?.ini"), (TextList{"Vokt2.ini"}));
    EXPECT_TRUE(FindFiles("missing/*.ini").empty());
    // A folder with no name part after it finds nothing.
    EXPECT_TRUE(FindFiles("host/").empty());
}

TEST_F(DirSearch, StarsMatchAnyRunOfCharacters) {
    for (const char* f : {"Vokt2.ini", "aXbXc.ini", "abc", "a.b.c.ini"}) WriteFile(f, "x");
    // A star matches any run, including an empty one, and ? matches exactly one character. Case is
    // ignored, so "*x*" finds "aXbXc.ini", and runs of stars act like one star.
    struct { const char* pattern; TextList names; } cases[] = {
        {"**", {"Vokt2.ini", "a.b.c.ini", "aXbXc.ini", "abc"}},
        {"*a*b*c*.ini", {"a.b.c.ini", "aXbXc.ini"}},
        {"a*c", {"abc"}},
        {"a*c*", {"a.b.c.ini", "aXbXc.ini", "abc"}},
        {"*?", {"Vokt2.ini", "a.b.c.ini", "aXbXc.ini", "abc"}},
        {"????", {}},
        {"???", {"abc"}},
        {"*.ini*.ini", {}},
        {"*X*X*X*", {}},
        {"*x*", {"aXbXc.ini"}},
        {"********.ini", {"Vokt2.ini", "a.b.c.ini", "aXbXc.ini"}},
    };
    for (const auto& c : cases) {
        TextList found = FindFiles(c.pattern);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.names) << c.pattern;
    }
}

// The host folder comes from the host as it is: a folder text full of stars
// (tens of them, or 64 KiB) must neither take ages nor run out of stack.
TEST_F(DirSearch, FolderTextsFullOfStarsEnd) {
    WriteFile("Vokt2.ini", "x");
    // Against a 200-letter name, 100 'a's, 40 stars and a final 'c' that never matches force a
    // great many tries of where each star ends.
    WriteFile(std::string(200, 'a') + ".ini", "x");
    const Text patterns[] = {
        Text(30, '*') + "b*.ini",
        Text(30, '*') + "a*.ini",
        Text(65536, '*') + "*.ini",
        Text(65536, '*') + "b",
        std::string(100, 'a') + Text(40, '*') + "c",
    };
    for (const Text& pattern : patterns)
        testsupport::MustEndWithin(std::chrono::seconds(60), "FindFiles of a pattern of many stars", [&] { FindFiles(pattern); });
    // No name contains a 'b', so the star-heavy pattern fails, and the next two lines show such
    // patterns still find a real match.
    EXPECT_EQ(FindFiles(Text(30, '*') + "b*.ini").size(), 0u);
    EXPECT_EQ(FindFiles(Text(30, '*') + "2.ini"), TextList{"Vokt2.ini"});
    EXPECT_EQ(FindFiles(Text(65536, '*') + "2.ini"), TextList{"Vokt2.ini"});
}

}  // namespace
