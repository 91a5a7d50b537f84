// The page of two logs compared: the summaries side by side, the score of
// each over the contest and the difference, QSOs per hour of both, the
// multipliers only one log has, and the QSOs between the two stations.
#include <algorithm>
#include <cstdlib>

#include "engine/scoring.h"
#include "report/comparison.h"
#include "report/page_parts.h"

namespace {

// Log 0 always takes the first colour and log 1 the second, in every swatch, tile, line and bar.
const char* const kLogColours[2] = {"#1f5fae", "#d7301f"};

// A log without its own call is labelled "(no call)" wherever a call names it.
Text CallOf(const ContestReport& r) { return r.log->ownCall.empty() ? Text("(no call)") : r.log->ownCall; }

// x of a minute offset from a log's Saturday 00:00, kept on the weekend's plot.
double PlotX(long long offset) {
    // Offsets before the weekend clamp to its first minute and offsets after it to its last, so
    // -30 plots at the left edge.
    return WeekendX(static_cast<double>(std::clamp<long long>(offset, 0, kWeekendHours * 60)));
}

// Renders the page into m_out section by section, in Render's order. The comparison and both logs
// are held by reference, so they must outlive the page.
class ComparisonPage {
public:
    explicit ComparisonPage(const Comparison& c) : m_c(c), m_a(*c.logs[0]), m_b(*c.logs[1]) {}
    Text Render();

private:
    void Head();
    void Summaries();
    void ScoreCharts();
    void DifferenceChart(long long scale, const Text& unit);
    void HourChart();
    void Multipliers();
    void Between();

    // The step line of a score over the weekend, scaled to `top` in `unit`s.
    Text ScorePath(const std::vector<ScorePoint>& points, double plotTop, double plotBottom, long long top) const;
    const ContestReport& Log(int k) const { return *m_c.logs[k]; }
    void LogLegend(SvgWriter& svg, double y);
    // The time charts appear when at least one log is timed. AxisSaturday then takes the first
    // log's Saturday, or the other's when the first has none.
    bool Timed() const { return m_a.saturday >= 0 || m_b.saturday >= 0; }
    long long AxisSaturday() const { return m_a.saturday >= 0 ? m_a.saturday : m_b.saturday; }

    const Comparison& m_c;
    const ContestReport& m_a;
    const ContestReport& m_b;
    Text m_out;
};

void ComparisonPage::LogLegend(SvgWriter& svg, double y) {
    double x = kChartLeft;
    // Each entry starts at the x returned by the one before it, so both calls and then the period
    // entry form one row.
    for (int k = 0; k < 2; ++k) x = LegendEntry(svg, x, y, kLogColours[k], CallOf(Log(k)));
    PeriodLegendEntry(svg, x, y);
}

void ComparisonPage::Head() {
    const Text title = CallOf(m_a) + " and " + CallOf(m_b);
    m_out += PageHead(title + " \xE2\x80\x93 SARTG-WW-RTTY", title, "SARTG-WW-RTTY \xE2\x80\x93 two logs compared");
    m_out += "<p class=\"sub\">";
    for (int k = 0; k < 2; ++k) {
        const ContestReport& r = Log(k);
        m_out += Text(k ? "<br>" : "") + Swatch(kLogColours[k]) + "<b>" +
                 MarkupText(CallOf(r)) + "</b>: " +
                 (r.saturday >= 0 ? "weekend of " + MarkupText(DayTitle(r.saturday)) : Text("no QSO with a time")) +
                 (r.logName.empty() ? Text() : " \xC2\xB7 log " + MarkupText(r.logName));
    }
    m_out += "</p>\n<p class=\"note\">Each log is placed on its own contest weekend: the charts compare the hours "
             "of the two weekends.</p>\n";
    m_out += "<section class=\"tiles\">";
    for (int k = 0; k < 2; ++k)
        m_out += "<div class=\"tile score\" style=\"background:" + Text(kLogColours[k]) + ";border-color:" +
                 kLogColours[k] + "\"><b>" + Thousands(Log(k).tally.score) + "</b><span>" + MarkupText(CallOf(Log(k))) +
                 ": claimed score</span></div>";
    // First log less second, so the tile is negative when the other log leads.
    m_out += "<div class=\"tile\"><b>" + Thousands(m_a.tally.score - m_b.tally.score) + "</b><span>difference</span></div>";
    m_out += "</section>\n";
}

void ComparisonPage::Summaries() {
    m_out += "<section id=\"summaries\"><h2>The summaries side by side</h2><table><tr><th rowspan=\"2\">Band</th>";
    for (int k = 0; k < 2; ++k)
        m_out += "<th colspan=\"5\" class=\"sep\">" + MarkupText(CallOf(Log(k))) + "</th>";
    m_out += "</tr><tr>";
    for (int k = 0; k < 2; ++k)
        m_out += "<th class=\"sep\">QSOs</th><th>Points</th><th>DXCC</th><th>Areas</th><th>Dupes</th>";
    m_out += "</tr>";
    // Gives one log's five columns for a band; a log with no figures there gets a dash and four
    // empty cells, which keeps the columns aligned.
    auto cells = [&](const BandFigures* b) {
        if (!b) return Text("<td class=\"sep\">\xE2\x80\x93</td><td></td><td></td><td></td><td></td>");
        return Format("<td class=\"sep\">%d</td><td>%s</td><td>%d</td><td>%d</td><td>%d</td>", b->qsos,
                      Thousands(b->points).c_str(), b->entities, b->Areas(), b->dupes);
    };
    // m_c.bands holds every band of either log, so a band one log never worked still gets a row.
    for (const BandDifference& d : m_c.bands) {
        m_out += "<tr><td>" + Swatch(BandColour(d.band)) +
                 MarkupText(d.band) + "</td>";
        for (int k = 0; k < 2; ++k) m_out += cells(Log(k).tally.BandNamed(d.band));
        m_out += "</tr>";
    }
    m_out += "<tr class=\"total\"><td>Total</td>";
    for (int k = 0; k < 2; ++k) {
        const ReportTally& t = Log(k).tally;
        m_out += Format("<td class=\"sep\">%d</td><td>%s</td><td colspan=\"2\">%d multipliers</td><td>%d</td>",
                        t.totalQsos, Thousands(t.totalPoints).c_str(), t.totalMults, t.totalDupes);
    }
    m_out += "</tr><tr><td>Score</td>";
    for (int k = 0; k < 2; ++k) {
        const ReportTally& t = Log(k).tally;
        m_out += Format("<td colspan=\"5\" class=\"sep\">%s \xC3\x97 %d = <b>%s</b>%s</td>", Thousands(t.totalPoints).c_str(),
                        t.totalMults, Thousands(t.score).c_str(),
                        t.refused ? Format(" (%d refused)", t.refused).c_str() : "");
    }
    m_out += "</tr></table></section>\n";
}

Text ComparisonPage::ScorePath(const std::vector<ScorePoint>& points, double plotTop, double plotBottom,
                               long long top) const {
    auto x = [](long long offset) { return SvgNumber(PlotX(offset)); };
    // A score of 0 maps to plotBottom and top maps to plotTop. With plotTop 30, plotBottom 294 and
    // top 200, a score of 100 gives 294 − 264 × 100 / 200 = 162.
    auto y = [&](long long score) { return SvgNumber(plotBottom - (plotBottom - plotTop) * score / top); };
    // points must not be empty; ScoreCharts only calls this for a non-empty line. The path starts
    // at zero at the first offset.
    Text path = x(points.front().offset) + "," + y(0);
    long long score = 0;
    for (const ScorePoint& p : points) {
        // Each point adds two vertices at the same x, the old score and then the new one, which
        // draws a step line.
        path += " " + x(p.offset) + "," + y(score);
        score = p.score;
        path += " " + x(p.offset) + "," + y(score);
    }
    return path;
}

void ComparisonPage::ScoreCharts() {
    if (!OpenTimedSection(m_out, "score", "The score over the contest", Timed())) return;
    // maximum starts at 1, so top is never 0 when ScorePath divides by it.
    long long maximum = 1;
    for (int k = 0; k < 2; ++k)
        for (const ScorePoint& p : m_c.scoreOverTime[k]) maximum = std::max(maximum, p.score);
    // The axis counts thousands once the scores reach six figures.
    const long long scale = maximum >= 100000 ? 1000 : 1;
    const Text unit = scale == 1 ? "" : " (thousands)";
    // Step and top are in scaled units, rounded up: 123,456 with scale 1000 becomes 124 thousands.
    const int step = NiceStep(static_cast<int>((maximum + scale - 1) / scale), 6);
    const int top = AxisTop(static_cast<int>((maximum + scale - 1) / scale), step);
    const double height = 340, plotTop = 30, plotBottom = height - 46;
    SvgWriter svg(kChartWidth, height, "The score of each log over the contest");
    PeriodShading(svg, plotTop, plotBottom, true);
    YAxis(svg, plotTop, plotBottom, top, step, "score" + unit);
    for (int k = 0; k < 2; ++k)
        if (!m_c.scoreOverTime[k].empty())
            svg.Element("polyline", {{"fill", "none"}, {"stroke", kLogColours[k]}, {"stroke-width", 2.2},
                                     {"points", ScorePath(m_c.scoreOverTime[k], plotTop, plotBottom, top * scale)}},
                        Text(), CallOf(Log(k)) + ": " + Thousands(Log(k).tally.score));
    TimeAxis(svg, plotBottom, AxisSaturday());
    LogLegend(svg, 14);
    m_out += svg.Finish();
    DifferenceChart(scale, unit);
    m_out += "</section>\n";
}

// The first log's score less the other's, after every QSO of either.
void ComparisonPage::DifferenceChart(long long scale, const Text& unit) {
    std::vector<long long> offsets;
    for (int k = 0; k < 2; ++k)
        for (const ScorePoint& p : m_c.scoreOverTime[k]) offsets.push_back(p.offset);
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    std::vector<ScorePoint> difference;
    size_t at[2] = {0, 0};
    long long score[2] = {0, 0}, largest = 1;
    // Walks the union of both logs' offsets. at[k] moves past every point of log k at or before
    // the offset, so score[k] holds that log's score at that moment. Log 0 at 10 (5) and 30 (12)
    // with log 1 at 20 (8) gives differences 5, −3 and 4, and largest 5.
    for (long long offset : offsets) {
        for (int k = 0; k < 2; ++k)
            while (at[k] < m_c.scoreOverTime[k].size() && m_c.scoreOverTime[k][at[k]].offset <= offset)
                score[k] = m_c.scoreOverTime[k][at[k]++].score;
        difference.push_back(ScorePoint{offset, score[0] - score[1]});
        largest = std::max(largest, std::llabs(score[0] - score[1]));
    }
    const int step = NiceStep(static_cast<int>((largest + scale - 1) / scale), 3);
    const int top = AxisTop(static_cast<int>((largest + scale - 1) / scale), step);
    // Zero sits halfway down, and ±top * scale reach the plot's top and bottom, so a lead of the
    // first log plots above the zero line.
    const double height = 260, plotTop = 24, plotBottom = height - 46, zero = (plotTop + plotBottom) / 2;
    auto y = [&](long long value) { return zero - (zero - plotTop) * static_cast<double>(value) / (top * scale); };
    SvgWriter svg(kChartWidth, height, "The difference of the scores over the contest");
    PeriodShading(svg, plotTop, plotBottom, false);
    // Grid lines run from −top to top in steps of step; the labels are in scaled units and the
    // zero line gets the axis class.
    for (int v = -top; v <= top; v += step) {
        svg.Element("line", {{"class", v == 0 ? "axis" : "grid"}, {"x1", kChartLeft}, {"y1", y(v * scale)},
                             {"x2", kChartLeft + kPlotWidth}, {"y2", y(v * scale)}});
        svg.Element("text", {{"x", kChartLeft - 6}, {"y", y(v * scale) + 4}, {"text-anchor", "end"}}, Format("%d", v));
    }
    svg.Element("text", {{"class", "ylabel"}, {"transform", "translate(14 " + SvgNumber(zero) + ") rotate(-90)"},
                         {"text-anchor", "middle"}},
                "lead" + unit);
    if (!difference.empty()) {
        // Steps as in ScorePath, starting from zero. last ends at the final difference, which the
        // tooltip shows.
        Text points = SvgNumber(PlotX(difference.front().offset)) + "," + SvgNumber(zero);
        long long last = 0;
        for (const ScorePoint& p : difference) {
            const Text x = SvgNumber(PlotX(p.offset));
            points += " " + x + "," + SvgNumber(y(last)) + " " + x + "," + SvgNumber(y(p.score));
            last = p.score;
        }
        svg.Element("polyline", {{"fill", "none"}, {"stroke", "#333"}, {"stroke-width", 2}, {"points", points}}, Text(),
                    CallOf(m_a) + " less " + CallOf(m_b) + ": " + Thousands(last));
    }
    svg.Element("text", {{"x", kChartLeft + 8}, {"y", plotTop + 14}}, CallOf(m_a) + " ahead");
    svg.Element("text", {{"x", kChartLeft + 8}, {"y", plotBottom - 6}}, CallOf(m_b) + " ahead");
    TimeAxis(svg, plotBottom, AxisSaturday());
    m_out += svg.Finish();
}

void ComparisonPage::HourChart() {
    if (!OpenTimedSection(m_out, "hours", "QSOs per hour", Timed())) return;
    std::vector<int> perHour[2];
    int maximum = 1;
    for (int k = 0; k < 2; ++k) {
        perHour[k].assign(kWeekendHours, 0);
        // Each hour sums every count stored for it. hourQsos may hold at most kWeekendHours
        // entries, the size of perHour.
        for (size_t h = 0; h < Log(k).hourQsos.size(); ++h) {
            for (int c : Log(k).hourQsos[h]) perHour[k][h] += c;
            maximum = std::max(maximum, perHour[k][h]);
        }
    }
    const int step = NiceStep(maximum, 6), top = AxisTop(maximum, step);
    const double height = 340, plotTop = 40, plotBottom = height - 46;
    SvgWriter svg(kChartWidth, height, "QSOs per hour of both logs");
    PeriodShading(svg, plotTop, plotBottom, true);
    YAxis(svg, plotTop, plotBottom, top, step, "QSOs per hour");
    // Each hour slot holds two bars of 39% of its width after an 11% gap: log 0 covers 11–50% and
    // log 1 covers 50–89%.
    const double slot = kPlotWidth / kWeekendHours, barWidth = slot * 0.39;
    for (int h = 0; h < kWeekendHours; ++h)
        for (int k = 0; k < 2; ++k) {
            const int count = perHour[k][static_cast<size_t>(h)];
            if (!count) continue;
            const double barHeight = (plotBottom - plotTop) * count / top;
            svg.Element("rect", {{"x", WeekendX(h * 60.0) + slot * 0.11 + k * barWidth}, {"y", plotBottom - barHeight},
                                 {"width", barWidth}, {"height", barHeight}, {"fill", kLogColours[k]}},
                        Text(), CallOf(Log(k)) + Format(" %s %02d:00: %d QSOs", kWeekdays[h / 24], h % 24, count));
        }
    TimeAxis(svg, plotBottom, AxisSaturday());
    LogLegend(svg, 18);
    m_out += svg.Finish() + "</section>\n";
}

void ComparisonPage::Multipliers() {
    m_out += "<section id=\"mults\"><h2>Multipliers one log has and the other lacks</h2><table><tr><th>Band</th>";
    for (int k = 0; k < 2; ++k)
        m_out += "<th class=\"l\">Only " + MarkupText(CallOf(Log(k))) + "</th>";
    m_out += "</tr>";
    for (const BandDifference& d : m_c.bands) {
        m_out += "<tr><td>" + Swatch(BandColour(d.band)) +
                 MarkupText(d.band) + "</td>";
        for (int k = 0; k < 2; ++k) {
            Text list;
            for (const BandMult& m : d.only[k]) {
                // m.qso indexes the log that counted the multiplier, log k, so its time comes from
                // Log(k).
                const QsoTime& t = Log(k).times[m.qso];
                list += (list.empty() ? "" : ", ") +
                        (m.mult.label.empty() ? Text("(no entity)") : MarkupText(m.mult.label)) +
                        (t.timed ? " <span class=\"note\">" + ShortStampOf(t.minute) + "</span>" : Text());
            }
            // The count of multipliers comes before their list.
            m_out += Format("<td class=\"l\"><b>%d</b> ", static_cast<int>(d.only[k].size())) + list + "</td>";
        }
        m_out += "</tr>";
    }
    m_out += "</table><p class=\"note\">Each multiplier with the time its log first counted it on the band.</p>"
             "</section>\n";
}

void ComparisonPage::Between() {
    m_out += "<section id=\"between\"><h2>QSOs between the two stations</h2>";
    // With no QSOs between the stations, this branch closes the section itself and returns.
    if (m_c.between.empty()) {
        m_out += "<p>Neither log counts a QSO with the other station.</p></section>\n";
        return;
    }
    int matched = 0;
    for (const BetweenQso& b : m_c.between) matched += b.matched ? 1 : 0;
    m_out += Format("<p>%d QSOs, %d of them found in the other log (the same band, within %d minutes).</p>",
                    static_cast<int>(m_c.between.size()), matched, kMatchMinutes);
    m_out += "<table class=\"qsos\"><tr><th>Log</th><th>Line</th><th>Time (UTC)</th><th>Band</th><th>Call</th>"
             "<th>Sent</th><th>Rcvd</th><th>In the other log</th></tr>";
    for (const BetweenQso& b : m_c.between) {
        const ContestReport& r = Log(b.log);
        const HostQso& q = r.log->qsos[b.qso];
        // The time is taken from the QSO's own log, so rows from the two logs can carry times of
        // different weekends.
        m_out += "<tr><td>" + Swatch(kLogColours[b.log]) +
                 MarkupText(CallOf(r)) + Format("<td>%d<td>", q.sourceLine) +
                 (r.times[b.qso].timed ? StampOf(r.times[b.qso].minute) : Text("(no time)")) + "<td>" +
                 MarkupText(q.band) + "<td>" + MarkupText(q.call) + "<td>" + MarkupText(q.rstSent + " " + q.nrSent) +
                 "<td>" + MarkupText(q.rstRcvd + " " + q.nrRcvd) + "<td>" +
                 (b.matched ? "<span class=\"yes\">matched</span>" : "<span class=\"no\">not in the other\xE2\x80\x99s log</span>") +
                 "</tr>";
    }
    m_out += "</table></section>\n";
}

// Head opens the page and PageFoot closes it, with the sections in between. ScoreCharts and
// HourChart add nothing when OpenTimedSection answers false.
Text ComparisonPage::Render() {
    Head();
    Summaries();
    ScoreCharts();
    HourChart();
    Multipliers();
    Between();
    return m_out + PageFoot();
}

}  // namespace

// A fresh ComparisonPage for each call, so m_out starts empty every time.
Text RenderComparisonHtml(const Comparison& comparison) { return ComparisonPage(comparison).Render(); }
