/*
 * Builds a ContestReport from a log and the engine's tally, using only the engine's figures.
 * BuildReport copies the input and fixes the weekend's Saturday. It then runs its steps in a fixed
 * order, and each step fills more fields of the one report. PlaceInTime must run first, because
 * TallyHours, MultipliersOverTime, Rates and BandFill all read the times, counted and activeBands
 * it fills. Times are kept as whole minutes since DateTime's day zero.
 */
#include "report/contest_report.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

#include "engine/scoring.h"

namespace {

using Fate = QsoOutcome::Fate;

// Rounds to the nearest minute, so a time 40 seconds past 12:00 falls on the 12:01 minute.
long long MinuteOf(const DateTime& t) { return std::llround(t.Days() * 1440.0); }

bool Counted(const ContestReport& r, size_t i) { return r.tally.outcomes[i].fate == Fate::Counted; }

// The band's index in tally.bands (the band as the engine read it), or npos.
size_t BandOf(const ContestReport& r, size_t qso) {
    // The band text must match a tally band name exactly. A counted QSO whose band is not found
    // gives npos, and TallyHours then counts it in outsideWeekend.
    const Text band = r.log->qsos[qso].band.c_str();
    for (size_t b = 0; b < r.tally.bands.size(); ++b)
        if (r.tally.bands[b].band == band) return b;
    return Text::npos;
}

// ---- The steps of BuildReport --------------------------------------------------

// Each QSO's place in time; the counted ones in time order; the refused ones
// and the dupes (and the QSOs stored without a call) listed.
void PlaceInTime(ContestReport& r) {
    const HostLog& log = *r.log;
    const size_t n = log.qsos.size();
    // With no Saturday (-1) this value is never used, because hour and inPeriod are only set when
    // saturday >= 0.
    const long long weekendStart = r.saturday >= 0 ? r.saturday * 1440 : 0;
    r.times.resize(n);
    for (size_t i = 0; i < n; ++i) {
        QsoTime& t = r.times[i];
        const DateTime& time = log.qsos[i].time;
        // A time only counts when it is valid, finite and within 1e7 days of day zero, which keeps
        // Days() * 1440 well inside long long before it is rounded.
        t.timed = time.IsValid() && std::isfinite(time.Days()) && std::fabs(time.Days()) < 1e7;
        if (t.timed) t.minute = MinuteOf(time);
        if (t.timed && r.saturday >= 0) {
            const long long offset = t.minute - weekendStart;
            // Example: Sunday 14:30 is 38 * 60 + 30 = 2310 minutes after Saturday 00:00, so it is
            // hour 38. Negative offsets and offsets of 2880 or more leave hour at -1.
            if (offset >= 0 && offset < kWeekendHours * 60) t.hour = static_cast<int>(offset / 60);
            t.inPeriod = t.hour >= 0 && InPeriod(t.hour);
        }
        const Fate fate = r.tally.outcomes[i].fate;
        // Each QSO goes to exactly one group: refused, dupe (any fate other than Refused or
        // Counted), counted with a time, or the untimed count.
        if (fate == Fate::Refused) r.refusedQsos.push_back(i);
        else if (fate != Fate::Counted) r.dupeQsos.push_back(i);
        else if (t.timed) r.counted.push_back(i);
        else ++r.untimed;
    }
    // A stable sort keeps log order among QSOs of the same minute, so Rates and outsidePeriods see
    // ties in the order they were logged.
    std::stable_sort(r.counted.begin(), r.counted.end(),
                     [&](size_t a, size_t b) { return r.times[a].minute < r.times[b].minute; });
    // activeBands keeps the tally's band order and skips bands without counted QSOs. BandFill's
    // onBand follows the same rule, so worked[k] belongs to activeBands[k].
    for (const BandFigures& b : r.tally.bands)
        if (b.qsos > 0) r.activeBands.push_back(b.band);
}

// QSOs per hour of the weekend and band; the QSOs outside the periods.
void TallyHours(ContestReport& r) {
    // With no Saturday, hourQsos is empty. Every counted QSO then has hour -1 and goes to
    // outsideWeekend.
    r.hourQsos.assign(r.saturday >= 0 ? kWeekendHours : 0, std::vector<int>(r.tally.bands.size(), 0));
    for (size_t i : r.counted) {
        const QsoTime& t = r.times[i];
        const size_t band = BandOf(r, i);
        if (t.hour >= 0 && band != Text::npos) ++r.hourQsos[static_cast<size_t>(t.hour)][band];
        else ++r.outsideWeekend;
        // Only timed QSOs reach this loop, so outsidePeriods is in time order. With no Saturday,
        // inPeriod is always false and every counted QSO lands here.
        if (!t.inPeriod) {
            r.outsidePeriods.push_back(i);
            r.outsidePoints += r.tally.outcomes[i].points;
        }
    }
}

// The multipliers as the engine counted them, placed at the times of the
// QSOs that brought them: per band and all together, in time order.
void MultipliersOverTime(ContestReport& r) {
    // There is one step list per tally band, including bands with no counted QSOs.
    r.multSteps.assign(r.tally.bands.size(), {});
    std::vector<long long> all;
    for (size_t b = 0; b < r.tally.bands.size(); ++b) {
        std::vector<long long> minutes;
        for (const BandMult& m : r.tally.bands[b].mults)
            if (r.times[m.qso].timed) minutes.push_back(r.times[m.qso].minute);
        std::sort(minutes.begin(), minutes.end());
        // Example: multipliers at minutes 600, 540 and 700 become the steps (540,1), (600,2),
        // (700,3).
        for (size_t k = 0; k < minutes.size(); ++k) r.multSteps[b].push_back(MultStep{minutes[k], static_cast<int>(k + 1)});
        all.insert(all.end(), minutes.begin(), minutes.end());
    }
    // The total merges every band's minutes, so a multiplier counted on two bands adds two steps,
    // just as totalMults sums the bands.
    std::sort(all.begin(), all.end());
    for (size_t k = 0; k < all.size(); ++k) r.totalMultSteps.push_back(MultStep{all[k], static_cast<int>(k + 1)});
}

// The best 10 and 60 minutes of counted QSOs.
void Rates(ContestReport& r) {
    // Two pointers: each counted QSO starts a window, and j only moves forward to the first QSO at
    // or after from + length, so the window holds counted[i..j). Example: with QSOs at minutes 0,
    // 3, 9 and 10, the 10-minute window from 0 holds 3 QSOs.
    auto bestWindow = [&](long long length) {
        RateWindow best;
        size_t j = 0;
        for (size_t i = 0; i < r.counted.size(); ++i) {
            const long long from = r.times[r.counted[i]].minute;
            if (j < i) j = i;
            while (j < r.counted.size() && r.times[r.counted[j]].minute < from + length) ++j;
            const int qsos = static_cast<int>(j - i);
            // A strict > keeps the earliest window on a tie. With no counted QSOs the result stays
            // {0, 0}.
            if (qsos > best.qsos) best = RateWindow{qsos, from};
        }
        return best;
    };
    r.best10 = bestWindow(10);
    r.best60 = bestWindow(60);
}

// Operating time and breaks over every QSO with a time.
void Breaks(ContestReport& r) {
    // Every timed QSO is used here, refused and dupes included, unlike Rates, which uses counted
    // QSOs only.
    std::vector<long long> minutes;
    for (const QsoTime& t : r.times)
        if (t.timed) minutes.push_back(t.minute);
    std::sort(minutes.begin(), minutes.end());
    // With no timed QSO, anyTimed stays false and the other fields keep their zeros.
    if (minutes.empty()) return;
    r.anyTimed = true;
    r.firstMinute = minutes.front();
    r.lastMinute = minutes.back();
    r.operatingMinutes = r.lastMinute - r.firstMinute;
    for (size_t i = 1; i < minutes.size(); ++i) {
        // Example: QSOs at minutes 100, 140 and 150 give one break, 100–140, and 50 − 40 = 10
        // operating minutes. A gap of 29 minutes is not a break.
        if (minutes[i] - minutes[i - 1] < kBreakMinutes) continue;
        r.breaks.push_back(Break{minutes[i - 1], minutes[i]});
        r.operatingMinutes -= minutes[i] - minutes[i - 1];
    }
}

// Counted QSOs and their points by the continent the host gave.
void Continents(ContestReport& r) {
    // The map starts the list in continent-text order, so after the stable sort by QSO count, ties
    // stay in that order. An empty continent text forms its own group.
    std::map<Text, ContinentFigures> continents;
    for (size_t i = 0; i < r.log->qsos.size(); ++i) {
        if (!Counted(r, i)) continue;
        const Text& c = r.log->qsos[i].continent;
        ContinentFigures& cf = continents[c];
        cf.continent = c;
        ++cf.qsos;
        cf.points += r.tally.outcomes[i].points;
    }
    for (const auto& c : continents) r.continents.push_back(c.second);
    std::stable_sort(r.continents.begin(), r.continents.end(),
                     [](const ContinentFigures& a, const ContinentFigures& b) { return a.qsos > b.qsos; });
}

// The multipliers counted on some active bands but not on all.
void BandFill(ContestReport& r) {
    // With fewer than two active bands, no multiplier can be missing from a band.
    if (r.activeBands.size() < 2) return;
    std::vector<MultKey> all;
    std::unordered_set<Text> known;
    std::vector<std::unordered_set<Text>> onBand;
    for (const BandFigures& b : r.tally.bands) {
        if (b.qsos == 0) continue;
        onBand.emplace_back();
        for (const BandMult& m : b.mults) {
            if (!m.mult.area && m.mult.label.empty()) continue;  // a call no entity was found for
            onBand.back().insert(m.mult.Key());
            // all keeps the order in which multipliers were first seen. Uniqueness goes by Key, so
            // an entity and an area with the same label stay apart.
            if (known.insert(m.mult.Key()).second) all.push_back(m.mult);
        }
    }
    for (const MultKey& m : all) {
        BandFillGap gap;
        gap.mult = m;
        for (const auto& band : onBand) gap.worked.push_back(band.count(m.Key()) != 0);
        // A multiplier is kept only when at least one band lacks it. By construction it is also
        // worked on at least one band.
        if (std::count(gap.worked.begin(), gap.worked.end(), false) > 0) r.bandFill.push_back(gap);
    }
    auto workedCount = [](const BandFillGap& g) { return std::count(g.worked.begin(), g.worked.end(), true); };
    // Most bands worked come first, then entities before areas (!area is true for an entity), then
    // by label.
    std::stable_sort(r.bandFill.begin(), r.bandFill.end(), [&](const BandFillGap& a, const BandFillGap& b) {
        if (workedCount(a) != workedCount(b)) return workedCount(a) > workedCount(b);
        if (a.mult.area != b.mult.area) return !a.mult.area;
        return a.mult.label < b.mult.label;
    });
}

}  // namespace

// Adding 7 after % keeps negative days in 0..6. Example: day −1 gives ((−1 % 7) + 7) % 7 = 6.
int WeekdayOfDay(long long day) { return static_cast<int>(((day % 7) + 7) % 7); }

// True when hour lies in [start, start + kPeriodHours) of any period.
bool InPeriod(int hour) {
    for (int p = 0; p < kPeriodCount; ++p)
        if (hour >= kPeriodStartHour[p] && hour < kPeriodStartHour[p] + kPeriodHours) return true;
    return false;
}

long long ContestSaturday(const HostLog& log, const DateTime& givenStart) {
    if (givenStart.IsValid()) {
        // The start day is stepped forward to weekday 0, so a start on a Saturday is kept.
        // Example: a start on weekday 5 moves forward two days.
        long long day = static_cast<long long>(std::floor(givenStart.Days()));
        while (WeekdayOfDay(day) != 0) ++day;
        return day;
    }
    std::map<long long, int> votes;
    for (const HostQso& q : log.qsos) {
        if (!q.time.IsValid() || !std::isfinite(q.time.Days())) continue;
        const long long day = static_cast<long long>(std::floor(q.time.Days()));
        const int wd = WeekdayOfDay(day);
        // Weekdays 0..3 vote for the Saturday on or before the QSO's day, and weekdays 4..6 vote
        // for the following one. Example: weekday 4 votes for day + 3.
        ++votes[wd <= 3 ? day - wd : day + (7 - wd)];
    }
    // Stays −1 when no QSO has a usable time.
    long long best = -1;
    int most = 0;
    for (const auto& v : votes)  // ascending: the earlier weekend wins a tie
        if (v.second > most) best = v.first, most = v.second;
    return best;
}

ContestReport BuildReport(const ReportInput& input) {
    // A null input log is replaced with this empty log, so every step can dereference r.log.
    static const HostLog kEmpty;
    ContestReport r;
    r.log = input.log ? input.log : &kEmpty;
    r.logName = input.logName;
    r.station = input.station;
    r.pluginSummary = input.pluginSummary;
    r.tally = input.tally;
    r.tally.outcomes.resize(r.log->qsos.size());  // a QSO the tally lacks counts as refused
    r.saturdayGiven = input.givenStart.IsValid();
    r.saturday = ContestSaturday(*r.log, input.givenStart);
    PlaceInTime(r);
    TallyHours(r);
    MultipliersOverTime(r);
    Rates(r);
    Breaks(r);
    Continents(r);
    BandFill(r);
    return r;
}
