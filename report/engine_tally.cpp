/*
 * Runs a log through the linked engine and sums the outcome of each QSO into per-band figures and
 * totals. RunThroughEngine resets the engine and begins a log with the station's call, period,
 * country and continent. It then calls AddQso once per QSO in log order, storing outcome i at
 * index i, and resets the engine again afterwards. TallyThroughEngine collects and sorts the bands
 * of the non-refused QSOs, then walks the outcomes a second time to fill each band. The totals and
 * the score come from the band sums.
 */
#include "report/engine_tally.h"

#include <unordered_map>

#include "engine/scoring.h"
#include "reports/summary.h"

namespace {

// Hands every QSO of the log to a fresh engine log.
std::vector<QsoOutcome> RunThroughEngine(const HostLog& log) {
    ResetEngineToLoadState();  // no bad-QSO file name: AddQso writes nothing
    // reset holds pointers to these locals, so they must stay alive until BeginLog returns.
    const HostDateTime start = log.contestStart.ToHost(), end = log.contestEnd.ToHost();
    ResetArgs reset;
    reset.ownCall = log.ownCall.c_str();
    reset.contestStart = &start;
    reset.contestEnd = &end;
    reset.ownCountry = log.ownCountry.c_str();
    reset.ownContinent = log.ownContinent.c_str();
    BeginLog(reset);
    // Sized up front so AddQso can write each outcome in place, by index.
    std::vector<QsoOutcome> outcomes(log.qsos.size());
    for (size_t i = 0; i < log.qsos.size(); ++i) {
        const HostQso& q = log.qsos[i];
        // The pointer in a refers to this local, which lives until AddQso returns for this QSO.
        const HostDateTime time = q.time.ToHost();
        QsoArgs a;
        a.ownCall = log.ownCall.c_str();
        a.call = q.call.c_str();
        a.qsoTime = &time;
        a.frequencyHz = q.frequencyHz;
        a.mode = q.mode.c_str();
        a.rstSent = q.rstSent.c_str();
        a.rstRcvd = q.rstRcvd.c_str();
        a.nrSent = q.nrSent.c_str();
        a.nrRcvd = q.nrRcvd.c_str();
        a.areaText = q.areaText.c_str();
        a.country = q.country.c_str();
        a.continent = q.continent.c_str();
        a.band = q.band.c_str();
        AddQso(a, &outcomes[i]);
    }
    ResetEngineToLoadState();
    return outcomes;
}

}  // namespace

ReportTally TallyThroughEngine(const HostLog& log) {
    ReportTally t;
    t.outcomes = RunThroughEngine(log);
    // The bands of the stored QSOs, in the summary's order.
    TextList bands;
    for (size_t i = 0; i < log.qsos.size(); ++i)
        if (t.outcomes[i].fate != QsoOutcome::Fate::Refused && !ListContains(bands, log.qsos[i].band))
            bands.push_back(log.qsos[i].band);
    SortBandsUsed(bands);
    std::unordered_map<Text, size_t> bandIndex;
    for (const Text& band : bands) {
        bandIndex.emplace(band, t.bands.size());
        t.bands.emplace_back();
        t.bands.back().band = band;
    }
    for (size_t i = 0; i < log.qsos.size(); ++i) {
        const QsoOutcome& o = t.outcomes[i];
        if (o.fate == QsoOutcome::Fate::Refused) {
            ++t.refused;
            continue;
        }
        // Every non-refused QSO's band was added to bands above, so at() finds it.
        BandFigures& b = t.bands[bandIndex.at(log.qsos[i].band)];
        if (o.fate == QsoOutcome::Fate::Dupe) ++b.dupes;
        if (o.fate != QsoOutcome::Fate::Counted) continue;
        ++b.qsos;
        b.points += o.points;
        // One QSO can bring both an entity and an area, which gives two BandMults with the same
        // QSO index.
        if (o.newEntity) {
            ++b.entities;
            b.mults.push_back(BandMult{MultKey{false, o.entity}, i});
        }
        if (o.newArea) {
            ++b.areas[static_cast<int>(o.areaField)];
            b.mults.push_back(BandMult{MultKey{true, o.area}, i});
        }
    }
    for (const BandFigures& b : t.bands) {
        t.totalQsos += b.qsos;
        t.totalPoints += b.points;
        t.totalMults += b.Mults();
        t.totalDupes += b.dupes;
    }
    t.score = ContestScore(t.totalPoints, t.totalMults);
    return t;
}
