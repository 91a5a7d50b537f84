// The report's page: HTML with inline CSS and inline SVG charts, no script
// and no reference to anything outside the page. Every text from the log goes
// through MarkupText; each chart is a complete SVG element that is also
// well-formed XML (no HTML-only entities inside).
#include <algorithm>
#include <cmath>

#include "host/contest_report.h"

namespace {

// Indexed by (month + 11) % 12, so month 1 gives index 0 and month 12 gives index 11.
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Both weekday tables start at Saturday. This matches the hour offsets used below, where hour 0 is
// Saturday 00:00 and offset / 24 picks the day.
const char* const kWeekdays[7] = {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"};
const char* const kWeekdayNames[7] = {"Saturday", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};

// Chart geometry (SVG user units; the charts scale to the page's width).
constexpr double kWidth = 960, kLeft = 52, kRight = 34;
// The plot area between the margins: 960 - 52 - 34 = 874 units.
constexpr double kPlotWidth = kWidth - kLeft - kRight;

// Prints one decimal and drops a trailing ".0", so 874.0 gives "874" and 437.5 stays "437.5". This
// keeps the SVG attributes short.
Text Num(double v) {
    Text t = Format("%.1f", v);
    if (t.size() > 2 && t.compare(t.size() - 2, 2, ".0") == 0) t.resize(t.size() - 2);
    return t;
}

// Inserts a comma wherever the digits still to come are a multiple of three. For 1234567 that is
// before the '2' (six left) and before the '5' (three left), giving "1,234,567".
Text Thousands(long long v) {
    Text digits = Format("%lld", v < 0 ? -v : v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ",";
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

// Band names compare without regard to case. Any band not in the table is drawn grey, so every
// band gets a colour.
Text BandColour(const Text& band) {
    static const struct {
        const char* band;
        const char* colour;
    } kColours[] = {{"160m", "#8c564b"}, {"80m", "#1f5fae"}, {"40m", "#2ca25f"}, {"20m", "#f0a020"},
                    {"15m", "#d7301f"},  {"10m", "#7b3fa0"}};
    for (const auto& c : kColours)
        if (EqualsNoCase(band, c.band)) return c.colour;
    return "#7f7f7f";
}

// Turns a minute count into days for DateTime. A tiny fraction of a day is added so a value that
// should fall exactly on a minute does not split as the minute before.
DateTime::Parts PartsOfMinute(long long minute) {
    DateTime::Parts p{};
    DateTime(static_cast<double>(minute) / 1440.0 + 1e-9, DateTime::Status::Valid).Split(p);
    return p;
}

// Floor division that also holds for negative minutes: 1439 gives day 0, -1 gives day -1, and
// -1440 gives -1.
long long DayOfMinute(long long minute) { return minute >= 0 ? minute / 1440 : -((-minute + 1439) / 1440); }

// "2024-02-10 14:05"
Text StampOf(long long minute) {
    const DateTime::Parts p = PartsOfMinute(minute);
    return Format("%04d-%02d-%02d %02d:%02d", p.year, p.month, p.day, p.hour, p.minute);
}

// "Sat 14:05"
Text ShortStampOf(long long minute) {
    const DateTime::Parts p = PartsOfMinute(minute);
    return Format("%s %02d:%02d", kWeekdays[WeekdayOfDay(DayOfMinute(minute))], p.hour, p.minute);
}

// "Saturday 10 Feb 2024"
Text DayTitle(long long day) {
    const DateTime::Parts p = PartsOfMinute(day * 1440);
    return Format("%s %d %s %d", kWeekdayNames[WeekdayOfDay(day)], p.day, kMonths[(p.month + 11) % 12], p.year);
}

// 125 minutes gives "2:05".
Text Duration(long long minutes) { return Format("%lld:%02lld", minutes / 60, minutes % 60); }

// A step for about `ticks` gridlines up to `maximum`: 1, 2 or 5 times a power of ten.
int NiceStep(int maximum, int ticks) {
    if (maximum <= ticks) return 1;
    const double raw = static_cast<double>(maximum) / ticks;
    double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * magnitude >= raw) return static_cast<int>(m * magnitude);
    return static_cast<int>(10 * magnitude);
}

// A value outside the four cases gives an empty text.
const char* FateText(QsoFate fate) {
    switch (fate) {
    case QsoFate::Counted: return "counted";
    case QsoFate::Dupe: return "dupe";
    case QsoFate::Refused: return "refused";
    case QsoFate::NoCall: return "no call";
    }
    return "";
}

// A call-area multiplier shows its label as it is. An entity multiplier with an empty label, from
// a call whose entity did not resolve, shows as "(no entity)".
Text MultLabel(const MultKey& m) {
    if (m.area) return MarkupText(m.label);
    return m.label.empty() ? Text("(no entity)") : MarkupText(m.label);
}

// Builds the page by appending to m_out in the fixed section order of Render. Nothing clears
// m_out, so a second Render call appends a second copy of the page.
class Page {
public:
    // Holds a reference, so the report must outlive the Page.
    explicit Page(const ContestReport& r) : m_r(r) {}
    Text Render();

private:
    void Head();
    void Tiles();
    void SummaryTable();
    void HourChart();
    void MultChart();
    void Rates();
    void Continents();
    void BandFill();
    void Problems();

    // The weekend's time axis: x of a minute offset from Saturday 00:00.
    static double X(double minuteOffset) { return kLeft + kPlotWidth * minuteOffset / (kWeekendHours * 60.0); }
    // Shading for each contest period, optionally labelled; the charts draw it first so bars and
    // lines lie on top.
    void PeriodShading(double top, double bottom, bool labels);
    void TimeAxis(double bottom);
    void YAxis(double top, double bottom, int maximum, int step, const char* label);
    void Legend(double y, bool total);
    // Table of the given QSO indices; `reason` picks the last column, Why against the entity.
    void QsoRows(const std::vector<size_t>& qsos, bool reason);
    Text Why(const QsoFacts& f) const;

    // Read-only source of every figure. Its log pointer is never null, because RenderReportHtml
    // guarantees it.
    const ContestReport& m_r;
    // The page text so far; each section method appends to it.
    Text m_out;
};

// Draws one rectangle per period, kPeriodHours long and starting kPeriodStartHour[p] hours after
// Saturday 00:00, with y running from top to bottom.
void Page::PeriodShading(double top, double bottom, bool labels) {
    for (int p = 0; p < kPeriodCount; ++p) {
        const double x0 = X(kPeriodStartHour[p] * 60.0), x1 = X((kPeriodStartHour[p] + kPeriodHours) * 60.0);
        m_out += Format("<rect class=\"period\" x=\"%s\" y=\"%s\" width=\"%s\" height=\"%s\"/>", Num(x0).c_str(),
                        Num(top).c_str(), Num(x1 - x0).c_str(), Num(bottom - top).c_str());
        if (labels) {
            // An end hour of 0 is shown as 24, so a period ending at midnight reads 16 to 24
            // rather than 16 to 00. The day name comes from the start hour / 24.
            const int from = kPeriodStartHour[p] % 24, to = (kPeriodStartHour[p] + kPeriodHours) % 24;
            m_out += Format("<text class=\"plabel\" x=\"%s\" y=\"%s\" text-anchor=\"middle\">Period %d \xC2\xB7 %s "
                            "%02d\xE2\x80\x93%02d</text>",
                            Num((x0 + x1) / 2).c_str(), Num(top + 13).c_str(), p + 1,
                            kWeekdays[kPeriodStartHour[p] / 24], from, to == 0 ? 24 : to);
        }
    }
}

// Draws a tick every two hours, a longer one (10 units against 4) at each day boundary. It labels
// each tick with its hour of day, except the tick at the far right edge.
void Page::TimeAxis(double bottom) {
    m_out += Format("<line class=\"axis\" x1=\"%s\" y1=\"%s\" x2=\"%s\" y2=\"%s\"/>", Num(kLeft).c_str(),
                    Num(bottom).c_str(), Num(kLeft + kPlotWidth).c_str(), Num(bottom).c_str());
    for (int h = 0; h <= kWeekendHours; h += 2) {
        const double x = X(h * 60.0);
        m_out += Format("<line class=\"tick\" x1=\"%s\" y1=\"%s\" x2=\"%s\" y2=\"%s\"/>", Num(x).c_str(),
                        Num(bottom).c_str(), Num(x).c_str(), Num(bottom + (h % 24 == 0 ? 10 : 4)).c_str());
        if (h < kWeekendHours)
            m_out += Format("<text x=\"%s\" y=\"%s\" text-anchor=\"middle\">%02d</text>", Num(x).c_str(),
                            Num(bottom + 16).c_str(), h % 24);
    }
    // The two day titles are centred at hours 12 and 36 of the axis, one under each day.
    for (int d = 0; d < 2; ++d)
        m_out += Format("<text class=\"day\" x=\"%s\" y=\"%s\" text-anchor=\"middle\">%s (UTC)</text>",
                        Num(X((d * 24 + 12) * 60.0)).c_str(), Num(bottom + 32).c_str(),
                        MarkupText(DayTitle(m_r.saturday + d)).c_str());
}

// Draws a gridline and a label at every step from 0 to maximum. maximum must be positive because
// it divides. Callers round it up to a multiple of step, so the top gridline falls on the plot's
// top.
void Page::YAxis(double top, double bottom, int maximum, int step, const char* label) {
    for (int v = 0; v <= maximum; v += step) {
        const double y = bottom - (bottom - top) * v / maximum;
        m_out += Format("<line class=\"grid\" x1=\"%s\" y1=\"%s\" x2=\"%s\" y2=\"%s\"/>", Num(kLeft).c_str(),
                        Num(y).c_str(), Num(kLeft + kPlotWidth).c_str(), Num(y).c_str());
        m_out += Format("<text x=\"%s\" y=\"%s\" text-anchor=\"end\">%d</text>", Num(kLeft - 6).c_str(),
                        Num(y + 4).c_str(), v);
    }
    m_out += Format("<text class=\"ylabel\" transform=\"translate(14 %s) rotate(-90)\" text-anchor=\"middle\">%s</text>",
                    Num((top + bottom) / 2).c_str(), label);
}

// Lists only bands with QSOs. Each entry moves x on by 30 units plus 8 per character of the band
// name, counting at most 12 characters. The all-bands swatch is optional and the period swatch
// always comes last.
void Page::Legend(double y, bool total) {
    double x = kLeft;
    for (const BandFigures& b : m_r.bands) {
        if (b.qsos == 0) continue;
        m_out += Format("<rect x=\"%s\" y=\"%s\" width=\"14\" height=\"14\" rx=\"2\" fill=\"%s\"/>", Num(x).c_str(),
                        Num(y - 11).c_str(), BandColour(b.band).c_str());
        m_out += Format("<text x=\"%s\" y=\"%s\">%s</text>", Num(x + 19).c_str(), Num(y).c_str(),
                        MarkupText(b.band).c_str());
        x += 30 + 8.0 * static_cast<double>(std::min<size_t>(b.band.size(), 12));
    }
    if (total) {
        m_out += Format("<rect x=\"%s\" y=\"%s\" width=\"14\" height=\"14\" fill=\"#9aa4ae\" fill-opacity=\"0.4\" "
                        "stroke=\"#7d8790\"/><text x=\"%s\" y=\"%s\">all bands (right-hand scale)</text>",
                        Num(x).c_str(), Num(y - 11).c_str(), Num(x + 19).c_str(), Num(y).c_str());
        x += 190;
    }
    m_out += Format("<rect class=\"period\" x=\"%s\" y=\"%s\" width=\"14\" height=\"14\"/><text x=\"%s\" "
                    "y=\"%s\">contest period</text>",
                    Num(x + 10).c_str(), Num(y - 11).c_str(), Num(x + 29).c_str(), Num(y).c_str());
}

// Writes the doctype, the whole stylesheet and the title, then the subtitle, the station lines and
// the two warning sections.
void Page::Head() {
    const HostLog& log = *m_r.log;
    // An empty own call shows as "(no call)"; any other call goes through MarkupText before it
    // reaches the title and heading.
    const Text call = log.ownCall.empty() ? Text("(no call)") : MarkupText(log.ownCall);
    m_out += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";
    m_out += "<title>" + call + " \xE2\x80\x93 SARTG-WW-RTTY report</title>\n<style>\n"
             "body{margin:0;background:#f3f4f6;color:#1f2328;font:15px/1.45 system-ui,-apple-system,'Segoe UI',"
             "Roboto,'Liberation Sans',Arial,sans-serif}\n"
             "main{max-width:1000px;margin:0 auto;padding:18px 20px 40px}\n"
             "h1{font-size:28px;margin:6px 0 2px}h1 small{font-size:17px;font-weight:normal;color:#57606a}\n"
             "h2{font-size:19px;margin:0 0 10px}\n"
             ".sub{color:#57606a;margin:0 0 14px}\n"
             "section{background:#fff;border:1px solid #d8dee4;border-radius:8px;padding:14px 18px;margin:14px 0}\n"
             ".tiles{display:flex;flex-wrap:wrap;gap:10px;background:none;border:0;padding:0}\n"
             ".tile{flex:1 1 100px;background:#fff;border:1px solid #d8dee4;border-radius:8px;padding:10px 14px}\n"
             ".tile b{display:block;font-size:23px}.tile span{color:#57606a;font-size:13px}\n"
             ".tile.score{background:#0b4f8a;color:#fff;border-color:#0b4f8a}.tile.score span{color:#cfe3f5}\n"
             "table{border-collapse:collapse;font-variant-numeric:tabular-nums}\n"
             "th,td{padding:3px 9px;border-bottom:1px solid #e5e8eb;text-align:right}\n"
             "th{background:#f6f8fa}th:first-child,td:first-child{text-align:left;white-space:nowrap}\n"
             "td{vertical-align:top}\n"
             "td.l,th.l{text-align:left}tr.total td{font-weight:bold;border-top:2px solid #999}\n"
             "table.qsos td,table.qsos th{text-align:left;padding:1px 9px}\n"
             ".warn{background:#fff1f0;border-color:#d7301f;color:#8a1c10}\n"
             ".note{color:#57606a;font-size:13px}\n"
             ".swatch{display:inline-block;width:11px;height:11px;border-radius:2px;margin-right:5px}\n"
             "svg{width:100%;height:auto;display:block}\n"
             "svg text{font-size:12px;fill:#333;font-family:system-ui,'Liberation Sans',Arial,sans-serif}\n"
             "svg .day{font-size:13px;font-weight:bold}svg .plabel{font-size:11px;fill:#2f5f8a}\n"
             "svg .ylabel{font-size:12px}svg .grid{stroke:#e3e6ea}svg .axis{stroke:#555}svg .tick{stroke:#555}\n"
             "svg .period{fill:#dcebfa}\n"
             ".fill td{text-align:center}.fill td:first-child{text-align:left}.yes{color:#2ca25f;font-weight:bold}"
             ".no{background:#fdeceb;color:#b42318}\n"
             ".cols{display:flex;flex-wrap:wrap;gap:24px;align-items:flex-start}\n"
             "details summary{cursor:pointer;margin:6px 0}\n"
             "footer{color:#57606a;font-size:12px;text-align:center;margin-top:18px}\n"
             "</style></head><body><main>\n";
    m_out += "<h1>" + call + " <small>SARTG-WW-RTTY \xE2\x80\x93 post-contest report</small></h1>\n";
    Text sub;
    // A negative saturday means no QSO had a time, so no weekend could be chosen.
    if (m_r.saturday >= 0)
        sub += "Contest weekend " + MarkupText(DayTitle(m_r.saturday)) + " \xE2\x80\x93 " +
               MarkupText(DayTitle(m_r.saturday + 1)) + (m_r.saturdayGiven ? " (from the start date given)" :
                                                          " (the weekend with most of the log\xE2\x80\x99s QSOs)");
    else
        sub += "No QSO with a time: no contest weekend";
    // The own country is empty when the own call did not resolve, and then the station part is
    // left out.
    if (!log.ownCountry.empty())
        sub += " \xC2\xB7 station in " + MarkupText(log.ownCountry) + ", " + MarkupText(log.ownContinent);
    if (!m_r.logName.empty()) sub += " \xC2\xB7 log " + MarkupText(m_r.logName);
    m_out += "<p class=\"sub\">" + sub + "</p>\n";
    // Each header pair shows as tag and bold value; the separator goes before every pair but the
    // first.
    if (!m_r.station.empty()) {
        m_out += "<p class=\"sub\">";
        for (size_t i = 0; i < m_r.station.size(); ++i)
            m_out += (i ? " \xC2\xB7 " : "") + MarkupText(m_r.station[i].first) + ": <b>" +
                     MarkupText(m_r.station[i].second) + "</b>";
        m_out += "</p>\n";
    }
    // Lists every difference found between this report's figures and the plug-in's summary.
    if (!m_r.mismatches.empty()) {
        m_out += "<section class=\"warn\"><h2>This report and the plug-in\xE2\x80\x99s summary disagree</h2><ul>";
        for (const Text& m : m_r.mismatches) m_out += "<li>" + MarkupText(m) + "</li>";
        m_out += "</ul></section>\n";
    }
    // Tells the reader that the summary table below comes from the report's own counting.
    if (!m_r.haveSummary)
        m_out += "<section class=\"warn\">The plug-in\xE2\x80\x99s summary could not be read: the table below holds "
                 "this report\xE2\x80\x99s own figures.</section>\n";
}

void Page::Tiles() {
    // The score prefers the plug-in's summary when it could be read. The other tiles always show
    // the report's own figures.
    const long long score = m_r.haveSummary ? m_r.summary.score : m_r.score;
    auto tile = [&](const char* cls, const Text& value, const Text& label) {
        m_out += Format("<div class=\"tile %s\"><b>%s</b><span>%s</span></div>", cls, value.c_str(), label.c_str());
    };
    m_out += "<section class=\"tiles\">";
    tile("score", Thousands(score), "claimed score");
    tile("", Thousands(m_r.totalQsos), "QSOs counted");
    tile("", Thousands(m_r.totalPoints), "QSO points");
    tile("", Thousands(m_r.totalMults), "multipliers");
    // Without any timed QSO, the operating time shows a dash instead of 0:00.
    tile("", m_r.anyTimed ? Duration(m_r.operatingMinutes) : Text("\xE2\x80\x93"), "operating time (h:mm)");
    tile("", Format("%d", m_r.best60.qsos), "best 60 minutes (QSOs)");
    m_out += "</section>\n";
}

void Page::SummaryTable() {
    m_out += "<section id=\"summary\"><h2>Summary</h2><table><tr><th>Band</th><th>QSOs</th><th>Points</th><th>DXCC</th><th>K</th>"
             "<th>JA</th><th>VE</th><th>VK</th><th>Dupes</th></tr>";
    // The columns K, JA, VE and VK show areas[1], areas[0], areas[2] and areas[3]; the score line
    // below uses the same order.
    auto row = [&](const Text& band, const SummaryRow& s, int dupes, bool total) {
        m_out += Format("<tr%s><td>%s%s</td><td>%d</td><td>%s</td><td>%d</td><td>%d</td><td>%d</td><td>%d</td>"
                        "<td>%d</td><td>%d</td></tr>",
                        total ? " class=\"total\"" : "",
                        total ? "" : ("<span class=\"swatch\" style=\"background:" + BandColour(band) + "\"></span>").c_str(),
                        MarkupText(band).c_str(), s.qsos, Thousands(s.points).c_str(), s.entities, s.areas[1], s.areas[0],
                        s.areas[2], s.areas[3], dupes);
    };
    // Built only when the plug-in's summary is missing, from the report's own band figures.
    // Entities and areas are summed over bands because each counts once per band.
    SummaryFigures own;
    const SummaryFigures* s = &m_r.summary;
    if (!m_r.haveSummary) {
        for (const BandFigures& b : m_r.bands) {
            SummaryRow row;
            row.band = b.band;
            row.qsos = b.qsos;
            row.points = b.points;
            row.entities = b.entities;
            for (int a = 0; a < 4; ++a) {
                row.areas[a] = b.areas[a];
                own.total.areas[a] += b.areas[a];
            }
            own.total.entities += b.entities;
            own.bands.push_back(row);
        }
        own.total.qsos = m_r.totalQsos;
        own.total.points = m_r.totalPoints;
        own.dupes = m_r.totalDupes;
        own.bad = m_r.refused;
        own.score = m_r.score;
        s = &own;
    }
    // Dupes always come from the report's own band figures, matched by exact band name. A band
    // with no match shows 0, and when two match the last one wins.
    for (const SummaryRow& b : s->bands) {
        int dupes = 0;
        for (const BandFigures& f : m_r.bands)
            if (f.band == b.band) dupes = f.dupes;
        row(b.band, b, dupes, false);
    }
    row("Total", s->total, s->dupes, true);
    m_out += "</table>";
    const SummaryRow& t = s->total;
    // The score line repeats the total row's points and multipliers, then the summary's score.
    m_out += Format("<p><b>Score</b> = %s points \xC3\x97 (%d DXCC + %d K + %d JA + %d VE + %d VK) = <b>%s</b></p>",
                    Thousands(t.points).c_str(), t.entities, t.areas[1], t.areas[0], t.areas[2], t.areas[3],
                    Thousands(s->score).c_str());
    m_out += Format("<p class=\"note\">%d dupes, %d QSOs refused. Points: 5 per QSO with the station\xE2\x80\x99s own "
                    "entity, 10 with another entity of its continent, 15 otherwise; multipliers: DXCC entities and "
                    "the call areas of W/K, JA, VE and VK, each once per band.%s</p></section>\n",
                    s->dupes, s->bad, m_r.haveSummary ? " The table is the plug-in\xE2\x80\x99s own summary." : "");
}

// Draws a stacked bar per hour, with bands stacked bottom to top in the order of m_r.bands.
void Page::HourChart() {
    m_out += "<section id=\"hours\"><h2>QSOs per hour by band</h2>";
    if (m_r.saturday < 0) {
        m_out += "<p>No QSO has a time.</p></section>\n";
        return;
    }
    int maximum = 0;
    for (const auto& hour : m_r.hourQsos) {
        int sum = 0;
        for (int c : hour) sum += c;
        maximum = std::max(maximum, sum);
    }
    // A maximum of 0 is raised to 1, so YAxis and the bar heights never divide by zero. For a
    // busiest hour of 37 the step is 10 and the top is 40.
    const int step = NiceStep(std::max(maximum, 1), 6);
    const int top = ((std::max(maximum, 1) + step - 1) / step) * step;
    const double height = 360, plotTop = 40, plotBottom = height - 46;
    m_out += Format("<svg viewBox=\"0 0 %s %s\" role=\"img\" aria-label=\"QSOs per hour by band\">",
                    Num(kWidth).c_str(), Num(height).c_str());
    PeriodShading(plotTop, plotBottom, true);
    YAxis(plotTop, plotBottom, top, step, "QSOs per hour");
    // Each hour gets an equal slot of the plot width, and its bar fills 78% of it, centred.
    const double slot = kPlotWidth / kWeekendHours, barWidth = slot * 0.78;
    for (int h = 0; h < kWeekendHours; ++h) {
        double y = plotBottom;
        for (size_t b = 0; b < m_r.bands.size(); ++b) {
            // hourQsos is read by [hour][band], so it needs kWeekendHours rows with one count per
            // entry of m_r.bands.
            const int count = m_r.hourQsos[static_cast<size_t>(h)][b];
            if (!count) continue;
            const double barHeight = (plotBottom - plotTop) * count / top;
            y -= barHeight;
            // (h + 1) % 24 makes the last hour of a day end at 00:00.
            m_out += Format("<rect x=\"%s\" y=\"%s\" width=\"%s\" height=\"%s\" fill=\"%s\"><title>%s %02d:00\xE2\x80\x93"
                            "%02d:00 %s: %d QSOs</title></rect>",
                            Num(X(h * 60.0) + (slot - barWidth) / 2).c_str(), Num(y).c_str(), Num(barWidth).c_str(),
                            Num(barHeight).c_str(), BandColour(m_r.bands[b].band).c_str(), kWeekdays[h / 24], h % 24,
                            (h + 1) % 24, MarkupText(m_r.bands[b].band).c_str(), count);
        }
    }
    // Drawn after the bars so the axis line lies over their feet.
    TimeAxis(plotBottom);
    Legend(18, false);
    m_out += "</svg>";

    // Counted QSOs outside all periods; those outside the weekend are among them but are not drawn
    // in the bars.
    const size_t outside = m_r.outsidePeriods.size();
    m_out += Format("<p><b>%s</b> of %s counted QSOs (%s points) fall outside the three periods (Saturday 00\xE2\x80\x93"
                    "08, Saturday 16\xE2\x80\x93" "24 and Sunday 08\xE2\x80\x93" "16 UTC)",
                    Thousands(static_cast<long long>(outside)).c_str(), Thousands(m_r.totalQsos).c_str(),
                    Thousands(m_r.outsidePoints).c_str());
    if (m_r.outsideWeekend) m_out += Format(", %d of them outside the weekend (not drawn)", m_r.outsideWeekend);
    m_out += ".";
    if (m_r.untimed) m_out += Format(" %d counted QSOs have no valid time.", m_r.untimed);
    m_out += " The bars count QSOs that score (not dupes or refused ones).</p>";
    if (outside) {
        m_out += Format("<details><summary>The %s QSOs outside the periods</summary>",
                        Thousands(static_cast<long long>(outside)).c_str());
        QsoRows(m_r.outsidePeriods, false);
        m_out += "</details>";
    }
    m_out += "</section>\n";
}

// Draws one rising step line per band on the left scale, and the all-bands total as a grey area on
// its own right-hand scale.
void Page::MultChart() {
    m_out += "<section id=\"mults\"><h2>Multipliers over the contest</h2>";
    if (m_r.saturday < 0) {
        m_out += "<p>No QSO has a time.</p></section>\n";
        return;
    }
    int bandMaximum = 1;
    for (const auto& steps : m_r.multSteps)
        if (!steps.empty()) bandMaximum = std::max(bandMaximum, steps.back().count);
    const int total = m_r.totalMultSteps.empty() ? 0 : m_r.totalMultSteps.back().count;
    const int step = NiceStep(bandMaximum, 6);
    const int top = ((bandMaximum + step - 1) / step) * step;
    const int totalStep = NiceStep(std::max(total, 1), 6);
    const int totalTop = ((std::max(total, 1) + totalStep - 1) / totalStep) * totalStep;
    const double height = 340, plotTop = 30, plotBottom = height - 46;
    // Absolute minutes of Saturday 00:00 and of the weekend's end.
    const long long start = m_r.saturday * 1440, end = start + kWeekendHours * 60;
    // Clamps minutes into the weekend, so steps before or after it are drawn at the chart's edges.
    auto x = [&](long long minute) {
        return X(static_cast<double>(std::min(std::max(minute, start), end) - start));
    };
    auto y = [&](int count, int scale) { return plotBottom - (plotBottom - plotTop) * count / scale; };
    m_out += Format("<svg viewBox=\"0 0 %s %s\" role=\"img\" aria-label=\"Multipliers over time\">",
                    Num(kWidth).c_str(), Num(height).c_str());
    PeriodShading(plotTop, plotBottom, false);
    YAxis(plotTop, plotBottom, top, step, "multipliers per band");
    // The steps as a polyline: flat to each new multiplier, then up.
    auto path = [&](const std::vector<MultStep>& steps, int scale) {
        // Starts at zero at the first step's time, then goes flat to each step and up. Steps (600,
        // 1) and (660, 2) with lastMinute 900 give the points (600, 0), (600, 0), (600, 1), (660,
        // 1), (660, 2) and (900, 2). Every caller passes a non-empty list, because front() and
        // back() need one.
        Text points = Num(x(steps.front().minute)) + "," + Num(y(0, scale));
        int count = 0;
        for (const MultStep& s : steps) {
            points += " " + Num(x(s.minute)) + "," + Num(y(count, scale));
            count = s.count;
            points += " " + Num(x(s.minute)) + "," + Num(y(count, scale));
        }
        // Carries the last count on to the log's last QSO, or to the last step if that comes
        // later.
        points += " " + Num(x(std::max(m_r.lastMinute, steps.back().minute))) + "," + Num(y(count, scale));
        return points;
    };
    if (total > 0) {
        // All bands together, on the right-hand scale, as a grey area behind the bands.
        const Text points = path(m_r.totalMultSteps, totalTop);
        // Closes the total's outline down to the baseline at its first and last x so it fills as
        // an area.
        m_out += "<polygon fill=\"#9aa4ae\" fill-opacity=\"0.28\" stroke=\"#7d8790\" stroke-width=\"1\" points=\"" +
                 Num(x(m_r.totalMultSteps.front().minute)) + "," + Num(plotBottom) + " " + points + " " +
                 Num(x(std::max(m_r.lastMinute, m_r.totalMultSteps.back().minute))) + "," + Num(plotBottom) +
                 Format("\"><title>all bands: %d multipliers</title></polygon>", total);
        // The fill is also set in style because the svg text CSS rule would override a plain fill
        // attribute.
        for (int v = 0; v <= totalTop; v += totalStep)
            m_out += Format("<text x=\"%s\" y=\"%s\" fill=\"#6b7580\" style=\"fill:#6b7580\">%d</text>",
                            Num(kLeft + kPlotWidth + 4).c_str(), Num(y(v, totalTop) + 4).c_str(), v);
    }
    // Drawn after the grey area so the band lines stay visible on top of it.
    for (size_t b = 0; b < m_r.bands.size(); ++b)
        if (!m_r.multSteps[b].empty())
            m_out += "<polyline fill=\"none\" stroke=\"" + BandColour(m_r.bands[b].band) +
                     "\" stroke-width=\"2.2\" points=\"" + path(m_r.multSteps[b], top) + "\"><title>" +
                     MarkupText(m_r.bands[b].band) + Format(": %d multipliers", m_r.bands[b].Mults()) +
                     "</title></polyline>";
    TimeAxis(plotBottom);
    Legend(14, true);
    m_out += "</svg>";

    // The last new one is the time of a band's last multiplier step, and stays empty for a band
    // without steps.
    m_out += "<table><tr><th>Band</th><th>DXCC</th><th>Call areas</th><th>Multipliers</th><th>Last new one</th></tr>";
    for (size_t b = 0; b < m_r.bands.size(); ++b) {
        const BandFigures& f = m_r.bands[b];
        if (!f.qsos) continue;
        const int areas = f.areas[0] + f.areas[1] + f.areas[2] + f.areas[3];
        m_out += Format("<tr><td><span class=\"swatch\" style=\"background:%s\"></span>%s</td><td>%d</td><td>%d</td>"
                        "<td>%d</td><td>%s</td></tr>",
                        BandColour(f.band).c_str(), MarkupText(f.band).c_str(), f.entities, areas, f.Mults(),
                        m_r.multSteps[b].empty() ? "" : ShortStampOf(m_r.multSteps[b].back().minute).c_str());
    }
    m_out += "</table><p class=\"note\">A multiplier counts once per band: the lines climb when a band gets a new "
             "DXCC entity or call area.</p></section>\n";
}

// Gives the best windows, the operating time and the average rate, then an on-air strip and the
// list of breaks.
void Page::Rates() {
    m_out += "<section id=\"rates\"><h2>Rates, operating time and breaks</h2>";
    if (!m_r.anyTimed) {
        m_out += "<p>No QSO has a time.</p></section>\n";
        return;
    }
    m_out += "<table>";
    // The hourly rate is integer arithmetic: 23 QSOs in 10 minutes gives 23 * 60 / 10 = 138.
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
    // Skipped at zero operating minutes, which would otherwise divide by zero.
    if (m_r.operatingMinutes > 0)
        m_out += Format("<tr><td>Average rate</td><td colspan=\"3\" class=\"l\">%s QSOs/hour while operating</td></tr>",
                        Num(m_r.totalQsos * 60.0 / static_cast<double>(m_r.operatingMinutes)).c_str());
    m_out += "</table>";

    // On the air and off, over the weekend.
    if (m_r.saturday >= 0) {
        const long long start = m_r.saturday * 1440, end = start + kWeekendHours * 60;
        const double height = 96, top = 10, bottom = 40;
        m_out += Format("<svg viewBox=\"0 0 %s %s\" role=\"img\" aria-label=\"On the air\">", Num(kWidth).c_str(),
                        Num(height).c_str());
        PeriodShading(top, bottom, false);
        // Raises `from` to the weekend's start, keeps `to` at least a minute after `from` and no
        // later than the end. It skips spans wholly outside the weekend. A width of at least 1
        // unit keeps single-QSO spans visible.
        auto span = [&](long long from, long long to) {
            from = std::max(from, start);
            to = std::min(std::max(to, from + 1), end);
            if (from >= end || to <= start) return;
            m_out += Format("<rect x=\"%s\" y=\"%s\" width=\"%s\" height=\"%s\" fill=\"#2ca25f\"><title>on the air %s "
                            "\xE2\x80\x93 %s</title></rect>",
                            Num(X(static_cast<double>(from - start))).c_str(), Num(top + 6).c_str(),
                            Num(std::max(X(static_cast<double>(to - start)) - X(static_cast<double>(from - start)), 1.0))
                                .c_str(),
                            Num(bottom - top - 12).c_str(), ShortStampOf(from).c_str(), ShortStampOf(to).c_str());
        };
        // The on-air spans run from the first QSO to the first break, from each break's end to the
        // next break, and from the last break to the last QSO, in the order of m_r.breaks.
        long long from = m_r.firstMinute;
        for (const Break& b : m_r.breaks) {
            span(from, b.fromMinute);
            from = b.toMinute;
        }
        span(from, m_r.lastMinute);
        m_out += Format("<text x=\"%s\" y=\"%s\" text-anchor=\"end\">on air</text>", Num(kLeft - 6).c_str(),
                        Num((top + bottom) / 2 + 4).c_str());
        TimeAxis(bottom);
        m_out += "</svg>";
    }
    if (m_r.breaks.empty()) {
        m_out += Format("<p>No break of %d minutes or more.</p>", kBreakMinutes);
    } else {
        long long total = 0;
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

// Draws two bar columns per continent, QSOs and points, each scaled to its own largest value.
void Page::Continents() {
    m_out += "<section id=\"continents\"><h2>QSOs and points by continent</h2>";
    if (m_r.continents.empty()) {
        m_out += "<p>No QSO scores.</p></section>\n";
        return;
    }
    // Starting both maxima at 1 avoids dividing by zero when every value is 0.
    int maxQsos = 1, maxPoints = 1;
    for (const ContinentFigures& c : m_r.continents) {
        maxQsos = std::max(maxQsos, c.qsos);
        maxPoints = std::max(maxPoints, c.points);
    }
    const double rowHeight = 26, height = 34 + rowHeight * static_cast<double>(m_r.continents.size());
    // The bar space is (960 - 60 - 40) / 2 - 70 = 360 units, which puts the points column at 60 +
    // 360 + 90 = 510.
    const double labelWidth = 60, barSpace = (kWidth - labelWidth - 40) / 2 - 70;
    m_out += Format("<svg viewBox=\"0 0 %s %s\" role=\"img\" aria-label=\"QSOs and points by continent\">",
                    Num(kWidth).c_str(), Num(height).c_str());
    const double col2 = labelWidth + barSpace + 90;
    m_out += Format("<text class=\"day\" x=\"%s\" y=\"16\">QSOs</text><text class=\"day\" x=\"%s\" y=\"16\">Points</text>",
                    Num(labelWidth).c_str(), Num(col2).c_str());
    double y = 28;
    for (const ContinentFigures& c : m_r.continents) {
        const Text name = c.continent.empty() ? Text("?") : MarkupText(c.continent);
        // barSpace is a double, so the scaling is not truncated. The minimum of 1 unit leaves a
        // zero value a visible sliver.
        const double wq = std::max(1.0, barSpace * c.qsos / maxQsos), wp = std::max(1.0, barSpace * c.points / maxPoints);
        m_out += Format("<text x=\"%s\" y=\"%s\" text-anchor=\"end\">%s</text>", Num(labelWidth - 8).c_str(),
                        Num(y + 14).c_str(), name.c_str());
        // The percentage is rounded to nearest: 37 of 120 QSOs gives (3700 + 60) / 120 = 31.
        m_out += Format("<rect x=\"%s\" y=\"%s\" width=\"%s\" height=\"18\" fill=\"#1f5fae\"/><text x=\"%s\" "
                        "y=\"%s\">%d (%d%%)</text>",
                        Num(labelWidth).c_str(), Num(y).c_str(), Num(wq).c_str(), Num(labelWidth + wq + 5).c_str(),
                        Num(y + 14).c_str(), c.qsos, m_r.totalQsos ? (c.qsos * 100 + m_r.totalQsos / 2) / m_r.totalQsos : 0);
        m_out += Format("<rect x=\"%s\" y=\"%s\" width=\"%s\" height=\"18\" fill=\"#f0a020\"/><text x=\"%s\" "
                        "y=\"%s\">%s</text>",
                        Num(col2).c_str(), Num(y).c_str(), Num(wp).c_str(), Num(col2 + wp + 5).c_str(),
                        Num(y + 14).c_str(), Thousands(c.points).c_str());
        y += rowHeight;
    }
    m_out += "</svg></section>\n";
}

// Lists multipliers worked on some scoring bands but not all, first per band and then as a full
// grid.
void Page::BandFill() {
    m_out += "<section id=\"bandfill\"><h2>Band-fill chances missed</h2>";
    if (m_r.activeBands.size() < 2) {
        m_out += "<p>The log scores on one band only: nothing to fill.</p></section>\n";
        return;
    }
    if (m_r.bandFill.empty()) {
        m_out += "<p>Every multiplier was worked on every band the log scores on.</p></section>\n";
        return;
    }
    int chances = 0;
    // Each false in a gap's worked flags is one band on which that multiplier is missing; the
    // total counts them all.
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
        // g.worked is indexed by position in activeBands, so the two must have the same length and
        // order.
        for (const BandFillGap& g : m_r.bandFill) {
            if (g.worked[a]) continue;
            ++missed;
            // The subscript is the number of bands on which the multiplier was worked.
            list += (list.empty() ? "" : ", ") + MultLabel(g.mult) +
                    Format("<sub>%d</sub>", static_cast<int>(std::count(g.worked.begin(), g.worked.end(), true)));
        }
        m_out += "<tr><td><span class=\"swatch\" style=\"background:" + BandColour(m_r.activeBands[a]) +
                 "\"></span>" + MarkupText(m_r.activeBands[a]) + Format("</td><td>%d</td><td class=\"l\">", missed) +
                 list + "</td></tr>";
    }
    m_out += "</table>";
    m_out += Format("<details><summary>The %d multipliers band by band</summary>",
                    static_cast<int>(m_r.bandFill.size()));
    m_out += "<table class=\"fill\"><tr><th>Multiplier</th><th class=\"l\">Kind</th>";
    for (const Text& b : m_r.activeBands)
        m_out += "<th><span class=\"swatch\" style=\"background:" + BandColour(b) + "\"></span>" + MarkupText(b) +
                 "</th>";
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

// Why a QSO earns nothing: the refusal's reason, or the QSO a dupe repeats.
Text Page::Why(const QsoFacts& f) const {
    // A refusal shows its reason as given.
    if (f.fate == QsoFate::Refused) return MarkupText(f.reason);
    // dupeOf must be a valid index into facts. The same index is used into the log's QSOs, so
    // facts and QSOs run in parallel.
    if (f.fate == QsoFate::Dupe && f.dupeOf >= 0 && static_cast<size_t>(f.dupeOf) < m_r.facts.size()) {
        const QsoFacts& first = m_r.facts[static_cast<size_t>(f.dupeOf)];
        return Format("dupe of line %d", m_r.log->qsos[static_cast<size_t>(f.dupeOf)].sourceLine) +
               (first.timed ? " (" + StampOf(first.minute) + ")" : Text());
    }
    // Any other case, including a dupe without a usable index, shows the plain fate word.
    return FateText(f.fate);
}

// Each index picks the same position in both log.qsos and m_r.facts. The last column shows Why
// when `reason` is set, otherwise the entity key and continent.
void Page::QsoRows(const std::vector<size_t>& qsos, bool reason) {
    const HostLog& log = *m_r.log;
    m_out += Format("<table class=\"qsos\"><tr><th>Line</th><th>Time (UTC)</th><th>Band</th><th>Mode</th><th>Call</th>"
                    "<th>Sent</th><th>Rcvd</th><th>%s</th></tr>",
                    reason ? "Why" : "Entity");
    for (size_t i : qsos) {
        const HostQso& q = log.qsos[i];
        const QsoFacts& f = m_r.facts[i];
        m_out += Format("<tr><td>%d<td>%s<td>%s<td>%s<td>%s<td>%s %s<td>%s %s<td>%s</tr>",
                        q.sourceLine, f.timed ? StampOf(f.minute).c_str() : "(no time)", MarkupText(q.band).c_str(),
                        MarkupText(q.mode).c_str(), MarkupText(q.call).c_str(), MarkupText(q.rstSent).c_str(),
                        MarkupText(q.nrSent).c_str(), MarkupText(q.rstRcvd).c_str(), MarkupText(q.nrRcvd).c_str(),
                        reason ? Why(f).c_str()
                               : MarkupText(q.country + (q.continent.empty() ? "" : " " + q.continent)).c_str());
    }
    m_out += "</table>";
}

// Refused QSOs are listed first, then dupes, each with the reason or the QSO it repeats.
void Page::Problems() {
    m_out += "<section id=\"problems\"><h2>Refused QSOs and dupes</h2>";
    if (m_r.refusedQsos.empty()) {
        m_out += "<p>No QSO refused.</p>";
    } else {
        m_out += Format("<p>%d QSOs refused (they earn nothing and appear in the bad-QSO file):</p>",
                        static_cast<int>(m_r.refusedQsos.size()));
        QsoRows(m_r.refusedQsos, true);
    }
    if (m_r.dupeQsos.empty()) {
        m_out += "<p>No dupes.</p>";
    } else {
        m_out += Format("<p>%d dupes (the same call on the same band and mode again; they earn nothing):</p>",
                        static_cast<int>(m_r.dupeQsos.size()));
        QsoRows(m_r.dupeQsos, true);
    }
    m_out += "</section>\n";
}

// Head opens html, body and main; the footer here closes them, so the section order must start
// with Head and end with this footer.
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
    m_out += "<footer>Made by vokt-host report with the rules of Stats.dll. The page needs nothing but a browser."
             "</footer>\n</main></body></html>\n";
    return m_out;
}

}  // namespace

// A report without a log is copied and given a shared static empty log, so Page may always
// dereference its log. Otherwise the report is rendered in place without a copy.
Text RenderReportHtml(const ContestReport& report) {
    static const HostLog kEmpty;
    ContestReport copy;
    if (!report.log) {
        copy = report;
        copy.log = &kEmpty;
        return Page(copy).Render();
    }
    return Page(report).Render();
}
