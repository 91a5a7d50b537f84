// The statistics summary: one pass over the log gives every band's row, the
// score, the rates and the per-slot multiplier tables.
#include <bitset>
#include <unordered_map>
#include <unordered_set>

#include "engine/bad_qso_file.h"
#include "engine/contest_state.h"
#include "engine/scoring.h"
#include "reports/cabrillo_log.h"
#include "reports/summary.h"

namespace {

// Closes every HTML summary, but a text summary only when it shows the rates.
const char* const kCredit = "Scored by Stats.dll, SARTG-WW-RTTY";

const char* const kHtmlHead =
    "<html><head><style>table{ width:100%; }table, th, td{ border: 1px solid black; border-collapse: "
    "collapse; }th, td{ padding: 1px; text-align: middle; }th,td{ background-color: #fffac6; color: "
    "black}</style></head><body>";
const char* const kHtmlTitle = "<center><b>%s</b></center><center>Contestant:  <b>%s</center></b><table>";
const char* const kHtmlHeader =
    "<tr><th> %s</th><th> %s</th><th> %s</th><th> %s</th><th> %s</th><th> %s</th><th> %s</th><th> "
    "%s</th></tr>";
const char* const kHtmlRow =
    "<tr><th> <center>%s</center></th><td><center>%i</center></td><td><center>%i</center></td><td><center>%i</"
    "center></td><td><center>%i</center></td><td><center>%i</center></td><td><center>%i</center></"
    "td><td><center>%i</center></td></tr>";
const char* const kHtmlCount = "<tr><th> <center>%s</center></th><td><center>%i</center></td><td colspan=8> </td></tr>";
const char* const kHtmlScore =
    "<tr><th>%s</th><td colspan=9><center>%i * (%i + %i + %i + %i + %i ) = %lld</center></td></tr>";
const char* const kHtmlLast = "<tr><th>%s</small></th><td colspan=9><center>%5i</center></td></tr>";
const char* const kHtmlRateHead = "<th colspan=10><center>%s</center></th></tr>";
const char* const kHtmlRate = "<tr><th> %s </th><td colspan=9><center>%5i /%i</center></td></tr>";
const char* const kHtmlFoot = "</table><h6 align=right>";
const char* const kHtmlEnd = "</h6></body></html>";

// Fill a band name on the left with "0" up to 20 characters.
Text SortKey(const Text& band) {
    // Left padding makes a longer name compare greater. "160m" gets sixteen zeros and "20m"
    // seventeen, so at the seventeenth character '1' beats '0'. A name of 20 characters or more is
    // compared as it stands.
    return band.size() >= 20 ? band : Text(20 - band.size(), '0') + band;
}

// The slot tables of the four area families, in AreaField order.
SlotTable* const kAreaTables[4] = {&g_slotAreasJA, &g_slotAreasK, &g_slotAreasVE, &g_slotAreasVK};

}  // namespace

// Sorts in place, greatest key first: 20m, 160m, 80m end as 160m, 80m, 20m. Equal keys are never
// swapped.
void SortBandsUsed(TextList& bands) {
    for (size_t i = 0; i + 1 < bands.size(); ++i)
        for (size_t j = i + 1; j < bands.size(); ++j)
            if (SortKey(bands[i]) < SortKey(bands[j])) std::swap(bands[i], bands[j]);
}

int SummarySlotOf(const Text& band) { return BandSlotOf(band); }

// The full walk counts each listed band from every record, for a log whose per-band counts cannot
// stand in (see TallyFromCounts).
LogTally TallyLog(const ContestLog& log, const TextList& bands, const Text& ownCountry, const Text& ownContinent,
                  bool rates) {
    LogTally tally;
    tally.bands.resize(bands.size());
    std::unordered_map<Text, size_t> bandIndex;
    for (size_t b = 0; b < bands.size(); ++b) {
        bandIndex.emplace(bands[b], b);
        tally.bands[b].band = bands[b];
        tally.bands[b].slot = SummarySlotOf(bands[b]);
    }
    const size_t n = log.size();
    // Rate ages are measured back from the last record's time, whether or not that record counts.
    const double reference = n ? log[n - 1].m_time.Days() : 0.0;
    const Text lastBand = n ? log[n - 1].m_band.str() : Text();
    std::vector<std::unordered_set<Text>> seenEntities(bands.size());
    std::vector<std::array<std::bitset<10>, 4>> seenAreas(bands.size());

    for (const CInfo& e : log) {
        if (e.m_call.empty()) continue;  // a record without a call is not tallied at all
        auto found = bandIndex.find(e.m_band);
        if (found == bandIndex.end()) continue;
        BandTally& t = tally.bands[found->second];
        // m_dupe is added before the not-counted check, so a record that scores nothing still adds
        // to its band's dupes.
        t.dupes += e.m_dupe;
        if (e.m_notCounted != 0) continue;
        ++t.qsos;
        const PointsClass pointsClass = PointsClassOf(e, ownCountry, ownContinent);
        ++t.byClass[static_cast<int>(pointsClass)];
        const int points = kPointsOf[static_cast<int>(pointsClass)];
        // Every counted QSO on the last record's band overwrites this, so it ends as the points of
        // the last such QSO in log order.
        if (e.m_band == lastBand) tally.lastPoints = points;
        if (rates) {
            const double age = RateAgeMinutes(reference, e.m_time.Days());
            // An age under 60 minutes counts for the hour rate and one under 10 for the ten-minute
            // rate, so a QSO 5 minutes old counts in both.
            if (age < 60) {
                ++tally.hourQsos;
                tally.hourPoints += points;
            }
            if (age < 10) {
                ++tally.tenQsos;
                tally.tenPoints += points;
            }
        }
        // insert reports whether the country is new on this band, so each country counts once per
        // band and joins mults in order of first appearance.
        if (seenEntities[found->second].insert(e.m_country).second) {
            ++t.entities;
            t.mults.push_back(e.m_country);
        }
        // Call area: the first field that is set (SetCallArea keeps it to 0..9).
        const int fields[4] = {e.m_areaJA, e.m_areaK, e.m_areaVE, e.m_areaVK};
        for (int f = 0; f < 4; ++f) {
            // A value outside 0..9 means the field is not set, and the loop moves on to the next
            // family.
            if (fields[f] < 0 || fields[f] > 9) continue;
            std::bitset<10>& seen = seenAreas[found->second][static_cast<size_t>(f)];
            if (!seen.test(static_cast<size_t>(fields[f]))) {
                seen.set(static_cast<size_t>(fields[f]));
                ++t.areas[f];
                const Text label = AreaKey(static_cast<AreaField>(f), fields[f]);
                t.mults.push_back(label);
                t.areaLabels[f].push_back(label);
            }
            // Only the first set field is looked at, new or not: with JA unset and K at 3, the
            // record can add K area 3 and nothing else.
            break;
        }
    }
    AddUpTotals(tally);
    return tally;
}

// The quick path takes each listed band's counts from the log's own per-band scores instead of
// walking the records. It returns false, with the tally partly filled, whenever those counts
// cannot give what the walk would.
bool TallyFromCounts(const ContestLog& log, const TextList& bands, bool rates, LogTally& tally) {
    tally = LogTally();
    tally.bands.resize(bands.size());
    int scoring = 0;
    for (size_t b = 0; b < bands.size(); ++b) {
        // A band listed twice would count its QSOs twice here, where the walk counts them once.
        for (size_t earlier = 0; earlier < b; ++earlier)
            if (bands[earlier] == bands[b]) return false;  // the walk counts a band once
        BandTally& t = tally.bands[b];
        t.band = bands[b];
        t.slot = SummarySlotOf(bands[b]);
        const ContestLog::BandScore* score = log.ScoreOf(bands[b]);
        if (!score) continue;
        t.qsos = score->qsos;
        t.dupes = score->dupes;
        for (int c = 0; c < 3; ++c) t.byClass[c] = score->byClass[c];
        t.entities = score->entities;
        for (int f = 0; f < 4; ++f) t.areas[f] = score->areas[f];
        scoring += score->qsos;
    }
    // Scoring QSOs on a band not named stay out of the rates and "Last QSO":
    // the walk tells those apart.
    if (scoring != log.ScoringQsos()) return false;
    const size_t n = log.size();
    if (n) {
        const Text lastBand = log[n - 1].m_band.str();
        if (ListContains(bands, lastBand)) {
            const int lastClass = log.LastScoringClass(lastBand);
            // A negative class means there is no scoring QSO on that band, and lastPoints stays 0.
            if (lastClass >= 0) tally.lastPoints = kPointsOf[lastClass];
        }
    }
    if (rates && n) {
        const ContestLog::RateCounts counts = log.Rates(log[n - 1].m_time.Days());
        // Rates come per points class: two hour QSOs of a class worth 3 points add 2 to hourQsos
        // and 6 to hourPoints.
        for (int c = 0; c < 3; ++c) {
            tally.hourQsos += counts.hour[c];
            tally.hourPoints += kPointsOf[c] * counts.hour[c];
            tally.tenQsos += counts.ten[c];
            tally.tenPoints += kPointsOf[c] * counts.ten[c];
        }
    }
    AddUpTotals(tally);
    return true;
}

// Adds onto the totals already in the tally; both callers start from a fresh LogTally.
void AddUpTotals(LogTally& tally) {
    for (const BandTally& t : tally.bands) {
        tally.totalQsos += t.qsos;
        tally.totalPoints += t.Points();
        tally.totalDupes += t.dupes;
        tally.totalEntities += t.entities;
        for (int f = 0; f < 4; ++f) tally.totalAreas[f] += t.areas[f];
    }
    // The multiplier is the entities plus the four area totals, summed as long long: 20 entities
    // and areas 3, 2, 1 and 0 give 26.
    tally.score = ContestScore(tally.totalPoints, static_cast<long long>(tally.totalEntities) + tally.totalAreas[0] +
                                                      tally.totalAreas[1] + tally.totalAreas[2] + tally.totalAreas[3]);
}

// Copies each band's multiplier and area lists into the global tables at its slot. Slots of bands
// not listed keep what they held.
void RebuildSlotTables(const LogTally& tally) {
    for (const BandTally& t : tally.bands) {
        if (t.slot < 0) continue;
        const size_t slot = static_cast<size_t>(t.slot);
        g_slotMults[slot] = t.mults;
        for (int f = 0; f < 4; ++f) (*kAreaTables[f])[slot] = t.areaLabels[f];
    }
}

void RebuildChangedSlotTables(const ContestLog& log, const LogTally& tally, SlotStamps& stamps) {
    constexpr uint64_t kNoCounts = ~uint64_t{0};  // a band without counts: empty lists
    for (const BandTally& t : tally.bands) {
        if (t.slot < 0) continue;
        const size_t slot = static_cast<size_t>(t.slot);
        const ContestLog::BandScore* score = log.ScoreOf(t.band);
        const uint64_t revision = score ? score->multsRevision : kNoCounts;
        // A slot whose band and multiplier revision match its stamp already holds the right lists,
        // so it is skipped.
        if (stamps[slot].band == t.band && stamps[slot].revision == revision) continue;
        TextList areaKeys[4];
        log.MultsInLogOrder(t.band, g_slotMults[slot], areaKeys);
        for (int f = 0; f < 4; ++f) (*kAreaTables[f])[slot] = std::move(areaKeys[f]);
        stamps[slot] = SlotStamp{t.band, revision};
    }
}

// Writes one layout in two forms, chosen by h.html: HTML, or tab-separated text with CR LF line
// ends.
Text FormatSummary(const SummaryHeading& h, const LogTally& tally, int badQsoCount) {
    Text out;
    const Text title = Format("    SARTG-WW-RTTY Contest %s-%s", h.startDate.c_str(), h.endDate.c_str());
    if (h.html) {
        out += kHtmlHead;
        out += Format(kHtmlTitle, title.c_str(), HtmlEscaped(h.ownCall).c_str());
        out += Format(kHtmlHeader, "Band", "QSOs", "Points", "DXCC", "K", "JA", "VE", "VK");
    } else {
        out += Format("\t   SARTG-WW-RTTY Contest %s-%s \r\n\t       Contestant: %s\r\nBand\tQSOs\tPoints\tDXCC\t K "
                      "\tJA\tVE\tVK\r\n",
                      h.startDate.c_str(), h.endDate.c_str(), h.ownCall.c_str());
    }
    // Columns: entities, K, JA, VE, VK.
    for (const BandTally& t : tally.bands) {
        // areas is indexed JA, K, VE, VK (as kAreaTables), but the columns run K, JA, VE, VK,
        // hence the order 1, 0, 2, 3.
        if (h.html)
            out += Format(kHtmlRow, HtmlEscaped(t.band).c_str(), t.qsos, t.Points(), t.entities, t.areas[1],
                          t.areas[0], t.areas[2], t.areas[3]);
        else
            out += Format("%s\t %i\t %i\t %i\t %i\t %i\t %i\t %i\r\n", t.band.c_str(), t.qsos, t.Points(),
                          t.entities, t.areas[1], t.areas[0], t.areas[2], t.areas[3]);
    }
    const int tJA = tally.totalAreas[0], tK = tally.totalAreas[1], tVE = tally.totalAreas[2],
              tVK = tally.totalAreas[3];
    const int totalQsos = tally.totalQsos, totalPoints = tally.totalPoints, totalEntities = tally.totalEntities;
    if (h.html) {
        out += Format(kHtmlRow, "Total", totalQsos, totalPoints, totalEntities, tK, tJA, tVE, tVK);
        out += Format(kHtmlCount, "Dupe", tally.totalDupes);
        out += Format(kHtmlCount, "Bad QSO", badQsoCount);
        out += Format(kHtmlScore, "Score:", totalPoints, totalEntities, tK, tJA, tVE, tVK, tally.score);
        out += Format(kHtmlLast, "Last QSO points:", tally.lastPoints);
        out += Format(kHtmlRateHead, "Rate");
        // Six times the ten-minute count gives an hourly figure: 4 QSOs in ten minutes print as
        // 24.
        out += Format(kHtmlRate, "Hourly (10min/1 hour) QSO rate:", tally.hourQsos, 6 * tally.tenQsos);
        out += Format(kHtmlRate, "Hourly (10min/1 hour) pts rate:", tally.hourPoints, 6 * tally.tenPoints);
        out += kHtmlFoot;
        out += kCredit;
        out += kHtmlEnd;
    } else {
        out += Format("Total\t %i\t %i\t %i\t %i\t %i\t %i\t %i\r\nDupe\t %i\r\nBad QSO\t %i\r\n\r\nScore: "
                      "%i*(%i+%i+%i+%i+%i) = %lld\r\n",
                      totalQsos, totalPoints, totalEntities, tK, tJA, tVE, tVK, tally.totalDupes, badQsoCount,
                      totalPoints, totalEntities, tK, tJA, tVE, tVK, tally.score);
        // The text form shows the rates, the last-QSO points and the credit only when h.rates is
        // set. GetResult sets it outside export runs when the log is not empty.
        if (h.rates) {
            out += Format("\r\nHourly (10min) QSO rate: %5i (%i) QSOs/hour\r\nHourly (10min) pts rate: %5i (%i) "
                          "points/hour\r\n\r\nLast QSO: %i points\r\n\r\n",
                          tally.hourQsos, 6 * tally.tenQsos, tally.hourPoints, 6 * tally.tenPoints, tally.lastPoints);
            out += kCredit;
        }
    }
    return out;
}

namespace {

// What the last summary left, so that the next one redoes only what changed.
// Only the host's thread uses it.
struct LastSummary {
    // Stays false from the start of a new summary until its text is in g_resultText, so an
    // unfinished summary forces a full redo.
    bool valid = false;
    uint64_t revision = 0;  // ContestLog::Revision of the log summed up
    bool html = false, exportRun = false;
    Text startDate, endDate, ownCall;
    int badQsoCount = 0;
    TextList bands;  // the band list in its summary order
    long long score = 0;
    // Holds the band and multiplier revision each slot's tables were last rebuilt from. A full
    // walk resets the stamps it touched, so the next quick path rebuilds those slots.
    SlotStamps stamps;
    // "Claimed" as last written into the settings file, in this log (Epoch).
    bool claimWritten = false;
    long long claimed = 0;
    // A new log Epoch makes the claim be written again, even when the score is the same.
    uint64_t claimEpoch = 0;
};
LastSummary g_last;

}  // namespace

// The bad-QSO file name is read under the lock and the file counted outside it. Under the lock the
// bands are sorted, the tally made and the score published. Outside it the text is formatted, the
// claim stored and, in an export run, the Cabrillo file written. The returned pointer is
// g_resultText's buffer.
const char* GetResult(int* result) {
    // The bad-QSO file is looked at, and the settings written, without the lock.
    Text badQsoFile;
    {
        StateLock lock;
        badQsoFile = g_badQsoFileName;
    }
    const int badQsoCount = BadQsoFile::CountBad(badQsoFile);

    SummaryHeading heading;
    LogTally tally;
    bool exportRun, changed;
    long long score;
    uint64_t epoch;
    {
        StateLock lock;
        g_badQsoCount = badQsoCount;
        exportRun = g_cabrilloExport != 0;
        heading.html = g_htmlOutput != 0;
        // Rates need a last record to measure from, and export runs leave them out.
        heading.rates = !exportRun && !g_log.empty();
        // The band order is redone only when the list changed (a band came
        // or the list was emptied).
        const bool bandsChanged = g_bandsUsed != g_last.bands;
        // g_last.bands holds the list as sorted last time, and the global list was sorted in place
        // then, so the two differ only when the list itself changed.
        if (bandsChanged) {
            if (g_bandsUsed.size() >= 2) SortBandsUsed(g_bandsUsed);
            g_last.bands = g_bandsUsed;
        }
        g_log.ScoreFor(g_ownCountry, g_ownContinent);
        // When nothing here changed, no tally is made at all, and the last summary text and score
        // stand.
        changed = !g_last.valid || bandsChanged || g_last.revision != g_log.Revision() ||
                  g_last.html != heading.html || g_last.exportRun != exportRun || g_last.startDate != g_startDate ||
                  g_last.endDate != g_endDate || g_last.ownCall != g_ownCall || g_last.badQsoCount != badQsoCount;
        if (changed) {
            heading.startDate = g_startDate;
            heading.endDate = g_endDate;
            heading.ownCall = g_ownCall;
            // The quick path goes first; on false, the full walk rebuilds every listed slot and
            // clears its stamp.
            if (TallyFromCounts(g_log, g_bandsUsed, heading.rates, tally)) {
                RebuildChangedSlotTables(g_log, tally, g_last.stamps);
            } else {
                tally = TallyLog(g_log, g_bandsUsed, g_ownCountry, g_ownContinent, heading.rates);
                RebuildSlotTables(tally);
                for (const BandTally& t : tally.bands)
                    if (t.slot >= 0) g_last.stamps[static_cast<size_t>(t.slot)] = SlotStamp();
            }
            g_last.valid = false;  // until the text is made
            g_last.revision = g_log.Revision();
            g_last.html = heading.html;
            g_last.exportRun = exportRun;
            g_last.startDate = heading.startDate;
            g_last.endDate = heading.endDate;
            g_last.ownCall = heading.ownCall;
            g_last.badQsoCount = badQsoCount;
            g_last.score = tally.score;
        }
        // Taken from g_last so that an unchanged call still publishes the score; WriteLog reads
        // g_claimedScore for the CLAIMED-SCORE line.
        score = g_last.score;
        g_claimedScore = score;
        epoch = g_log.Epoch();
    }
    // Only the host's thread touches the summary text.
    if (changed) {
        g_resultText = FormatSummary(heading, tally, badQsoCount);
        g_last.valid = true;
    }
    // "Claimed" is written when it would change; a failed write is tried
    // again by the next summary.
    if (!g_last.claimWritten || g_last.claimEpoch != epoch || g_last.claimed != score) {
        g_last.claimWritten = WriteSettingNumber(kClaimedSetting, score);
        g_last.claimed = score;
        g_last.claimEpoch = epoch;
    }
    // The Cabrillo output ends with a message box.
    if (exportRun) g_cabrilloLog.WriteOutputFromLog();
    if (result) *result = -1;
    return g_resultText.c_str();
}
