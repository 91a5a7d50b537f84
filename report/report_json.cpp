// The report's figures as JSON: one object, UTF-8 (texts from a log through
// CleanUtf8), "logs" with one entry per log and, for two logs compared,
// "between".
#include "engine/contest_state.h"
#include "reports/summary.h"
#include "report/comparison.h"
#include "report/page_parts.h"

namespace {

Text Quoted(const Text& text) {
    Text out = "\"";
    for (char c : CleanUtf8(text)) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') out += Text("\\") + c;
        else if (u < 0x20) out += Format("\\u%04x", u);
        else out += c;
    }
    return out + "\"";
}

// A JSON array of quoted texts with ", " between them; an empty list gives "[]".
Text List(const TextList& items) {
    Text out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + Quoted(items[i]);
    return out + "]";
}

// The contest's bands and every other band the engine stored, in the summary's order.
TextList JsonBands(const ReportTally& t) {
    // The contest's bands from g_bandRules go in first, then any band the tally holds that is not
    // among them. ListContains keeps each band once, and SortBandsUsed sets the final order.
    TextList bands;
    for (size_t i = 0; i < g_bandRules.size(); ++i)
        if (!ListContains(bands, g_bandRules[i])) bands.push_back(g_bandRules[i]);
    for (const BandFigures& b : t.bands)
        if (!ListContains(bands, b.band)) bands.push_back(b.band);
    SortBandsUsed(bands);
    return bands;
}

Text LogJson(const ContestReport& r) {
    const ReportTally& t = r.tally;
    Text bands, mults;
    const BandFigures none;  // of a band of the contest without a QSO
    for (const Text& band : JsonBands(t)) {
        // A contest band with no figures in the tally reads as the zero-valued `none`, so every
        // contest band still appears in the JSON.
        const BandFigures* found = t.BandNamed(band);
        const BandFigures& figures = found ? *found : none;
        TextList entities, areas;
        // Each multiplier goes by kind: area multipliers to `areas`, all others to `entities`.
        for (const BandMult& m : figures.mults) (m.mult.area ? areas : entities).push_back(m.mult.label);
        // Both objects grow one entry per band in step, so a single separator serves both: nothing
        // before the first entry, a comma and newline before each later one.
        const Text sep = bands.empty() ? "" : ",\n";
        bands += sep + "        " + Quoted(band) +
                 Format(": {\"qsos\": %d, \"points\": %d, \"dxcc\": %d, \"areas\": %d}", figures.qsos, figures.points,
                        figures.entities, figures.Areas());
        mults += sep + "        " + Quoted(band) + ": {\"dxcc\": " + List(entities) + ", \"areas\": " + List(areas) + "}";
    }
    return "    {\"call\": " + Quoted(r.log->ownCall) +
           Format(", \"score\": %lld, \"qsos\": %d, \"points\": %d, \"multipliers\": %d, \"dupes\": %d, \"refused\": %d,\n",
                  t.score, t.totalQsos, t.totalPoints, t.totalMults, t.totalDupes, t.refused) +
           "     \"bands\": {\n" + bands + "},\n     \"mults\": {\n" + mults + "}}";
}

// "2024-02-10T12:34Z", or null without a time.
Text TimeJson(const QsoTime& t) {
    // A QSO without a valid time gives JSON null rather than a string.
    if (!t.timed) return "null";
    const DateTime::Parts p = PartsOfMinute(t.minute);
    return Format("\"%04d-%02d-%02dT%02d:%02dZ\"", p.year, p.month, p.day, p.hour, p.minute);
}

}  // namespace

// The first log is always `mine`; with a comparison the second is logs[1]. In each "between"
// entry, b.log picks the log in comparison->logs, and b.qso indexes that log's qsos and times
// alike.
Text ReportJson(const ContestReport& mine, const Comparison* comparison) {
    Text out = "{\n  \"logs\": [\n" + LogJson(mine);
    if (comparison) out += ",\n" + LogJson(*comparison->logs[1]);
    out += "\n  ]";
    if (comparison) {
        out += ",\n  \"between\": [";
        for (size_t i = 0; i < comparison->between.size(); ++i) {
            const BetweenQso& b = comparison->between[i];
            const ContestReport& r = *comparison->logs[b.log];
            out += Text(i ? "," : "") + "\n    {\"log\": " + Quoted(r.log->ownCall) +
                   ", \"band\": " + Quoted(r.log->qsos[b.qso].band) + ", \"time\": " + TimeJson(r.times[b.qso]) +
                   ", \"matched\": " + (b.matched ? "true" : "false") + "}";
        }
        // With no entries the array closes on the same line as "[".
        out += comparison->between.empty() ? "]" : "\n  ]";
    }
    return out + "\n}\n";
}
