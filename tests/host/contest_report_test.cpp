// The post-contest report: its figures on small hand-made logs, its agreement
// with the plug-in's own summary (the log replayed through the natively
// linked plug-in), and the page's text (escaping, valid UTF-8, no outside
// reference, an empty log).
#include "report/contest_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/bad_qso_file.h"
#include "plain_summary.h"
#include "support/scratch_dir.h"
#include "testhost/plugin_api.h"
#include "testhost/replay.h"

namespace {

using Fate = QsoOutcome::Fate;

// 2017-08-19 is the Saturday of a SARTG weekend.
DateTime At(int day, int hour, int minute) { return DateTime::FromParts(2017, 8, day, hour, minute); }

HostQso Q(DateTime time, const char* band, const char* call, const char* country = "DL", const char* continent = "EU",
          const char* areaText = "", const char* mode = "RTTY") {
    HostQso q;
    q.time = time;
    q.band = band;
    q.call = call;
    q.country = country;
    q.continent = continent;
    q.areaText = areaText;
    q.mode = mode;
    q.rstSent = q.rstRcvd = "599";
    q.nrSent = q.nrRcvd = "001";
    return q;
}

HostLog StationLog() {
    HostLog log;
    log.ownCall = "SM5XYZ";
    log.ownCountry = "SM";
    log.ownContinent = "EU";
    return log;
}

// The report of a log run through the engine.
ContestReport ReportOf(const HostLog& log, DateTime start = DateTime::Null()) {
    ReportInput in;
    in.log = &log;
    in.tally = TallyThroughEngine(log);
    in.givenStart = start;
    return BuildReport(in);
}

size_t Count(const Text& text, const Text& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != Text::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ContestWeekend, FromTheStartGivenOrFromTheQsos) {
    const long long saturday = static_cast<long long>(At(19, 0, 0).Days());
    ASSERT_EQ(WeekdayOfDay(saturday), 0);
    ASSERT_EQ(WeekdayOfDay(saturday - 1), 6);  // Friday

    struct Case {
        const char* what;
        std::vector<DateTime> qsos;
        DateTime start;
        long long expected;
    };
    const Case cases[] = {
        {"start on the Saturday", {}, At(19, 0, 0), saturday},
        {"start on a Friday: the Saturday after", {}, At(18, 12, 0), saturday},
        {"start on the Sunday: the next weekend", {}, At(20, 0, 0), saturday + 7},
        {"the start wins over the QSOs", {At(26, 10, 0)}, At(19, 0, 0), saturday},
        {"QSOs of one weekend", {At(19, 0, 5), At(20, 15, 59)}, DateTime::Null(), saturday},
        {"a Friday QSO belongs to the weekend after", {At(18, 23, 58)}, DateTime::Null(), saturday},
        {"a Monday QSO to the weekend before", {At(21, 0, 1)}, DateTime::Null(), saturday},
        {"most QSOs decide", {At(12, 10, 0), At(19, 1, 0), At(20, 9, 0)}, DateTime::Null(), saturday},
        {"a tie: the earlier weekend", {At(19, 1, 0), At(26, 9, 0)}, DateTime::Null(), saturday},
        {"no QSO with a time", {DateTime::Invalid()}, DateTime::Null(), -1},
        {"no QSO at all", {}, DateTime::Null(), -1},
    };
    for (const Case& c : cases) {
        HostLog log;
        for (const DateTime& t : c.qsos) log.qsos.push_back(Q(t, "20m", "DL1ABC"));
        EXPECT_EQ(ContestSaturday(log, c.start), c.expected) << c.what;
    }
}

TEST(ContestReport, HoursOfTheWeekendAndThePeriods) {
    struct Case {
        DateTime time;
        int hour;
        bool inPeriod;
    };
    const Case cases[] = {
        {At(19, 0, 0), 0, true},     {At(19, 7, 59), 7, true},    {At(19, 8, 0), 8, false},
        {At(19, 15, 59), 15, false}, {At(19, 16, 0), 16, true},   {At(19, 23, 59), 23, true},
        {At(20, 0, 0), 24, false},   {At(20, 8, 0), 32, true},    {At(20, 15, 59), 39, true},
        {At(20, 16, 0), 40, false},  {At(20, 23, 59), 47, false}, {At(21, 0, 0), -1, false},
        {At(18, 23, 59), -1, false},
    };
    HostLog log = StationLog();
    int call = 0;
    for (const Case& c : cases) log.qsos.push_back(Q(c.time, "20m", Format("DL%dA", call++).c_str()));
    log.qsos.push_back(Q(At(19, 17, 0), "40m", "DL1A"));
    const ContestReport r = ReportOf(log);
    ASSERT_EQ(r.saturday, static_cast<long long>(At(19, 0, 0).Days()));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(r.times[i].hour, cases[i].hour) << i;
        EXPECT_EQ(r.times[i].inPeriod, cases[i].inPeriod) << i;
    }
    ASSERT_EQ(r.tally.bands.size(), 2u);  // 40m, 20m in the summary's order
    EXPECT_EQ(r.tally.bands[0].band, "40m");
    EXPECT_EQ(r.hourQsos[17][0], 1);
    EXPECT_EQ(r.hourQsos[7][1], 1);
    EXPECT_EQ(r.hourQsos[8][1], 1);
    EXPECT_EQ(r.outsideWeekend, 2);
    EXPECT_EQ(r.outsidePeriods.size(), 7u);  // 08:00, 15:59, Sun 00:00, 16:00, 23:59 and the two off the weekend
    EXPECT_EQ(r.outsidePoints, 7 * 10);
    // Listed in time order: the Friday QSO first.
    EXPECT_EQ(log.qsos[r.outsidePeriods.front()].call, "DL12A");
}

TEST(ContestReport, RatesOperatingTimeAndBreaks) {
    HostLog log = StationLog();
    const int minutes[] = {0, 1, 2, 3, 9, 10, 11, 12, 13, 14, 15,  // 7 in [9, 19): the best 10 minutes
                           45,                                     // a break of 30 minutes (15 -> 45)
                           74,                                     // 29 minutes: no break
                           200};                                   // 126 minutes
    int n = 0;
    for (int m : minutes) log.qsos.push_back(Q(At(19, m / 60, m % 60), "20m", Format("DL%dB", n++).c_str()));
    log.qsos.push_back(Q(At(19, 0, 12), "20m", "DL0B"));  // a dupe: no rate, but time on the air
    const ContestReport r = ReportOf(log);
    EXPECT_EQ(r.best10.qsos, 7);
    EXPECT_EQ(r.best10.fromMinute, static_cast<long long>(At(19, 0, 9).Days() * 1440 + 0.5));
    EXPECT_EQ(r.best60.qsos, 12);  // 0 .. 45
    EXPECT_EQ(r.best60.fromMinute, static_cast<long long>(At(19, 0, 0).Days() * 1440 + 0.5));
    ASSERT_EQ(r.breaks.size(), 2u);
    EXPECT_EQ(r.breaks[0].toMinute - r.breaks[0].fromMinute, 30);
    EXPECT_EQ(r.breaks[1].toMinute - r.breaks[1].fromMinute, 126);
    EXPECT_EQ(r.operatingMinutes, 200 - 30 - 126);
    EXPECT_EQ(r.tally.totalDupes, 1);
}

TEST(ContestReport, BandFillAndContinents) {
    HostLog log = StationLog();
    const DateTime t = At(19, 1, 0);
    log.qsos = {Q(t, "20m", "DL1A"),           Q(t, "40m", "DL1A"),          Q(t, "80m", "DL1A"),
                Q(t, "20m", "W6AA", "K", "NA", "6"), Q(t, "40m", "W6AB", "K", "NA", "6"),
                Q(t, "20m", "JA1A", "JA", "AS", "1"), Q(t, "20m", "SM0A", "SM", "EU"),
                Q(t, "40m", "XX1A", "", "")};  // not resolved: no entity to fill
    const ContestReport r = ReportOf(log);
    ASSERT_EQ(r.activeBands, (TextList{"80m", "40m", "20m"}));
    struct Gap {
        bool area;
        const char* label;
        std::vector<bool> worked;  // 80m, 40m, 20m
    };
    const Gap expected[] = {
        {false, "K", {false, true, true}},   {true, "K6", {false, true, true}},
        {false, "JA", {false, false, true}}, {false, "SM", {false, false, true}},
        {true, "JA1", {false, false, true}},
    };
    ASSERT_EQ(r.bandFill.size(), std::size(expected));
    for (size_t i = 0; i < r.bandFill.size(); ++i) {
        EXPECT_EQ(r.bandFill[i].mult.area, expected[i].area) << i;
        EXPECT_EQ(r.bandFill[i].mult.label, expected[i].label) << i;
        EXPECT_EQ(r.bandFill[i].worked, expected[i].worked) << i;
    }
    // Continents: most QSOs first; "" for the call without one.
    ASSERT_EQ(r.continents.size(), 4u);
    EXPECT_EQ(r.continents[0].continent, "EU");
    EXPECT_EQ(r.continents[0].qsos, 4);
    EXPECT_EQ(r.continents[0].points, 10 + 10 + 10 + 5);

    HostLog oneBand = StationLog();
    oneBand.qsos = {Q(t, "20m", "DL1A"), Q(t, "20m", "W6AA", "K", "NA", "6")};
    EXPECT_TRUE(ReportOf(oneBand).bandFill.empty());
}

TEST(PlainSummary, ReadsOnlyASummary) {
    const Text good =
        "\t   SARTG-WW-RTTY Contest 19.08-20.08.2017 \r\n\t       Contestant: SM5XYZ\r\n"
        "Band\tQSOs\tPoints\tDXCC\t K \tJA\tVE\tVK\r\n20m\t 3\t 35\t 2\t 1\t 0\t 0\t 0\r\n"
        "Total\t 3\t 35\t 2\t 1\t 0\t 0\t 0\r\nDupe\t 1\r\nBad QSO\t 2\r\n\r\nScore: 35*(2+1+0+0+0) = 105\r\n";
    SummaryFigures s;
    ASSERT_TRUE(ReadPlainSummary(good, s));
    EXPECT_EQ(s.title, "SARTG-WW-RTTY Contest 19.08-20.08.2017");
    EXPECT_EQ(s.contestant, "SM5XYZ");
    ASSERT_EQ(s.bands.size(), 1u);
    EXPECT_EQ(s.bands[0].band, "20m");
    EXPECT_EQ(s.bands[0].points, 35);
    EXPECT_EQ(s.bands[0].areas[1], 1);  // the K column
    EXPECT_EQ(s.dupes, 1);
    EXPECT_EQ(s.bad, 2);
    EXPECT_EQ(s.score, 105);

    const Text bad[] = {
        "",
        "<html><body>not plain</body></html>",
        good.substr(0, good.find("Score:")),                       // no score
        ReplaceAll(good, "20m\t 3\t 35", "20m\t x\t 35"),           // a field not a number
        ReplaceAll(good, "Total\t 3\t 35\t 2\t 1\t 0\t 0\t 0\r\n", ""),  // no total
    };
    for (const Text& text : bad) EXPECT_FALSE(ReadPlainSummary(text, s)) << text;
}

// What the engine says of each QSO, in log order: its fate, points and the
// multipliers it brings to its band.
TEST(EngineTally, EachQsosOutcome) {
    struct Case {
        HostQso qso;
        Fate fate;
        int points;
        bool newEntity;
        const char* area;
        bool newArea;
    };
    const DateTime t = At(19, 1, 0);
    const Case cases[] = {
        {Q(t, "20m", "DL1A"), Fate::Counted, 10, true, "", false},
        {Q(t, "20m", "DL2A"), Fate::Counted, 10, false, "", false},              // entity already on 20m
        {Q(t, "40m", "DL2A"), Fate::Counted, 10, true, "", false},               // new on 40m
        {Q(t, "20m", "SM0A", "SM", "EU"), Fate::Counted, 5, true, "", false},    // own entity
        {Q(t, "20m", "W6AA", "K", "NA", "6"), Fate::Counted, 15, true, "K6", true},
        {Q(t, "20m", "W6AB", "K", "NA", "6"), Fate::Counted, 15, false, "K6", false},
        {Q(t, "20m", "W7AB", "K", "NA", "7"), Fate::Counted, 15, false, "K7", true},
        {Q(t, "20m", "VE3A", "VE", "NA", "VE3/1"), Fate::Counted, 15, true, "VE1", true},  // the last digit
        {Q(t, "20m", "KH6A", "KH6", "OC", "6"), Fate::Counted, 15, true, "", false},      // no area family
        {Q(t, "20m", "W6AA", "K", "NA", "6"), Fate::Dupe, 0, false, "", false},
        {Q(t, "20m", ""), Fate::NoCall, 0, false, "", false},
        {Q(t, "160m", "DL3A"), Fate::Refused, 0, false, "", false},
    };
    HostLog log = StationLog();
    for (const Case& c : cases) log.qsos.push_back(c.qso);
    const ReportTally tally = TallyThroughEngine(log);
    ASSERT_EQ(tally.outcomes.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QsoOutcome& o = tally.outcomes[i];
        EXPECT_EQ(o.fate, cases[i].fate) << i;
        EXPECT_EQ(o.points, cases[i].points) << i;
        EXPECT_EQ(o.newEntity, cases[i].newEntity) << i;
        EXPECT_EQ(o.area, cases[i].area) << i;
        EXPECT_EQ(o.newArea, cases[i].newArea) << i;
    }
    // The 20m multipliers in the order they were counted, each with its QSO.
    const BandFigures& b20 = tally.bands.back();
    ASSERT_EQ(b20.band, "20m");
    std::vector<std::pair<Text, size_t>> mults;
    for (const BandMult& m : b20.mults) mults.emplace_back(m.mult.label, m.qso);
    EXPECT_EQ(mults, (std::vector<std::pair<Text, size_t>>{
                         {"DL", 0}, {"SM", 3}, {"K", 4}, {"K6", 4}, {"K7", 6}, {"VE", 7}, {"VE1", 7}, {"KH6", 8}}));
    EXPECT_EQ(b20.areas[static_cast<int>(AreaField::K)], 2);
    EXPECT_EQ(b20.dupes, 1);
    EXPECT_EQ(tally.refused, 1);
    EXPECT_EQ(tally.totalMults, 9);  // 8 on 20m, DL on 40m
}

// The tally against the plug-in's summary: every band's row, the totals, the
// dupes, the refused QSOs and the score.
void ExpectSameFigures(const ReportTally& t, const SummaryFigures& s) {
    ASSERT_EQ(t.bands.size(), s.bands.size());
    for (size_t b = 0; b < t.bands.size(); ++b) {
        const BandFigures& f = t.bands[b];
        EXPECT_EQ(f.band, s.bands[b].band);
        EXPECT_EQ(f.qsos, s.bands[b].qsos) << f.band;
        EXPECT_EQ(f.points, s.bands[b].points) << f.band;
        EXPECT_EQ(f.entities, s.bands[b].entities) << f.band;
        for (int a = 0; a < 4; ++a) EXPECT_EQ(f.areas[a], s.bands[b].areas[a]) << f.band << " family " << a;
    }
    EXPECT_EQ(t.totalQsos, s.total.qsos);
    EXPECT_EQ(t.totalPoints, s.total.points);
    EXPECT_EQ(t.totalDupes, s.dupes);
    EXPECT_EQ(t.refused, s.bad);
    EXPECT_EQ(t.score, s.score);
}

// The report must agree with the plug-in: a log with every kind of QSO the
// plug-in judges, replayed through it.
TEST(ContestReport, AgreesWithThePluginsSummary) {
    testsupport::ScratchDir scratch;
    HostLog log = StationLog();
    log.qsos = {
        Q(At(19, 0, 1), "20m", "DL1ABC"),
        Q(At(19, 0, 2), "20m", "DL1ABC"),                             // dupe
        Q(At(19, 0, 3), "20m", "DL1ABC", "DL", "EU", "", "rtty"),     // another mode text: not a dupe
        Q(At(19, 0, 4), "40m", "DL1ABC"),                             // another band
        Q(At(19, 0, 5), "20M", "DL2ABC"),                             // a band of its own in the summary
        Q(At(19, 0, 6), "160m", "DL3ABC"),                            // refused: band
        Q(At(19, 0, 7), "20m", "DL4ABC", "DL", "EU", "", "CW"),       // refused: mode
        Q(At(19, 0, 8), "20m", "W6AA", "K", "NA", "6"),
        Q(At(19, 0, 9), "20m", "W6AB", "K", "NA", "W6"),              // same area
        Q(At(19, 0, 10), "20m", "KH6A", "KH6", "OC", "6"),           // no area family
        Q(At(19, 0, 11), "20m", "K1", "K", "NA", ""),                // K without a digit
        Q(At(19, 0, 12), "20m", "JA1A", "JA", "AS", "JA1/3"),        // the last digit
        Q(At(19, 0, 13), "20m", "SM0A", "SM", "EU"),                 // own entity: 5 points
        Q(At(19, 0, 14), "20m", "XX9X", "", ""),                     // not resolved
        Q(At(19, 0, 15), "20m", ""),                                 // no call
        Q(DateTime::Invalid(), "20m", "DL5ABC"),                     // no valid time
    };
    log.qsos.push_back(Q(At(19, 0, 16), "20m", "DL6ABC"));
    log.qsos.back().nrRcvd.clear();  // refused: no number
    PluginLibrary library;
    ASSERT_TRUE(library.Load("", nullptr));
    const ReplayRecord record = ReplayForReport(library.Api(), log, scratch.path() + "/");
    library.Unload();
    SummaryFigures summary;
    ASSERT_TRUE(ReadPlainSummary(record.summary, summary)) << record.summary;
    const ContestReport r = ReportOf(log);
    ExpectSameFigures(r.tally, summary);
    for (size_t i = 0; i < log.qsos.size(); ++i)
        EXPECT_EQ(r.tally.outcomes[i].fate != Fate::Refused, record.stored[i]) << i;
    EXPECT_EQ(r.tally.refused, 3);
    EXPECT_STREQ(r.tally.outcomes[5].reason, BadQsoFile::kWrongBand);
    EXPECT_STREQ(r.tally.outcomes[6].reason, BadQsoFile::kWrongMode);
    EXPECT_STREQ(r.tally.outcomes[16].reason, BadQsoFile::kNoRxNumber);
    EXPECT_TRUE(r.tally.outcomes[1].fate == Fate::Dupe && r.tally.outcomes[2].fate == Fate::Counted);
    EXPECT_TRUE(r.tally.outcomes[1].repeats.SameAs(log.qsos[0].time));
    EXPECT_TRUE(r.tally.outcomes[14].fate == Fate::NoCall);
    EXPECT_EQ(r.untimed, 1);
}

// A record that does not score (stored without a call, or a dupe the host
// gave another entity and area than its first QSO) brings no multiplier: the
// first scoring QSO of that entity or area on the band does, as in the summary.
TEST(EngineTally, OnlyScoringQsosBringMultipliers) {
    testsupport::ScratchDir scratch;
    HostLog log = StationLog();
    const DateTime t = At(19, 1, 0);
    log.qsos = {Q(t, "40m", "", "DL", "EU"),  Q(t, "40m", "W1AW", "K", "NA", "1"),
                Q(t, "40m", "W1AW", "VE", "NA", "2"),  // a dupe, whatever the host says of it
                Q(t, "40m", "DL1ABC", "DL", "EU"), Q(t, "40m", "VE2A", "VE", "NA", "2")};
    const ReportTally tally = TallyThroughEngine(log);
    EXPECT_EQ(tally.outcomes[2].fate, Fate::Dupe);
    EXPECT_TRUE(tally.outcomes[3].newEntity);
    EXPECT_TRUE(tally.outcomes[4].newEntity && tally.outcomes[4].newArea);
    PluginLibrary library;
    ASSERT_TRUE(library.Load("", nullptr));
    const ReplayRecord record = ReplayForReport(library.Api(), log, scratch.path() + "/");
    SummaryFigures summary;
    ASSERT_TRUE(ReadPlainSummary(record.summary, summary)) << record.summary;
    ExpectSameFigures(tally, summary);
}

TEST(ReportText, CleanUtf8AndMarkup) {
    struct Case {
        Text in, clean;
    };
    const Case cases[] = {
        {"SM5XYZ", "SM5XYZ"},
        {"Erd\xC5\x91s \xE2\x80\x93 \xF0\x9F\x93\xBB", "Erd\xC5\x91s \xE2\x80\x93 \xF0\x9F\x93\xBB"},  // 2, 3, 4 bytes
        {"V\xE9rosi", "V\xEF\xBF\xBDrosi"},            // a Latin-1 byte
        {"ab\xE2\x80", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},   // cut short at the end
        {"\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},       // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xEF\xBF\xBE", "\xEF\xBF\xBD"},              // U+FFFE
        {Text("a\x01" "b\0c", 5), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c"},  // control characters
        {"\xC2\x85", "\xEF\xBF\xBD"},                  // a C1 control
        {"tab\there\r\n", "tab\there\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanUtf8(c.in), c.clean) << c.in;
    EXPECT_EQ(MarkupText("<a href=\"x\">&'\xE9"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;\xEF\xBF\xBD");
}

TEST(ReportPage, TextsFromTheLogAreEscapedAndThePageStandsAlone) {
    HostLog log = StationLog();
    log.ownCall = "SM5<b>&\"'";
    log.header = {{"NAME", "V\xE9rosi <script>"}};
    const DateTime t = At(19, 1, 0);
    log.qsos = {Q(t, "20m", "<svg onload=x>"), Q(t, "40m", "DL1A", "D<L", "E&U"),
                Q(At(19, 9, 0), "20m", "]]>&#x0;", "DL", "EU"), Q(t, "20m", "<svg onload=x>")};
    ReportInput in;
    in.log = &log;
    in.tally = TallyThroughEngine(log);
    in.logName = "log\xFF<1>.cbr";
    in.station = {{"Name", "V\xE9rosi <script>"}};
    const Text page = RenderReportHtml(BuildReport(in));
    EXPECT_EQ(CleanUtf8(page), page);  // valid UTF-8 throughout
    for (const char* raw : {"SM5<b>", "<script", "<svg onload", "D<L", "E&U", "]]>", "log\xFF"})
        EXPECT_EQ(page.find(raw), Text::npos) << raw;
    EXPECT_NE(page.find("SM5&lt;b&gt;&amp;&quot;&#39;"), Text::npos);
    EXPECT_NE(page.find("V\xEF\xBF\xBDrosi &lt;script&gt;"), Text::npos);
    EXPECT_NE(page.find("&lt;svg onload=x&gt;"), Text::npos);  // in the dupes' list
    EXPECT_EQ(page.find("http:"), Text::npos);
    EXPECT_EQ(page.find("https:"), Text::npos);
    EXPECT_EQ(page.find("url("), Text::npos);
    EXPECT_EQ(Count(page, "<svg "), Count(page, "</svg>"));
    EXPECT_GE(Count(page, "<svg "), 4u);  // hours, multipliers, on the air, continents
}

TEST(ReportPage, EmptyLogAndLogWithoutTimes) {
    const HostLog empty;
    for (const HostLog* log : {&empty, static_cast<const HostLog*>(nullptr)}) {
        ReportInput in;
        in.log = log;
        const ContestReport r = BuildReport(in);
        EXPECT_EQ(r.saturday, -1);
        EXPECT_EQ(r.tally.totalQsos, 0);
        const Text page = RenderReportHtml(r);
        EXPECT_NE(page.find("No QSO has a time"), Text::npos);
        EXPECT_NE(page.find("</html>"), Text::npos);
        EXPECT_EQ(Count(page, "<svg "), 0u);
    }
    HostLog untimed = StationLog();
    untimed.qsos = {Q(DateTime::Invalid(), "20m", "DL1A"), Q(DateTime::Null(), "40m", "DL1A")};
    const ContestReport r = ReportOf(untimed);
    EXPECT_EQ(r.untimed, 2);
    EXPECT_EQ(r.tally.totalQsos, 2);
    const Text page = RenderReportHtml(r);
    EXPECT_NE(page.find("No QSO has a time"), Text::npos);
}

}  // namespace
