// Two logs compared (the QSOs between the stations, the multipliers only one
// log has, the score over time), the figures as JSON, and the SVG writer the
// charts are made with.
#include "report/comparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "report/page_parts.h"
#include "report/svg_writer.h"

namespace {

DateTime At(int day, int hour, int minute) { return DateTime::FromParts(2017, 8, day, hour, minute); }

HostQso Q(DateTime time, const char* band, const char* call, const char* country, const char* areaText = "") {
    HostQso q;
    q.time = time;
    q.band = band;
    q.call = call;
    q.country = country;
    q.continent = "EU";
    q.areaText = areaText;
    q.mode = "RTTY";
    q.rstSent = q.rstRcvd = "599";
    q.nrSent = q.nrRcvd = "001";
    return q;
}

size_t Count(const Text& text, const Text& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != Text::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

struct Logs {
    HostLog mine, other;
    ContestReport reports[2];
    Comparison comparison;
};

// SM5XYZ and DL1ABC, who worked each other three times, and a
// multiplier each that the other lacks on 20m.
void MakeLogs(Logs& l) {
    l.mine.ownCall = "SM5XYZ";
    l.mine.ownCountry = "SM";
    l.mine.ownContinent = "EU";
    l.mine.qsos = {Q(At(19, 10, 0), "20m", "DL1ABC", "DL"),  Q(At(19, 10, 5), "20m", "DL1ABC", "DL"),  // a dupe
                   Q(At(19, 11, 0), "40m", "DL1ABC", "DL"),  Q(At(19, 12, 0), "80m", "DL1ABC", "DL"),
                   Q(At(19, 13, 0), "20m", "W6AA", "K", "6")};
    l.other.ownCall = "DL1ABC";
    l.other.ownCountry = "DL";
    l.other.ownContinent = "EU";
    l.other.qsos = {Q(At(19, 10, 15), "20m", "SM5XYZ", "SM"),  // 15 minutes: matched
                    Q(At(19, 11, 16), "40m", "SM5XYZ", "SM"),  // 16 minutes: not
                    Q(At(19, 12, 0), "15m", "SM5XYZ", "SM"),   // another band: not
                    Q(At(19, 14, 0), "20m", "JA1A", "JA", "1")};
    const HostLog* logs[2] = {&l.mine, &l.other};
    for (int k = 0; k < 2; ++k) {
        ReportInput in;
        in.log = logs[k];
        in.tally = TallyThroughEngine(*logs[k]);
        l.reports[k] = BuildReport(in);
    }
    l.comparison = CompareLogs(l.reports[0], l.reports[1]);
}

TEST(Comparison, QsosBetweenTheStations) {
    Logs l;
    MakeLogs(l);
    struct Expected {
        int log;
        size_t qso;
        bool matched;
    };
    const Expected expected[] = {{0, 0, true}, {1, 0, true}, {0, 2, false}, {1, 1, false}, {0, 3, false}, {1, 2, false}};
    ASSERT_EQ(l.comparison.between.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(l.comparison.between[i].log, expected[i].log) << i;
        EXPECT_EQ(l.comparison.between[i].qso, expected[i].qso) << i;
        EXPECT_EQ(l.comparison.between[i].matched, expected[i].matched) << i;
    }
}

TEST(Comparison, MultipliersOnlyOneLogHasAndTheScoreOverTime) {
    Logs l;
    MakeLogs(l);
    ASSERT_EQ(l.comparison.bands.size(), 4u);  // 80m, 40m, 20m, 15m
    auto labels = [](const std::vector<BandMult>& mults) {
        TextList out;
        for (const BandMult& m : mults) out.push_back(m.mult.label);
        return out;
    };
    EXPECT_EQ(l.comparison.bands[0].band, "80m");
    EXPECT_EQ(labels(l.comparison.bands[0].only[0]), (TextList{"DL"}));
    EXPECT_TRUE(l.comparison.bands[0].only[1].empty());
    EXPECT_EQ(labels(l.comparison.bands[2].only[0]), (TextList{"DL", "K", "K6"}));
    EXPECT_EQ(labels(l.comparison.bands[2].only[1]), (TextList{"SM", "JA", "JA1"}));
    EXPECT_EQ(l.comparison.bands[2].only[1].back().qso, 3u);  // worked with the QSO of JA1A
    for (int k = 0; k < 2; ++k) {
        const std::vector<ScorePoint>& points = l.comparison.scoreOverTime[k];
        ASSERT_FALSE(points.empty());
        EXPECT_EQ(points.back().score, l.reports[k].tally.score) << k;
        EXPECT_EQ(points.front().offset, k == 0 ? 10 * 60 : 10 * 60 + 15) << k;  // of the Saturday 00:00
    }
}

TEST(Comparison, JsonAndPage) {
    Logs l;
    MakeLogs(l);
    const Text json = ReportJson(l.reports[0], &l.comparison);
    EXPECT_EQ(json.find("{\n  \"logs\": [\n    {\"call\": \"SM5XYZ\""), 0u);
    EXPECT_NE(json.find("{\"call\": \"DL1ABC\""), Text::npos);
    EXPECT_EQ(Count(json, "\"matched\": true"), 2u);
    EXPECT_EQ(Count(json, "\"matched\": false"), 4u);
    EXPECT_NE(json.find("{\"log\": \"SM5XYZ\", \"band\": \"20m\", \"time\": \"2017-08-19T10:00Z\", \"matched\": true}"),
              Text::npos);
    // The five contest bands in the summary's order, each with its lists.
    const size_t mults = json.find("\"mults\"");
    size_t at = 0;
    for (const char* band : {"\"80m\"", "\"40m\"", "\"20m\"", "\"15m\"", "\"10m\""}) {
        const size_t found = json.find(band, at);
        ASSERT_NE(found, Text::npos) << band;
        EXPECT_LT(found, mults) << band;
        at = found + 1;
    }
    EXPECT_NE(json.find("\"20m\": {\"dxcc\": [\"DL\", \"K\"], \"areas\": [\"K6\"]}"), Text::npos);
    EXPECT_NE(json.find("\"15m\": {\"qsos\": 0, \"points\": 0, \"dxcc\": 0, \"areas\": 0}"), Text::npos);
    // One log alone: no "between".
    EXPECT_EQ(ReportJson(l.reports[0], nullptr).find("between"), Text::npos);

    // Texts from the logs escaped in JSON and on the page.
    l.mine.ownCall = "SM5\"X\\<b>\x01";
    const Text odd = ReportJson(l.reports[0], &l.comparison);
    EXPECT_NE(odd.find("\"call\": \"SM5\\\"X\\\\<b>\xEF\xBF\xBD\""), Text::npos);
    const Text page = RenderComparisonHtml(l.comparison);
    EXPECT_EQ(CleanUtf8(page), page);
    EXPECT_EQ(page.find("<b>\x01"), Text::npos);
    EXPECT_EQ(Count(page, "<svg "), Count(page, "</svg>"));
    EXPECT_EQ(Count(page, "<svg "), 3u);  // the scores, their difference, the hours
    for (const char* id : {"summaries", "score", "hours", "mults", "between"})
        EXPECT_NE(page.find(Text("<section id=\"") + id + "\""), Text::npos) << id;
}

// Logs of the days after their weekend (a wrong clock, say): every QSO lies
// right of the weekend's plot, and every line stays on it.
TEST(Comparison, LinesOfQsosAfterTheWeekendStayOnThePlot) {
    HostLog logs[2];
    ContestReport reports[2];
    const char* calls[2][2] = {{"SM5XYZ", "SM"}, {"DL1ABC", "DL"}};
    for (int k = 0; k < 2; ++k) {
        logs[k].ownCall = calls[k][0];
        logs[k].ownCountry = calls[k][1];
        logs[k].ownContinent = "EU";
        logs[k].qsos = {Q(At(22, 10, k), "20m", calls[1 - k][0], calls[1 - k][1]),
                        Q(At(22, 11, k), "40m", "W6AA", "K", "6")};
        ReportInput in;
        in.log = &logs[k];
        in.tally = TallyThroughEngine(logs[k]);
        reports[k] = BuildReport(in);
        ASSERT_GE(reports[k].saturday, 0);
    }
    const Text page = RenderComparisonHtml(CompareLogs(reports[0], reports[1]));
    int lines = 0;
    for (size_t at = page.find("points=\""); at != Text::npos; at = page.find("points=\"", at + 1)) {
        ++lines;
        const size_t from = at + 8, to = page.find('"', from);
        for (size_t p = from; p < to;) {
            const size_t comma = page.find(',', p), space = std::min(page.find(' ', p), to);
            const double x = std::stod(page.substr(p, comma - p));
            EXPECT_GE(x, kChartLeft - 0.1) << page.substr(from, to - from);
            EXPECT_LE(x, kChartLeft + kPlotWidth + 0.1) << page.substr(from, to - from);
            p = space + 1;
        }
    }
    EXPECT_EQ(lines, 3);  // the two scores and their difference
}

TEST(SvgWriter, EscapesOnceAndClosesWhatItOpens) {
    SvgWriter svg(960, 120.25, "a <chart> & \"more\"");
    svg.Open("g", {{"class", "bars"}});
    svg.Element("rect", {{"x", 1.25}, {"y", -0.04}, {"width", 2.0}, {"fill", "#1f5fae"}});
    svg.Element("text", {{"x", 3.14}}, "K6 & <JA1>", "tip \"quoted\"");
    svg.Open("g", {});
    EXPECT_EQ(svg.Finish(),
              "<svg viewBox=\"0 0 960 120.2\" role=\"img\" aria-label=\"a &lt;chart&gt; &amp; &quot;more&quot;\">"
              "<g class=\"bars\"><rect x=\"1.2\" y=\"0\" width=\"2\" fill=\"#1f5fae\"/>"
              "<text x=\"3.1\"><title>tip &quot;quoted&quot;</title>K6 &amp; &lt;JA1&gt;</text><g></g></g></svg>");
    // An already escaped text is escaped again: the writer is the one place.
    SvgWriter twice(1, 1, "&amp;");
    EXPECT_NE(twice.Finish().find("aria-label=\"&amp;amp;\""), Text::npos);
}

}  // namespace
