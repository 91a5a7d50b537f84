/*
 * Works out the post-contest report's figures from a log, from which QSOs the plug-in stored, and
 * from the plug-in's plain-text summary. ReadPlainSummary parses that tab-separated summary into
 * SummaryFigures, and CleanUtf8 and MarkupText make log text fit for the page. BuildReport makes
 * several passes over the QSOs. The first decides each QSO's fate and points in log order and
 * collects the bands. Later passes rely on the facts and bandIndex it fills: they count per-band
 * QSOs and multipliers, check the totals against the summary, place counted timed QSOs in the
 * weekend that ContestSaturday finds, and derive multiplier steps, best rates, breaks, continents
 * and band-fill gaps.
 */
#include "host/contest_report.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

// ---- Rules of the contest (as the plug-in applies them) ------------------------

const char* const kContestBands[] = {"80m", "40m", "20m", "15m", "10m"};
// The order JA, K, VE, VK is the index into areas[] of BandFigures and SummaryRow, and into
// AreaFamily's result.
const char* const kAreaPrefixes[4] = {"JA", "K", "VE", "VK"};

bool IsContestBand(const Text& band) {
    for (const char* b : kContestBands)
        if (EqualsNoCase(band, b)) return true;
    return false;
}

// The area family of an entity key (exact), -1 for none.
int AreaFamily(const Text& country) {
    // The comparison is exact, so "ja" or "JA1" give -1.
    for (int f = 0; f < 4; ++f)
        if (country == kAreaPrefixes[f]) return f;
    return -1;
}

// The last digit of the area text, -1 for none.
int AreaDigit(const Text& areaText) {
    int digit = -1;
    // Every digit overwrites the one before, so "12" gives 2.
    for (char c : areaText)
        if (c >= '0' && c <= '9') digit = c - '0';
    return digit;
}

// The summary's band order: descending by the name filled on the left with "0".
Text BandSortKey(const Text& band) { return band.size() >= 20 ? band : Text(20 - band.size(), '0') + band; }

// Days() is a fractional day count, so times 1440 and rounded gives whole minutes; 0.5 days
// becomes minute 720.
long long MinuteOf(const DateTime& t) { return std::llround(t.Days() * 1440.0); }

bool InPeriod(int hour) {
    // With the periods starting at 0, 16 and 32 and lasting 8 hours, hour 7 is inside, 8 is
    // outside and 16 is inside.
    for (int p = 0; p < kPeriodCount; ++p)
        if (hour >= kPeriodStartHour[p] && hour < kPeriodStartHour[p] + kPeriodHours) return true;
    return false;
}

// ---- Reading the plain summary --------------------------------------------------

TextList SplitLines(const Text& text) {
    TextList lines;
    size_t pos = 0;
    // The loop runs while pos <= size, so a text ending in '\n' yields a final empty line, and an
    // empty text yields one empty line. Callers skip empty lines.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == Text::npos) end = text.size();
        Text line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

TextList SplitTabs(const Text& line) {
    TextList fields;
    size_t pos = 0;
    while (true) {
        const size_t tab = line.find('\t', pos);
        // Empty fields are kept, so "a\t\tb" gives three fields; each field is trimmed.
        fields.push_back(Trim(line.substr(pos, tab == Text::npos ? Text::npos : tab - pos)));
        if (tab == Text::npos) break;
        pos = tab + 1;
    }
    return fields;
}

bool IsNumber(const Text& t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// "band qsos points dxcc K JA VE VK" (the summary's column order).
bool ReadRow(const TextList& f, SummaryRow& row) {
    // A row has exactly eight columns, and every column but the band is digits only.
    if (f.size() != 8) return false;
    for (size_t i = 1; i < 8; ++i)
        if (!IsNumber(f[i])) return false;
    row.band = f[0];
    row.qsos = std::atoi(f[1].c_str());
    row.points = std::atoi(f[2].c_str());
    row.entities = std::atoi(f[3].c_str());
    // The summary lists K before JA. Its columns 4 to 7 therefore fill areas[1], [0], [2] and [3],
    // matching the JA, K, VE, VK order.
    row.areas[1] = std::atoi(f[4].c_str());
    row.areas[0] = std::atoi(f[5].c_str());
    row.areas[2] = std::atoi(f[6].c_str());
    row.areas[3] = std::atoi(f[7].c_str());
    return true;
}

// ---- Text ------------------------------------------------------------------------

const char* const kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

bool ReadPlainSummary(const Text& text, SummaryFigures& out) {
    // out is reset first, so a failed read never leaves figures from an earlier call.
    out = SummaryFigures();
    const TextList lines = SplitLines(text);
    // Parsing has three phases. Lines before the "Band\t" header give the title and contestant.
    // Rows follow until the "Total" row. After it come the dupe, bad-QSO and score lines.
    bool header = false, total = false, score = false;
    for (const Text& raw : lines) {
        const Text line = Trim(raw);
        if (line.empty()) continue;
        if (!header) {
            if (line.compare(0, 22, "SARTG-WW-RTTY Contest ") == 0) out.title = line;
            else if (line.compare(0, 11, "Contestant:") == 0) out.contestant = Trim(line.substr(11));
            else if (line.compare(0, 5, "Band\t") == 0) header = true;
            continue;
        }
        const TextList f = SplitTabs(line);
        if (!total) {
            SummaryRow row;
            // Any row before Total that does not parse fails the whole read.
            if (!ReadRow(f, row)) return false;
            if (row.band == "Total") {
                out.total = row;
                total = true;
            } else {
                out.bands.push_back(row);
            }
            continue;
        }
        if (f.size() == 2 && f[0] == "Dupe" && IsNumber(f[1])) out.dupes = std::atoi(f[1].c_str());
        else if (f.size() == 2 && f[0] == "Bad QSO" && IsNumber(f[1])) out.bad = std::atoi(f[1].c_str());
        else if (line.compare(0, 6, "Score:") == 0) {
            // The score is the number after the last '=': "Score: 300 x 40 = 12000" gives 12000.
            const size_t eq = line.rfind('=');
            if (eq == Text::npos || !IsNumber(Trim(line.substr(eq + 1)))) return false;
            out.score = std::atoll(Trim(line.substr(eq + 1)).c_str());
            score = true;
        }
    }
    // A text with no header, no Total row or no score line is not taken as a summary.
    return header && total && score;
}

Text CleanUtf8(const Text& text) {
    Text out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            // ASCII controls other than tab, LF and CR, and DEL, become U+FFFD.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') out += kReplacement;
            else if (c == 0x7F) out += kReplacement;
            else out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Length and lowest code point of the sequence this byte begins.
        size_t length = 0;
        unsigned cp = 0, least = 0;
        // Lead bytes outside these ranges (0x80-0xC1 and 0xF5-0xFF) leave length 0, so they are
        // replaced on their own.
        if (c >= 0xC2 && c <= 0xDF) length = 2, cp = c & 0x1Fu, least = 0x80;
        else if (c >= 0xE0 && c <= 0xEF) length = 3, cp = c & 0x0Fu, least = 0x800;
        else if (c >= 0xF0 && c <= 0xF4) length = 4, cp = c & 0x07u, least = 0x10000;
        bool ok = length != 0 && i + length <= n;
        for (size_t k = 1; ok && k < length; ++k) {
            const unsigned char t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (t & 0x3Fu);
        }
        // Overlong forms, values above U+10FFFF and surrogates are rejected. "\xE0\x80\x80"
        // decodes to 0, below 0x800, so it gives three replacement characters, one per byte.
        if (ok && (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        // C1 controls U+0080 to U+009F, U+FFFE and U+FFFF are well formed but are replaced as a
        // whole sequence.
        if (ok && (cp == 0xFFFE || cp == 0xFFFF || (cp >= 0x80 && cp <= 0x9F))) {
            out += kReplacement;  // well formed, but not a character XML takes: one for the whole sequence
            i += length;
            continue;
        }
        if (!ok) {
            out += kReplacement;  // one byte at a time: the next may begin a good sequence
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

Text MarkupText(const Text& text) { return HtmlEscaped(CleanUtf8(text)); }

// The double modulo keeps negative days in 0..6: day -1 gives 6, and day -7 gives 0.
int WeekdayOfDay(long long day) { return static_cast<int>(((day % 7) + 7) % 7); }

long long ContestSaturday(const HostLog& log, const DateTime& givenStart) {
    if (givenStart.IsValid()) {
        // A given start moves forward to the next weekday 0, so a start on a Saturday is kept as
        // is.
        long long day = static_cast<long long>(std::floor(givenStart.Days()));
        while (WeekdayOfDay(day) != 0) ++day;
        return day;
    }
    std::map<long long, int> votes;
    for (const HostQso& q : log.qsos) {
        if (!q.time.IsValid() || !std::isfinite(q.time.Days())) continue;
        const long long day = static_cast<long long>(std::floor(q.time.Days()));
        const int wd = WeekdayOfDay(day);
        // Weekdays 0 to 3 (Saturday to Tuesday) vote for the Saturday on or before the day.
        // Weekdays 4 to 6 vote for the next one: a day with wd 4 votes for day + 3.
        ++votes[wd <= 3 ? day - wd : day + (7 - wd)];
    }
    // With no timed QSO, the map is empty and -1 is returned.
    long long best = -1;
    int most = 0;
    for (const auto& v : votes)  // ascending: the earlier weekend wins a tie
        if (v.second > most) best = v.first, most = v.second;
    return best;
}

ContestReport BuildReport(const ReportInput& input) {
    ContestReport r;
    // A missing log is replaced by a static empty one, so r.log is never null and every loop below
    // runs zero times.
    static const HostLog kEmpty;
    const HostLog& log = input.log ? *input.log : kEmpty;
    r.log = &log;
    r.logName = input.logName;
    r.station = input.station;
    r.haveSummary = input.haveSummary;
    r.summary = input.summary;
    r.saturdayGiven = input.givenStart.IsValid();
    r.saturday = ContestSaturday(log, input.givenStart);

    const size_t n = log.qsos.size();
    r.facts.resize(n);

    // Fates, points and the bands, in log order as the plug-in sees them.
    std::unordered_map<Text, size_t> storedKeys;  // call, band and mode -> the first stored QSO
    std::unordered_map<Text, size_t> bandIndex;
    TextList bandNames;
    for (size_t i = 0; i < n; ++i) {
        const HostQso& q = log.qsos[i];
        QsoFacts& f = r.facts[i];
        // Only finite day counts below 1e7 in size are timed, which keeps the conversion to
        // minutes within range.
        f.timed = q.time.IsValid() && std::isfinite(q.time.Days()) && std::fabs(q.time.Days()) < 1e7;
        if (f.timed) f.minute = MinuteOf(q.time);
        // A stored vector shorter than the log leaves the remaining QSOs refused.
        const bool stored = i < input.stored.size() && input.stored[i];
        if (!stored) {
            f.fate = QsoFate::Refused;
            // The plug-in only says whether it stored a QSO, so the reason is the first contest
            // rule the QSO fails; "refused" means none of them does.
            if (!IsContestBand(q.band)) f.reason = q.band.empty() ? "no band" : "band not in the contest";
            else if (!EqualsNoCase(q.mode, "RTTY")) f.reason = "mode not RTTY";
            else if (q.nrRcvd.empty()) f.reason = "no received serial number";
            else if (q.nrSent.empty()) f.reason = "no sent serial number";
            else f.reason = "refused";
            ++r.refused;
            r.refusedQsos.push_back(i);
            continue;
        }
        // Bands come from every stored QSO, dupes and no-call QSOs included.
        if (!ListContains(bandNames, q.band)) bandNames.push_back(q.band);
        Text key = q.call;
        // The '\0' separators keep different call and band splits apart: "AB" on "C" cannot match
        // "A" on "BC". The key is case sensitive.
        key += '\0';
        key += q.band;
        key += '\0';
        key += q.mode;
        // The key is registered before the no-call check, so the first empty-call QSO for a band
        // and mode claims the key too.
        const auto first = storedKeys.emplace(key, i);
        const bool dupe = !first.second;
        if (q.call.empty()) {
            f.fate = QsoFate::NoCall;
            // No-call QSOs are listed with the dupes, but they are not counted as dupes on their
            // band.
            r.dupeQsos.push_back(i);
            continue;
        }
        if (dupe) {
            f.fate = QsoFate::Dupe;
            f.dupeOf = static_cast<long>(first.first->second);
            r.dupeQsos.push_back(i);
            continue;
        }
        f.fate = QsoFate::Counted;
        // Points are 5 in the own country, 10 on the own continent and 15 otherwise.
        f.points = q.country == log.ownCountry ? 5 : q.continent == log.ownContinent ? 10 : 15;
    }
    // Sorting descending on zero-padded names gives 80m, 40m, 20m, 15m, 10m; a longer name such as
    // "160m" sorts before all of them.
    std::stable_sort(bandNames.begin(), bandNames.end(),
                     [](const Text& a, const Text& b) { return BandSortKey(a) > BandSortKey(b); });
    for (const Text& b : bandNames) {
        bandIndex.emplace(b, r.bands.size());
        BandFigures figures;
        figures.band = b;
        r.bands.push_back(figures);
    }

    // Per band: QSOs, points, multipliers (log order, as the summary counts them).
    std::vector<std::unordered_set<Text>> seen(r.bands.size());
    // The entity key is always added, even when empty. An area is added only for a JA, K, VE or VK
    // entity with a digit in areaText: country "K" with areaText "6" gives "K6".
    auto multsOf = [&](const HostQso& q, std::vector<MultKey>& out) {
        out.clear();
        out.push_back(MultKey{false, q.country});
        const int family = AreaFamily(q.country);
        const int digit = family >= 0 ? AreaDigit(q.areaText) : -1;
        if (digit >= 0) out.push_back(MultKey{true, kAreaPrefixes[family] + Format("%i", digit)});
    };
    std::vector<MultKey> mults;
    for (size_t i = 0; i < n; ++i) {
        const QsoFacts& f = r.facts[i];
        if (f.fate == QsoFate::Refused || f.fate == QsoFate::NoCall) continue;
        const HostQso& q = log.qsos[i];
        const size_t b = bandIndex.at(q.band);
        BandFigures& bf = r.bands[b];
        if (f.fate == QsoFate::Dupe) {
            ++bf.dupes;
            continue;
        }
        ++bf.qsos;
        bf.points += f.points;
        multsOf(q, mults);
        for (const MultKey& m : mults) {
            // The "A"/"E" prefix keeps an area label apart from an entity label with the same
            // text.
            if (!seen[b].insert((m.area ? "A" : "E") + m.label).second) continue;
            bf.mults.push_back(m);
            // AreaFamily is at least 0 here, because multsOf only adds area keys for a family
            // found.
            if (m.area) ++bf.areas[AreaFamily(q.country)];
            else ++bf.entities;
        }
    }
    for (const BandFigures& bf : r.bands) {
        r.totalQsos += bf.qsos;
        r.totalPoints += bf.points;
        // Multipliers are summed per band, so an entity worked on three bands counts three times.
        r.totalMults += bf.Mults();
        r.totalDupes += bf.dupes;
        if (bf.qsos > 0) r.activeBands.push_back(bf.band);
    }
    // Score is points times multipliers: 300 points and 40 multipliers give 12000.
    r.score = static_cast<long long>(r.totalPoints) * r.totalMults;

    // The plug-in's summary against these figures.
    if (r.haveSummary) {
        const SummaryFigures& s = r.summary;
        auto compare = [&](const Text& what, long long ours, long long plugin) {
            if (ours != plugin)
                r.mismatches.push_back(Format("%s: the plug-in gives %lld, this report %lld", what.c_str(), plugin, ours));
        };
        for (const BandFigures& bf : r.bands) {
            const SummaryRow* row = nullptr;
            // If the summary repeats a band, the last matching row is used.
            for (const SummaryRow& sr : s.bands)
                if (sr.band == bf.band) row = &sr;
            if (!row) {
                r.mismatches.push_back("band " + bf.band + ": not in the plug-in's summary");
                continue;
            }
            compare(bf.band + " QSOs", bf.qsos, row->qsos);
            compare(bf.band + " points", bf.points, row->points);
            compare(bf.band + " DXCC", bf.entities, row->entities);
            for (int a = 0; a < 4; ++a) compare(bf.band + " " + kAreaPrefixes[a] + " areas", bf.areas[a], row->areas[a]);
        }
        for (const SummaryRow& sr : s.bands)
            if (!bandIndex.count(sr.band)) r.mismatches.push_back("band " + sr.band + ": only in the plug-in's summary");
        compare("total QSOs", r.totalQsos, s.total.qsos);
        compare("total points", r.totalPoints, s.total.points);
        compare("dupes", r.totalDupes, s.dupes);
        // Refused QSOs are compared with the plug-in's "Bad QSO" count.
        compare("refused QSOs", r.refused, s.bad);
        compare("score", r.score, s.score);
    }

    // Time: hours of the weekend, the periods, multipliers over time.
    const long long weekendStart = r.saturday >= 0 ? r.saturday * 1440 : 0;
    // Without a Saturday there are no hour rows; every counted, timed QSO then lands in
    // outsideWeekend.
    r.hourQsos.assign(r.saturday >= 0 ? kWeekendHours : 0, std::vector<int>(r.bands.size(), 0));
    std::vector<size_t> counted;  // counted, timed QSOs in time order
    for (size_t i = 0; i < n; ++i) {
        QsoFacts& f = r.facts[i];
        if (f.timed && r.saturday >= 0) {
            const long long offset = f.minute - weekendStart;
            // hour stays -1 outside the 48 hours, which also leaves inPeriod false.
            if (offset >= 0 && offset < kWeekendHours * 60) f.hour = static_cast<int>(offset / 60);
            f.inPeriod = f.hour >= 0 && InPeriod(f.hour);
        }
        if (f.fate != QsoFate::Counted) continue;
        if (!f.timed) {
            ++r.untimed;
            continue;
        }
        counted.push_back(i);
    }
    // The stable sort keeps log order among QSOs in the same minute.
    std::stable_sort(counted.begin(), counted.end(),
                     [&](size_t a, size_t b) { return r.facts[a].minute < r.facts[b].minute; });
    std::vector<std::unordered_set<Text>> seenInTime(r.bands.size());
    std::vector<int> bandMults(r.bands.size(), 0);
    r.multSteps.assign(r.bands.size(), {});
    int allMults = 0;
    // Each multiplier new on its band is one step on that band and one on the total, so one entity
    // first worked on two bands raises the total twice.
    for (size_t i : counted) {
        const QsoFacts& f = r.facts[i];
        const HostQso& q = log.qsos[i];
        const size_t b = bandIndex.at(q.band);
        if (f.hour >= 0) ++r.hourQsos[static_cast<size_t>(f.hour)][b];
        else ++r.outsideWeekend;
        if (!f.inPeriod) {
            r.outsidePeriods.push_back(i);
            r.outsidePoints += f.points;
        }
        multsOf(q, mults);
        for (const MultKey& m : mults) {
            if (!seenInTime[b].insert((m.area ? "A" : "E") + m.label).second) continue;
            r.multSteps[b].push_back(MultStep{f.minute, ++bandMults[b]});
            r.totalMultSteps.push_back(MultStep{f.minute, ++allMults});
        }
    }

    // Rates over the counted QSOs.
    auto bestWindow = [&](long long length) {
        RateWindow best;
        size_t j = 0;
        // j only moves forward, so the scan is linear. Each window is [from, from + length): with
        // length 10 and QSOs at minutes 0, 5, 9 and 10, the window from 0 holds 3.
        for (size_t i = 0; i < counted.size(); ++i) {
            const long long from = r.facts[counted[i]].minute;
            if (j < i) j = i;
            while (j < counted.size() && r.facts[counted[j]].minute < from + length) ++j;
            const int qsos = static_cast<int>(j - i);
            if (qsos > best.qsos) best = RateWindow{qsos, from};
        }
        return best;
    };
    r.best10 = bestWindow(10);
    r.best60 = bestWindow(60);

    // Operating time and breaks over every QSO with a time.
    std::vector<long long> minutes;
    // Operating time uses every timed QSO, refused and dupes included, not only counted ones.
    for (const QsoFacts& f : r.facts)
        if (f.timed) minutes.push_back(f.minute);
    std::sort(minutes.begin(), minutes.end());
    if (!minutes.empty()) {
        r.anyTimed = true;
        r.firstMinute = minutes.front();
        r.lastMinute = minutes.back();
        r.operatingMinutes = r.lastMinute - r.firstMinute;
        for (size_t i = 1; i < minutes.size(); ++i) {
            // A gap of kBreakMinutes or more is a break and is taken out of operating time. First
            // minute 0, last 120 and one 40-minute gap give 80.
            if (minutes[i] - minutes[i - 1] < kBreakMinutes) continue;
            r.breaks.push_back(Break{minutes[i - 1], minutes[i]});
            r.operatingMinutes -= minutes[i] - minutes[i - 1];
        }
    }

    // Continents.
    std::map<Text, ContinentFigures> continents;
    for (size_t i = 0; i < n; ++i) {
        if (r.facts[i].fate != QsoFate::Counted) continue;
        const Text& c = log.qsos[i].continent;
        // QSOs with an empty continent form a group of their own.
        ContinentFigures& cf = continents[c];
        cf.continent = c;
        ++cf.qsos;
        cf.points += r.facts[i].points;
    }
    for (const auto& c : continents) r.continents.push_back(c.second);
    // The map gives alphabetical order, and the stable sort keeps it among continents with equal
    // QSO counts.
    std::stable_sort(r.continents.begin(), r.continents.end(),
                     [](const ContinentFigures& a, const ContinentFigures& b) { return a.qsos > b.qsos; });

    // Band-fill: multipliers worked on some active bands but not on all.
    if (r.activeBands.size() >= 2) {
        std::vector<MultKey> all;
        std::unordered_set<Text> known;
        std::vector<std::unordered_set<Text>> onBand(r.activeBands.size());
        for (size_t a = 0; a < r.activeBands.size(); ++a) {
            for (const MultKey& m : r.bands[bandIndex.at(r.activeBands[a])].mults) {
                if (!m.area && m.label.empty()) continue;  // a call no entity was found for
                const Text key = (m.area ? "A" : "E") + m.label;
                onBand[a].insert(key);
                // all keeps first-seen order over the active bands, before the sort below.
                if (known.insert(key).second) all.push_back(m);
            }
        }
        for (const MultKey& m : all) {
            const Text key = (m.area ? "A" : "E") + m.label;
            BandFillGap gap;
            gap.mult = m;
            bool missing = false;
            for (size_t a = 0; a < r.activeBands.size(); ++a) {
                gap.worked.push_back(onBand[a].count(key) != 0);
                missing = missing || !gap.worked.back();
            }
            if (missing) r.bandFill.push_back(gap);
        }
        auto workedCount = [](const BandFillGap& g) { return std::count(g.worked.begin(), g.worked.end(), true); };
        // Gaps are ordered by the number of bands worked (most first), then entities before areas,
        // then by label.
        std::stable_sort(r.bandFill.begin(), r.bandFill.end(), [&](const BandFillGap& a, const BandFillGap& b) {
            if (workedCount(a) != workedCount(b)) return workedCount(a) > workedCount(b);
            if (a.mult.area != b.mult.area) return !a.mult.area;
            return a.mult.label < b.mult.label;
        });
    }
    return r;
}
