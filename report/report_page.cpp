// The report's page: HTML with inline CSS and inline SVG charts, no script
// and no reference to anything outside the page. Every text from the log goes
// through MarkupText; the charts are written by SvgWriter.
#include <algorithm>
#include <cmath>

#include "engine/scoring.h"
#include "report/contest_report.h"
#include "report/page_parts.h"

namespace {

using Fate = QsoOutcome::Fate;

// An entity multiplier with an empty label is shown as "(no entity)"; every other label is escaped
// for HTML.
Text MultLabel(const MultKey& m) {
    return !m.area && m.label.empty() ? Text("(no entity)") : MarkupText(m.label);
}

// Builds the whole page into m_out, one section per method, in the order Render calls them. It
// keeps references to the report and its tally, so the report must outlive the Page.
class Page {
public:
    explicit Page(const ContestReport& r) : m_r(r), m_t(r.tally) {}
    Text Render();

private:
    void Head();
    void Tiles();
    void SummaryTable();
    void HourChart();
    void MultChart();
    void MultTable();
    void Rates();
    void OnTheAir();
    void Continents();
    void BandFill();
    void Problems();

    void Legend(SvgWriter& svg, double y, bool total);
    void QsoRows(const std::vector<size_t>& qsos, bool reason);
    Text Why(size_t qso) const;

    const ContestReport& m_r;
    const ReportTally& m_t;
    Text m_out;
};

// Entries appear only for bands with at least one QSO, starting at the plot's left edge. The
// optional "all bands" entry takes a fixed 190 units, and the period shading always comes last.
void Page::Legend(SvgWriter& svg, double y, bool total) {
    double x = kChartLeft;
    for (const BandFigures& b : m_t.bands)
        if (b.qsos) x = LegendEntry(svg, x, y, BandColour(b.band), b.band);
    if (total) {
        svg.Element("rect", {{"x", x}, {"y", y - 11}, {"width", 14}, {"height", 14}, {"fill", "#9aa4ae"},
                             {"fill-opacity", "0.4"}, {"stroke", "#7d8790"}});
        svg.Element("text", {{"x", x + 19}, {"y", y}}, "all bands (right-hand scale)");
        x += 190;
    }
    PeriodLegendEntry(svg, x, y);
}

// Writes the page head and the subtitle lines. A negative `saturday` means no QSO has a time, so
// the subtitle says there is no contest weekend instead of naming its two days.
void Page::Head() {
    const HostLog& log = *m_r.log;
    // PageHead escapes its own texts, so the call goes in raw. The subtitle texts below are
    // written straight into m_out, so each goes through MarkupText.
    const Text call = log.ownCall.empty() ? Text("(no call)") : log.ownCall;
    m_out += PageHead(call + " \xE2\x80\x93 SARTG-WW-RTTY report", call, "SARTG-WW-RTTY \xE2\x80\x93 post-contest report");
    Text sub;
    if (m_r.saturday >= 0)
        sub += "Contest weekend " + MarkupText(DayTitle(m_r.saturday)) + " \xE2\x80\x93 " +
               MarkupText(DayTitle(m_r.saturday + 1)) + (m_r.saturdayGiven ? " (from the start date given)" :
                                                          " (the weekend with most of the log\xE2\x80\x99s QSOs)");
    else
        sub += "No QSO with a time: no contest weekend";
    if (!log.ownCountry.empty())
        sub += " \xC2\xB7 station in " + MarkupText(log.ownCountry) + ", " + MarkupText(log.ownContinent);
    if (!m_r.logName.empty()) sub += " \xC2\xB7 log " + MarkupText(m_r.logName);
    m_out += "<p class=\"sub\">" + sub + "</p>\n";
    if (!m_r.station.empty()) {
        m_out += "<p class=\"sub\">";
        for (size_t i = 0; i < m_r.station.size(); ++i)
            m_out += (i ? " \xC2\xB7 " : "") + MarkupText(m_r.station[i].first) + ": <b>" +
                     MarkupText(m_r.station[i].second) + "</b>";
        m_out += "</p>\n";
    }
}

void Page::Tiles() {
    // Value and label go in unescaped; every caller below passes a number or a fixed text.
    auto tile = [&](const char* cls, const Text& value, const Text& label) {
        m_out += Format("<div class=\"tile %s\"><b>%s</b><span>%s</span></div>", cls, value.c_str(), label.c_str());
    };
    m_out += "<section class=\"tiles\">";
    tile("score", Thousands(m_t.score), "claimed score");
    tile("", Thousands(m_t.totalQsos), "QSOs counted");
    tile("", Thousands(m_t.totalPoints), "QSO points");
    tile("", Thousands(m_t.totalMults), "multipliers");
    // Without any timed QSO, operating time has no meaning, so the tile shows an en dash.
    tile("", m_r.anyTimed ? Duration(m_r.operatingMinutes) : Text("\xE2\x80\x93"), "operating time (h:mm)");
    tile("", Format("%d", m_r.best60.qsos), "best 60 minutes (QSOs)");
    m_out += "</section>\n";
}

void Page::SummaryTable() {
    m_out += "<section id=\"summary\"><h2>Summary</h2><table><tr><th>Band</th><th>QSOs</th><th>Points</th><th>DXCC</th>";
    // Column headings follow kAreaColumnOrder, while kAreaFamilyKeys and `areas` are indexed by
    // the field's numeric value, so the order shown can differ from the storage order.
    for (AreaField f : kAreaColumnOrder) m_out += Format("<th>%s</th>", kAreaFamilyKeys[static_cast<int>(f)]);
    m_out += "<th>Dupes</th></tr>";
    auto row = [&](const Text& cells, const BandFigures& b, bool total) {
        m_out += Format("<tr%s><td>%s</td><td>%d</td><td>%s</td><td>%d</td>", total ? " class=\"total\"" : "",
                        cells.c_str(), b.qsos, Thousands(b.points).c_str(), b.entities);
        for (AreaField f : kAreaColumnOrder) m_out += Format("<td>%d</td>", b.areas[static_cast<int>(f)]);
        m_out += Format("<td>%d</td></tr>", b.dupes);
    };
    // The Total row is summed here from the per-band rows. DXCC and areas are added band by band
    // because each multiplier counts once per band.
    BandFigures total;
    for (const BandFigures& b : m_t.bands) {
        row(Swatch(BandColour(b.band)) + MarkupText(b.band), b, false);
        total.qsos += b.qsos;
        total.points += b.points;
        total.entities += b.entities;
        total.dupes += b.dupes;
        for (int f = 0; f < 4; ++f) total.areas[f] += b.areas[f];
    }
    row("Total", total, true);
    m_out += "</table>";
    // Shows the score as points times the sum of DXCC and the four area families, for example
    // 1,200 × (40 + 10 + 5 + 3 + 2) = 72,000.
    m_out += Format("<p><b>Score</b> = %s points \xC3\x97 (%d DXCC", Thousands(m_t.totalPoints).c_str(), total.entities);
    for (AreaField f : kAreaColumnOrder)
        m_out += Format(" + %d %s", total.areas[static_cast<int>(f)], kAreaFamilyKeys[static_cast<int>(f)]);
    m_out += Format(") = <b>%s</b></p>", Thousands(m_t.score).c_str());
    Text families;
    // Joins the four family names as "a, b, c and d": nothing before the first, " and " before the
    // last.
    for (int f = 0; f < 4; ++f)
        families += Text(f == 0 ? "" : f == 3 ? " and " : ", ") + kAreaFamilyKeys[static_cast<int>(kAreaColumnOrder[f])];
    m_out += Format("<p class=\"note\">%d dupes, %d QSOs refused. Points: %d per QSO with the station\xE2\x80\x99s own "
                    "entity, %d with another entity of its continent, %d otherwise; multipliers: DXCC entities and "
                    "the call areas of %s, each once per band. Every figure is the plug-in engine\xE2\x80\x99s own, "
                    "QSO by QSO.</p>",
                    m_t.totalDupes, m_t.refused, kPointsOf[0], kPointsOf[1], kPointsOf[2], families.c_str());
    // The plug-in's summary is shown as given, with CRLF turned into LF so the <pre> block has no
    // stray carriage returns.
    if (!m_r.pluginSummary.empty())
        m_out += "<details><summary>The plug-in\xE2\x80\x99s summary as it gives it</summary><pre>" +
                 MarkupText(ReplaceAll(m_r.pluginSummary, "\r\n", "\n")) + "</pre></details>";
    m_out += "</section>\n";
}

void Page::HourChart() {
    // OpenTimedSection closes the section itself when there is no weekend, so returning here
    // leaves the HTML balanced.
    if (!OpenTimedSection(m_out, "hours", "QSOs per hour by band", m_r.saturday >= 0)) return;
    int maximum = 0;
    // The scale has to fit the tallest stacked bar, so the maximum is taken over each hour's sum
    // across all bands.
    for (const auto& hour : m_r.hourQsos) {
        int sum = 0;
        for (int c : hour) sum += c;
        maximum = std::max(maximum, sum);
    }
    // std::max with 1 keeps NiceStep from receiving zero when no hour has a QSO.
    const int step = NiceStep(std::max(maximum, 1), 6), top = AxisTop(maximum, step);
    const double height = 360, plotTop = 40, plotBottom = height - 46;
    SvgWriter svg(kChartWidth, height, "QSOs per hour by band");
    PeriodShading(svg, plotTop, plotBottom, true);
    YAxis(svg, plotTop, plotBottom, top, step, "QSOs per hour");
    // The 874-unit plot width is split into one slot per weekend hour, and each bar fills 78% of
    // its slot, centred.
    const double slot = kPlotWidth / kWeekendHours, barWidth = slot * 0.78;
    for (int h = 0; h < kWeekendHours; ++h) {
        double y = plotBottom;
        for (size_t b = 0; b < m_t.bands.size(); ++b) {
            // hourQsos is indexed by hour, then by the band's position in m_t.bands. Zero counts
            // draw nothing, and each band's segment stacks on top of the one before by moving y
            // upward.
            const int count = m_r.hourQsos[static_cast<size_t>(h)][b];
            if (!count) continue;
            // Heights scale by count/top. Since top is the maximum rounded up to whole steps, a
            // full stack stays inside the plot.
            const double barHeight = (plotBottom - plotTop) * count / top;
            y -= barHeight;
            // The tooltip names the day as kWeekdays[h / 24] and the hour as h % 24. Hour 30 reads
            // "Sun 06:00–07:00", and (h + 1) % 24 makes hour 23 end at 00:00.
            svg.Element("rect", {{"x", WeekendX(h * 60.0) + (slot - barWidth) / 2}, {"y", y}, {"width", barWidth},
                                 {"height", barHeight}, {"fill", BandColour(m_t.bands[b].band)}},
                        Text(), Format("%s %02d:00\xE2\x80\x93%02d:00 ", kWeekdays[h / 24], h % 24, (h + 1) % 24) +
                                    m_t.bands[b].band + Format(": %d QSOs", count));
        }
    }
    TimeAxis(svg, plotBottom, m_r.saturday);
    Legend(svg, 18, false);
    m_out += svg.Finish();

    const size_t outside = m_r.outsidePeriods.size();
    m_out += Format("<p><b>%s</b> of %s counted QSOs (%s points) fall outside the %s",
                    Thousands(static_cast<long long>(outside)).c_str(), Thousands(m_t.totalQsos).c_str(),
                    Thousands(m_r.outsidePoints).c_str(), PeriodsText().c_str());
    // QSOs outside the weekend are counted among those outside the periods, but no bar can show
    // them.
    if (m_r.outsideWeekend) m_out += Format(", %d of them outside the weekend (not drawn)", m_r.outsideWeekend);
    m_out += ".";
    if (m_r.untimed) m_out += Format(" %d counted QSOs have no valid time.", m_r.untimed);
    m_out += " The bars count QSOs that score (not dupes or refused ones).</p>";
    // The full list of out-of-period QSOs is folded into a <details> element and shows only when
    // there is at least one.
    if (outside) {
        m_out += Format("<details><summary>The %s QSOs outside the periods</summary>",
                        Thousands(static_cast<long long>(outside)).c_str());
        QsoRows(m_r.outsidePeriods, false);
        m_out += "</details>";
    }
    m_out += "</section>\n";
}

void Page::MultChart() {
    if (!OpenTimedSection(m_out, "mults", "Multipliers over the contest", m_r.saturday >= 0)) return;
    // Steps only climb, so a band's last step holds its count. bandMaximum starts at 1 so the band
    // scale never divides by zero; the all-bands total gets its own right-hand scale.
    int bandMaximum = 1;
    for (const auto& steps : m_r.multSteps)
        if (!steps.empty()) bandMaximum = std::max(bandMaximum, steps.back().count);
    const int total = m_r.totalMultSteps.empty() ? 0 : m_r.totalMultSteps.back().count;
    const int step = NiceStep(bandMaximum, 6), top = AxisTop(bandMaximum, step);
    const int totalStep = NiceStep(std::max(total, 1), 6), totalTop = AxisTop(total, totalStep);
    const double height = 340, plotTop = 30, plotBottom = height - 46;
    // Day number times 1440 gives the Saturday's first minute. Minutes before or after the weekend
    // are clamped to its edges by x.
    const long long start = m_r.saturday * 1440, end = start + kWeekendHours * 60;
    auto x = [&](long long minute) { return WeekendX(static_cast<double>(std::clamp(minute, start, end) - start)); };
    auto y = [&](int count, int scale) { return plotBottom - (plotBottom - plotTop) * count / scale; };
    auto point = [&](long long minute, int count, int scale) {
        return SvgNumber(x(minute)) + "," + SvgNumber(y(count, scale));
    };
    // The steps as a polyline: flat to each new multiplier, then up.
    auto path = [&](const std::vector<MultStep>& steps, int scale) {
        // Traces a step line from zero at the first step's minute. Steps at minute 100 (count 1)
        // and 250 (count 3) give (100,0) (100,0) (100,1) (250,1) (250,3), then a flat run to the
        // later of the log's last QSO and the last step. It reads steps.front(), so it needs a
        // non-empty list; both callers check for that.
        Text points = point(steps.front().minute, 0, scale);
        int count = 0;
        for (const MultStep& s : steps) {
            points += " " + point(s.minute, count, scale);
            count = s.count;
            points += " " + point(s.minute, count, scale);
        }
        return points + " " + point(std::max(m_r.lastMinute, steps.back().minute), count, scale);
    };
    SvgWriter svg(kChartWidth, height, "Multipliers over time");
    PeriodShading(svg, plotTop, plotBottom, false);
    YAxis(svg, plotTop, plotBottom, top, step, "multipliers per band");
    if (total > 0) {
        // All bands together, on the right-hand scale, as a grey area behind the bands.
        const std::vector<MultStep>& all = m_r.totalMultSteps;
        // The polygon adds baseline points below its first and last x, so the step line encloses a
        // filled area down to zero.
        svg.Element("polygon", {{"fill", "#9aa4ae"}, {"fill-opacity", "0.28"}, {"stroke", "#7d8790"}, {"stroke-width", 1},
                                {"points", SvgNumber(x(all.front().minute)) + "," + SvgNumber(plotBottom) + " " +
                                               path(all, totalTop) + " " +
                                               SvgNumber(x(std::max(m_r.lastMinute, all.back().minute))) + "," +
                                               SvgNumber(plotBottom)}},
                    Text(), Format("all bands: %d multipliers", total));
        // Right-hand scale labels sit 4 units past the plot's right edge, at x = 52 + 874 + 4 =
        // 930.
        for (int v = 0; v <= totalTop; v += totalStep)
            svg.Element("text", {{"x", kChartLeft + kPlotWidth + 4}, {"y", y(v, totalTop) + 4}, {"fill", "#6b7580"},
                                 {"style", "fill:#6b7580"}},
                        Format("%d", v));
    }
    // A band with no multiplier steps draws no line; the tooltip gives the band's multiplier count
    // from the tally.
    for (size_t b = 0; b < m_t.bands.size(); ++b)
        if (!m_r.multSteps[b].empty())
            svg.Element("polyline", {{"fill", "none"}, {"stroke", BandColour(m_t.bands[b].band)}, {"stroke-width", 2.2},
                                     {"points", path(m_r.multSteps[b], top)}},
                        Text(), m_t.bands[b].band + Format(": %d multipliers", m_t.bands[b].Mults()));
    TimeAxis(svg, plotBottom, m_r.saturday);
    Legend(svg, 14, true);
    m_out += svg.Finish();
    MultTable();
}

// Each band's multipliers and when its last new one came.
void Page::MultTable() {
    // MultTable closes the section that MultChart opened, so it is only called once
    // OpenTimedSection has succeeded.
    m_out += "<table><tr><th>Band</th><th>DXCC</th><th>Call areas</th><th>Multipliers</th><th>Last new one</th></tr>";
    for (size_t b = 0; b < m_t.bands.size(); ++b) {
        const BandFigures& f = m_t.bands[b];
        // Bands without a QSO get no row. A band without multiplier steps shows an empty "last new
        // one" cell.
        if (!f.qsos) continue;
        m_out += Format("<tr><td>%s%s</td><td>%d</td><td>%d</td><td>%d</td><td>%s</td></tr>", Swatch(BandColour(f.band)).c_str(),
                        MarkupText(f.band).c_str(), f.entities, f.Areas(), f.Mults(),
                        m_r.multSteps[b].empty() ? "" : ShortStampOf(m_r.multSteps[b].back().minute).c_str());
    }
    m_out += "</table><p class=\"note\">A multiplier counts once per band: the lines climb when a band gets a new "
             "DXCC entity or call area.</p></section>\n";
}

void Page::Rates() {
    // The section depends on any timed QSO, not on a weekend; OnTheAir checks for the weekend
    // itself.
    if (!OpenTimedSection(m_out, "rates", "Rates, operating time and breaks", m_r.anyTimed)) return;
    m_out += "<table>";
    auto rate = [&](const char* what, const RateWindow& w, int minutes) {
        m_out += Format("<tr><td>%s</td><td>%d QSOs</td><td>%d QSOs/hour</td><td class=\"l\">%s</td></tr>", what,
                        w.qsos, w.qsos * 60 / minutes, w.qsos ? ("from " + ShortStampOf(w.fromMinute)).c_str() : "");
    };
    rate("Best 10 minutes", m_r.best10, 10);
    rate("Best 60 minutes", m_r.best60, 60);
    m_out += Format("<tr><td>Operating time</td><td colspan=\"3\" class=\"l\">%s h:mm, first QSO %s, last QSO "
                    "%s</td></tr>",
                    Duration(m_r.operatingMinutes).c_str(), StampOf(m_r.firstMinute).c_str(),
                    StampOf(m_r.lastMinute).c_str());
    // Skips the average when operating time is zero, avoiding a division by zero.
    if (m_r.operatingMinutes > 0)
        m_out += Format("<tr><td>Average rate</td><td colspan=\"3\" class=\"l\">%s QSOs/hour while operating</td></tr>",
                        SvgNumber(m_t.totalQsos * 60.0 / static_cast<double>(m_r.operatingMinutes)).c_str());
    m_out += "</table>";
    OnTheAir();
    if (m_r.breaks.empty()) {
        m_out += Format("<p>No break of %d minutes or more.</p>", kBreakMinutes);
    } else {
        long long total = 0;
        // Each break's length is its toMinute minus its fromMinute; the sum is shown in h:mm.
        for (const Break& b : m_r.breaks) total += b.toMinute - b.fromMinute;
        m_out += Format("<p>%d breaks of %d minutes or more, %s h:mm in all:</p>",
                        static_cast<int>(m_r.breaks.size()), kBreakMinutes, Duration(total).c_str());
        m_out += "<table><tr><th>Last QSO before</th><th>First QSO after</th><th>Break (h:mm)</th></tr>";
        for (const Break& b : m_r.breaks)
            m_out += Format("<tr><td>%s</td><td>%s</td><td>%s</td></tr>", StampOf(b.fromMinute).c_str(),
                            StampOf(b.toMinute).c_str(), Duration(b.toMinute - b.fromMinute).c_str());
        m_out += "</table>";
    }
    m_out += Format("<p class=\"note\">Rates count the QSOs that score; operating time runs from the first to the "
                    "last QSO of the log (dupes and refused ones included) less the breaks of %d minutes or more.</p>"
                    "</section>\n",
                    kBreakMinutes);
}

// On the air and off, over the weekend.
void Page::OnTheAir() {
    if (m_r.saturday < 0) return;
    const long long start = m_r.saturday * 1440, end = start + kWeekendHours * 60;
    const double height = 96, top = 10, bottom = 40;
    SvgWriter svg(kChartWidth, height, "On the air");
    PeriodShading(svg, top, bottom, false);
    // Each span is clamped to the weekend and made at least one minute long, so a log whose first
    // and last QSO share a minute still shows a mark. A span wholly outside the weekend draws
    // nothing, and each drawn bar is at least 1 unit wide.
    auto span = [&](long long from, long long to) {
        from = std::max(from, start);
        to = std::min(std::max(to, from + 1), end);
        if (from >= end || to <= start) return;
        const double x0 = WeekendX(static_cast<double>(from - start)), x1 = WeekendX(static_cast<double>(to - start));
        svg.Element("rect", {{"x", x0}, {"y", top + 6}, {"width", std::max(x1 - x0, 1.0)}, {"height", bottom - top - 12},
                             {"fill", "#2ca25f"}},
                    Text(), "on the air " + ShortStampOf(from) + " \xE2\x80\x93 " + ShortStampOf(to));
    };
    // On-air spans run from the first QSO to the first break, then from each break's end to the
    // next break's start, and finally to the last QSO. Breaks are read in their stored order.
    long long from = m_r.firstMinute;
    for (const Break& b : m_r.breaks) {
        span(from, b.fromMinute);
        from = b.toMinute;
    }
    span(from, m_r.lastMinute);
    svg.Element("text", {{"x", kChartLeft - 6}, {"y", (top + bottom) / 2 + 4}, {"text-anchor", "end"}}, "on air");
    TimeAxis(svg, bottom, m_r.saturday);
    m_out += svg.Finish();
}

void Page::Continents() {
    m_out += "<section id=\"continents\"><h2>QSOs and points by continent</h2>";
    if (m_r.continents.empty()) {
        m_out += "<p>No QSO scores.</p></section>\n";
        return;
    }
    // Both maxima start at 1, so the bar widths below never divide by zero.
    int maxQsos = 1, maxPoints = 1;
    for (const ContinentFigures& c : m_r.continents) {
        maxQsos = std::max(maxQsos, c.qsos);
        maxPoints = std::max(maxPoints, c.points);
    }
    // Each continent gets one 26-unit row below a 34-unit header; six continents give a height of
    // 34 + 6 × 26 = 190.
    const double rowHeight = 26, height = 34 + rowHeight * static_cast<double>(m_r.continents.size());
    // The two bar columns each get (960 − 60 − 40) / 2 − 70 = 360 units. The points column starts
    // at 60 + 360 + 90 = 510, leaving room for the QSO numbers.
    const double labelWidth = 60, barSpace = (kChartWidth - labelWidth - 40) / 2 - 70, col2 = labelWidth + barSpace + 90;
    SvgWriter svg(kChartWidth, height, "QSOs and points by continent");
    svg.Element("text", {{"class", "day"}, {"x", labelWidth}, {"y", 16}}, "QSOs");
    svg.Element("text", {{"class", "day"}, {"x", col2}, {"y", 16}}, "Points");
    double y = 28;
    for (const ContinentFigures& c : m_r.continents) {
        // Bars are at least 1 unit wide, so a continent with few QSOs or points still shows.
        const double wq = std::max(1.0, barSpace * c.qsos / maxQsos), wp = std::max(1.0, barSpace * c.points / maxPoints);
        // The share is rounded to the nearest percent: 1 QSO of 3 gives (100 + 1) / 3 = 33. It is
        // 0 when nothing is counted.
        const int share = m_t.totalQsos ? (c.qsos * 100 + m_t.totalQsos / 2) / m_t.totalQsos : 0;
        svg.Element("text", {{"x", labelWidth - 8}, {"y", y + 14}, {"text-anchor", "end"}},
                    c.continent.empty() ? Text("?") : c.continent);
        svg.Element("rect", {{"x", labelWidth}, {"y", y}, {"width", wq}, {"height", 18}, {"fill", "#1f5fae"}});
        svg.Element("text", {{"x", labelWidth + wq + 5}, {"y", y + 14}}, Format("%d (%d%%)", c.qsos, share));
        svg.Element("rect", {{"x", col2}, {"y", y}, {"width", wp}, {"height", 18}, {"fill", "#f0a020"}});
        svg.Element("text", {{"x", col2 + wp + 5}, {"y", y + 14}}, Thousands(c.points));
        y += rowHeight;
    }
    m_out += svg.Finish() + "</section>\n";
}

void Page::BandFill() {
    m_out += "<section id=\"bandfill\"><h2>Band-fill chances missed</h2>";
    // Band fill only means something across two or more scoring bands.
    if (m_r.activeBands.size() < 2) {
        m_out += "<p>The log scores on one band only: nothing to fill.</p></section>\n";
        return;
    }
    if (m_r.bandFill.empty()) {
        m_out += "<p>Every multiplier was worked on every band the log scores on.</p></section>\n";
        return;
    }
    // g.worked has one flag per active band, indexed like activeBands. Each false flag is one
    // missed band-multiplier, so a multiplier worked on 3 of 5 bands adds 2.
    int chances = 0;
    for (const BandFillGap& g : m_r.bandFill)
        chances += static_cast<int>(std::count(g.worked.begin(), g.worked.end(), false));
    m_out += Format("<p>%d multipliers were worked on some of the %d bands but not on all: %d band-multipliers "
                    "missed, each worth a new multiplier on its band. The number after a multiplier is on how many "
                    "bands it was worked; the ones worked on most bands come first.</p>",
                    static_cast<int>(m_r.bandFill.size()), static_cast<int>(m_r.activeBands.size()), chances);
    m_out += "<table><tr><th>Band</th><th>Missed</th><th class=\"l\">Worked on other bands, not on this one</th></tr>";
    for (size_t a = 0; a < m_r.activeBands.size(); ++a) {
        Text list;
        int missed = 0;
        for (const BandFillGap& g : m_r.bandFill) {
            // A multiplier is listed under a band only if it was not worked there.
            if (g.worked[a]) continue;
            ++missed;
            // The subscript is the number of bands the multiplier was worked on.
            list += (list.empty() ? "" : ", ") + MultLabel(g.mult) +
                    Format("<sub>%d</sub>", static_cast<int>(std::count(g.worked.begin(), g.worked.end(), true)));
        }
        m_out += "<tr><td>" + Swatch(BandColour(m_r.activeBands[a])) + MarkupText(m_r.activeBands[a]) +
                 Format("</td><td>%d</td><td class=\"l\">", missed) + list + "</td></tr>";
    }
    m_out += "</table>";
    m_out += Format("<details><summary>The %d multipliers band by band</summary>",
                    static_cast<int>(m_r.bandFill.size()));
    m_out += "<table class=\"fill\"><tr><th>Multiplier</th><th class=\"l\">Kind</th>";
    for (const Text& b : m_r.activeBands) m_out += "<th>" + Swatch(BandColour(b)) + MarkupText(b) + "</th>";
    m_out += "<th class=\"l\">Missing on</th></tr>";
    for (const BandFillGap& g : m_r.bandFill) {
        m_out += "<tr><td>" + MultLabel(g.mult) + "</td><td class=\"l\">" + (g.mult.area ? "call area" : "DXCC") +
                 "</td>";
        Text missing;
        for (size_t a = 0; a < g.worked.size(); ++a) {
            m_out += g.worked[a] ? "<td class=\"yes\">\xE2\x9C\x93</td>" : "<td class=\"no\">\xE2\x80\x93</td>";
            if (!g.worked[a]) missing += (missing.empty() ? "" : ", ") + MarkupText(m_r.activeBands[a]);
        }
        m_out += "<td class=\"l\">" + missing + "</td></tr>";
    }
    m_out += "</table></details></section>\n";
}

// Why a QSO earns nothing: the engine's reason, and for a dupe the QSO it repeats.
Text Page::Why(size_t qso) const {
    // A QSO without a call gets a fixed reason. Otherwise the engine's reason is used, or
    // "refused" when it has none.
    const QsoOutcome& o = m_t.outcomes[qso];
    if (o.fate == Fate::NoCall) return "no call";
    Text why = MarkupText(Trim(o.reason ? o.reason : "refused"));
    // `repeats` is a day count; it becomes minutes as days × 1440, rounded. Only a finite value
    // under 1e7 days in magnitude is shown, so no out-of-range number reaches StampOf.
    if (o.fate == Fate::Dupe && o.repeats.IsValid() && std::isfinite(o.repeats.Days()) && std::fabs(o.repeats.Days()) < 1e7)
        why += " (worked " + StampOf(std::llround(o.repeats.Days() * 1440.0)) + ")";
    return why;
}

void Page::QsoRows(const std::vector<size_t>& qsos, bool reason) {
    const HostLog& log = *m_r.log;
    m_out += Format("<table class=\"qsos\"><tr><th>Line</th><th>Time (UTC)</th><th>Band</th><th>Mode</th><th>Call</th>"
                    "<th>Sent</th><th>Rcvd</th><th>%s</th></tr>",
                    reason ? "Why" : "Entity");
    // Each index points into log.qsos and m_r.times alike.
    for (size_t i : qsos) {
        const HostQso& q = log.qsos[i];
        const QsoTime& t = m_r.times[i];
        m_out += Format("<tr><td>%d<td>%s<td>%s<td>%s<td>%s<td>%s %s<td>%s %s<td>%s</tr>",
                        q.sourceLine, t.timed ? StampOf(t.minute).c_str() : "(no time)", MarkupText(q.band).c_str(),
                        MarkupText(q.mode).c_str(), MarkupText(q.call).c_str(), MarkupText(q.rstSent).c_str(),
                        MarkupText(q.nrSent).c_str(), MarkupText(q.rstRcvd).c_str(), MarkupText(q.nrRcvd).c_str(),
                        reason ? Why(i).c_str()
                               : MarkupText(q.country + (q.continent.empty() ? "" : " " + q.continent)).c_str());
    }
    m_out += "</table>";
}

void Page::Problems() {
    m_out += "<section id=\"problems\"><h2>Refused QSOs and dupes</h2>";
    // `some` is a format string with one %d for the number of QSOs, and the rows below it show
    // their reasons.
    auto list = [&](const std::vector<size_t>& qsos, const char* none, const char* some) {
        if (qsos.empty()) {
            m_out += none;
            return;
        }
        m_out += Format(some, static_cast<int>(qsos.size()));
        QsoRows(qsos, true);
    };
    list(m_r.refusedQsos, "<p>No QSO refused.</p>",
         "<p>%d QSOs refused (they earn nothing and appear in the bad-QSO file):</p>");
    list(m_r.dupeQsos, "<p>No dupes.</p>",
         "<p>%d dupes (the same call on the same band and mode again; they earn nothing):</p>");
    m_out += "</section>\n";
}

// Sections appear in the order called here. Each one appends to m_out, and PageFoot closes what
// PageHead opened.
Text Page::Render() {
    Head();
    Tiles();
    SummaryTable();
    HourChart();
    MultChart();
    Rates();
    Continents();
    BandFill();
    Problems();
    return m_out + PageFoot();
}

}  // namespace

Text RenderReportHtml(const ContestReport& report) {
    static const HostLog kEmpty;
    // Page reads *m_r.log throughout. A report without a log is rendered from a copy pointing at a
    // static empty HostLog, so no null is dereferenced.
    if (report.log) return Page(report).Render();
    ContestReport copy = report;
    copy.log = &kEmpty;
    return Page(copy).Render();
}
