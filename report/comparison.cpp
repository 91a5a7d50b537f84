/*
 * Builds a Comparison from two ContestReports: each band's multipliers that only one log has, each
 * log's running score, and the QSOs each log made with the other's call, sorted by time. The
 * Comparison stores pointers to both reports, so both must outlive it. ScoreOverTime and QsosWith
 * index tally.outcomes and times by the log's QSO index, so those arrays run parallel to the log's
 * qsos.
 */
#include "report/comparison.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "engine/scoring.h"
#include "reports/summary.h"

namespace {

using Fate = QsoOutcome::Fate;

// The score after each counted QSO with a time, in time order.
std::vector<ScorePoint> ScoreOverTime(const ContestReport& r) {
    std::vector<ScorePoint> points;
    // A negative saturday marks a log with no timed QSO; that log then gets an empty score line.
    if (r.saturday < 0) return points;
    long long qsoPoints = 0, mults = 0;
    for (size_t i : r.counted) {
        const QsoOutcome& o = r.tally.outcomes[i];
        qsoPoints += o.points;
        // A QSO adds at most two multipliers, one for a new entity and one for a new area. A
        // 3-point QSO that opens both raises qsoPoints by 3 and mults by 2, and ContestScore
        // receives the running totals.
        mults += (o.newEntity ? 1 : 0) + (o.newArea ? 1 : 0);
        // minute is counted from the same origin as saturday days of 1440 minutes: with saturday
        // 100, minute 144,030 gives offset 30, that is Saturday 00:30.
        points.push_back(ScorePoint{r.times[i].minute - r.saturday * 1440, ContestScore(qsoPoints, mults)});
    }
    return points;
}

// Every band of either log, each band's multipliers that only one log counted.
std::vector<BandDifference> MultiplierDifferences(const ContestReport* logs[2]) {
    TextList bands;
    for (int k = 0; k < 2; ++k)
        for (const BandFigures& b : logs[k]->tally.bands)
            if (!ListContains(bands, b.band)) bands.push_back(b.band);
    SortBandsUsed(bands);
    std::vector<BandDifference> out;
    for (const Text& band : bands) {
        BandDifference d;
        d.band = band;
        const BandFigures* figures[2] = {logs[0]->tally.BandNamed(band), logs[1]->tally.BandNamed(band)};
        for (int k = 0; k < 2; ++k) {
            if (!figures[k]) continue;
            // others holds the other log's multiplier keys on this band. When the other log has no
            // figures for the band, every multiplier of log k there lands in d.only[k].
            std::unordered_set<Text> others;
            if (figures[1 - k])
                for (const BandMult& m : figures[1 - k]->mults) others.insert(m.mult.Key());
            for (const BandMult& m : figures[k]->mults)
                if (!others.count(m.mult.Key())) d.only[k].push_back(m);
        }
        out.push_back(d);
    }
    return out;
}

// The counted QSOs of `from` with `to`'s call, each matched or not in `to`'s log.
void QsosWith(const ContestReport* logs[2], int from, std::vector<BetweenQso>& out) {
    const ContestReport& a = *logs[from];
    const ContestReport& b = *logs[1 - from];
    const Text& otherCall = b.log->ownCall;
    const Text& ownCall = a.log->ownCall;
    // When the other log has no own call, none of this log's QSOs can be with it.
    if (otherCall.empty()) return;
    for (size_t i = 0; i < a.log->qsos.size(); ++i) {
        const HostQso& q = a.log->qsos[i];
        if (a.tally.outcomes[i].fate != Fate::Counted || q.call != otherCall) continue;
        BetweenQso between;
        between.log = from;
        between.qso = i;
        // The search stops at the first hit, and an untimed QSO of this log never matches. For
        // example, this log at minute 600 and the other at 612 on the same band with this call
        // differ by 12, which is within 15, so the QSO is matched.
        for (size_t j = 0; j < b.log->qsos.size() && a.times[i].timed && !between.matched; ++j) {
            const HostQso& p = b.log->qsos[j];
            between.matched = p.call == ownCall && p.band == q.band && b.times[j].timed &&
                              std::llabs(b.times[j].minute - a.times[i].minute) <= kMatchMinutes;
        }
        out.push_back(between);
    }
}

}  // namespace

Comparison CompareLogs(const ContestReport& mine, const ContestReport& other) {
    Comparison c;
    c.logs[0] = &mine;
    c.logs[1] = &other;
    c.bands = MultiplierDifferences(c.logs);
    for (int k = 0; k < 2; ++k) {
        c.scoreOverTime[k] = ScoreOverTime(*c.logs[k]);
        QsosWith(c.logs, k, c.between);
    }
    auto minute = [&](const BetweenQso& q) {
        const QsoTime& t = c.logs[q.log]->times[q.qso];
        // An untimed QSO gets 2^62 and sorts after every timed one. Because QsosWith appended log
        // 0 before log 1, stable_sort keeps log 0's entry first on equal minutes.
        return t.timed ? t.minute : (1LL << 62);
    };
    std::stable_sort(c.between.begin(), c.between.end(),
                     [&](const BetweenQso& x, const BetweenQso& y) { return minute(x) < minute(y); });
    return c;
}
