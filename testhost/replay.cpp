/*
 * Drives the plug-in through a recorded log via PluginCalls: Reset with the station and contest
 * period, one Add per QSO in log order, then Result for the summary. Replay counts and prints each
 * QSO's outcome and finds dupes itself, since the plug-in names them only in its own files.
 * ReplayForReport keeps just the stored or refused answer per QSO and the summary.
 * FillContestPeriod fills a missing start or end from the QSO times, which Reset then receives.
 */
#include "testhost/replay.h"

#include <cmath>
#include <iostream>
#include <set>
#include <tuple>

ReplayCounts Replay(const PluginApi& api, const HostLog& log, const ReplayOptions& options, std::ostream& out) {
    PluginCalls calls(api);
    ReplayCounts counts;
    // Comes before Reset, as the option requires, so the summary that Result gives back is HTML.
    if (options.html) api.setVersion("Vokt");
    calls.Reset(options.hostFolder, options.cabrilloExport ? 1 : 0, log.ownCall, log.contestStart, log.contestEnd,
                log.ownCountry, log.ownContinent);
    // The QSOs stored so far by call, band and mode: a QSO stored with the
    // same three as an earlier one is a dupe (the plug-in stores it, marked
    // and not counted, and says so only in its bad-QSO file and summary).
    std::set<std::tuple<Text, Text, Text>> worked;
    const size_t total = log.qsos.size();
    for (size_t i = 0; i < total; ++i) {
        const HostQso& q = log.qsos[i];
        const int stored = calls.Add(log.ownCall, q);
        // Only stored QSOs enter the set, so a refused QSO never makes a later one a dupe. For a
        // second stored "SM7XYZ 20m RTTY", emplace finds the triple and its second is false.
        const bool dupe = stored && !worked.emplace(q.call, q.band, q.mode).second;
        if (stored) ++counts.stored;
        else ++counts.refused;
        if (dupe) ++counts.dupes;
        if (options.eachResult || !stored || dupe)
            out << "line " << q.sourceLine << ": " << q.call << " " << q.band << " " << q.mode << " "
                << (dupe ? "dupe" : stored ? "stored" : "refused") << "\n";
        // Every 500th QSO rewrites the same stderr line through "\r". With 1234 QSOs it shows 500
        // and 1000, and the closing line then shows 1234 / 1234.
        if (options.progress && (i + 1) % 500 == 0) std::cerr << "\r" << (i + 1) << " / " << total << " QSOs" << std::flush;
    }
    // Ends the progress line only when one was shown, that is from 500 QSOs on.
    if (options.progress && total >= 500) std::cerr << "\r" << total << " / " << total << " QSOs\n";
    // Dupes are inside the stored count, so stored plus refused is the number of QSOs.
    out << counts.stored << " QSOs stored (" << counts.dupes << (counts.dupes == 1 ? " dupe), " : " dupes), ")
        << counts.refused << " refused\n\n";
    out << calls.Result();
    out << "\n";
    return counts;
}

ReplayRecord ReplayForReport(const PluginApi& api, const HostLog& log, const Text& hostFolder) {
    PluginCalls calls(api);
    ReplayRecord record;
    calls.Reset(hostFolder, 0, log.ownCall, log.contestStart, log.contestEnd, log.ownCountry, log.ownContinent);
    record.stored.reserve(log.qsos.size());
    // A nonzero answer from Add means stored; dupes are not told apart here.
    for (const HostQso& q : log.qsos) record.stored.push_back(calls.Add(log.ownCall, q) != 0);
    record.summary = calls.Result();
    return record;
}

void FillContestPeriod(HostLog& log) {
    bool any = false;
    double first = 0, last = 0;
    for (const HostQso& q : log.qsos) {
        if (!q.time.IsValid()) continue;
        // Only QSOs with valid times count toward the earliest and latest day values.
        if (!any || q.time.Days() < first) first = q.time.Days();
        if (!any || q.time.Days() > last) last = q.time.Days();
        any = true;
    }
    // With no valid QSO time, both ends stay as they were.
    if (!any) return;
    if (log.contestStart.GetStatus() != DateTime::Status::Valid)
        log.contestStart = DateTime(std::floor(first), DateTime::Status::Valid);
    if (log.contestEnd.GetStatus() != DateTime::Status::Valid)
        log.contestEnd = DateTime(std::floor(last), DateTime::Status::Valid);
}
