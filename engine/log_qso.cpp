// Logging a QSO.
#include <string_view>
#include <utility>

#include "engine/bad_qso_file.h"
#include "engine/call_area.h"
#include "engine/contest_state.h"
#include "engine/engine.h"
#include "engine/scoring.h"

namespace {

// What the stored `record` earns, judged before it joins the log (the caller
// holds the lock).
void JudgeStored(const CInfo& record, QsoOutcome& out) {
    // A record without a call gets no dupe reason, and its points, entity and area keep the values
    // AddQso reset them to.
    if (record.m_call.empty()) {
        out.fate = QsoOutcome::Fate::NoCall;  // neither counted nor a dupe in the summary
        return;
    }
    // With a call present, this fails only when StoreQso marked the record not counted, which it
    // does for a dupe.
    if (!QsoCounts(record)) {
        out.fate = QsoOutcome::Fate::Dupe;
        out.reason = BadQsoFile::kDupe;
        // The record is not in the log yet, so any entry found is an earlier QSO. When none is
        // found, repeats keeps its reset value.
        if (const CInfo* first = g_log.LastWithCallBand(record.m_call, record.m_band)) out.repeats = first->m_time;
        return;
    }
    out.fate = QsoOutcome::Fate::Counted;
    // From PointsClassOf: the operator's own country gives 5, the own continent 10, anything else
    // 15.
    out.points = QsoPoints(record, g_ownCountry, g_ownContinent);
    out.entity = record.m_country;
    // Asked before Append, so the entity is new when no earlier QSO on this band already scores
    // it.
    out.newEntity = !g_log.ScoresBandCountry(record.m_band, out.entity);
    // Stays -1 unless AreaFieldOf fills it in, and is read only when a field is found.
    int digit = -1;
    const AreaField field = AreaFieldOf(record, digit);
    if (field != AreaField::None) {
        out.areaField = field;
        // Field K with digit 6 gives "K6".
        out.area = AreaKey(field, digit);
        out.newArea = !g_log.ScoresBandArea(record.m_band, field, digit);
    }
}

// Judges and stores the QSO under the lock; `badQsoLine` receives the line
// for the bad-QSO file `badQsoFile` when one is due.
int StoreQso(const QsoArgs& a, Text& badQsoFile, Text& badQsoLine, QsoOutcome* outcome) {
    // Held to the end, so judging and appending see one state of the log. The bad-QSO file itself
    // is written by AddQso after release.
    StateLock lock;
    const std::string_view band = ViewFromHost(a.band), mode = ViewFromHost(a.mode);
    const std::string_view nrSent = ViewFromHost(a.nrSent), nrRcvd = ViewFromHost(a.nrRcvd);

    CInfo record;
    record.m_time = DateTime::FromHost(a.qsoTime);
    // Integer division truncates: 14085500 Hz gives 14085 kHz.
    record.m_freqKHz = static_cast<int>(a.frequencyHz / 1000u);

    // The bad-QSO line is built only when one is written.
    auto writeLine = [&](const char* reason) {
        // With no file name, badQsoLine stays empty and AddQso writes nothing.
        if (g_badQsoFileName.empty()) return;
        BadQsoFile::LineFields line;
        line.freqKHz = record.m_freqKHz;
        line.mode = FromHost(a.mode);
        line.time = record.m_time.Format("%Y-%m-%d %H%M");
        line.ownCall = FromHost(a.ownCall);
        line.rstSent = FromHost(a.rstSent);
        line.nrSent = FromHost(a.nrSent);
        line.call = FromHost(a.call);
        line.rstRcvd = FromHost(a.rstRcvd);
        line.nrRcvd = FromHost(a.nrRcvd);
        // The name is copied under the lock, so the later write goes to the file the line was
        // built for.
        badQsoFile = g_badQsoFileName;
        badQsoLine = BadQsoFile::MakeLine(line, reason);
    };

    // Checked in the order band, mode, exchange numbers, and only the first failure is reported. A
    // refused QSO leaves the log and the band list untouched.
    const char* refusal = nullptr;
    if (!g_bandRules.Contains(a.band)) refusal = BadQsoFile::kWrongBand;
    else if (!g_modeRules.Contains(a.mode)) refusal = BadQsoFile::kWrongMode;
    else if (nrRcvd.empty() || nrSent.empty()) refusal = BadQsoFile::kNoRxNumber;
    if (refusal) {
        writeLine(refusal);
        if (outcome) outcome->reason = refusal;
        return 0;
    }

    // Each band is listed once, and only after a QSO on it is accepted.
    if (!ListContains(g_bandsUsed, band)) g_bandsUsed.emplace_back(band);

    record.m_call = a.call;
    record.m_band = band;
    record.m_mode = mode;
    record.m_continent = a.continent;
    record.m_rstRcvd = a.rstRcvd;
    record.m_rstSent = a.rstSent;
    record.m_nrRcvd = nrRcvd;
    record.m_nrSent = nrSent;
    record.m_country = a.country;
    SetCallArea(record, record.m_country, ViewFromHost(a.areaText));

    // Checked before Append, so the record cannot match itself. A dupe is still stored but marked
    // not counted, which makes JudgeStored report it as Dupe.
    if (g_log.HasCallBandMode(record.m_call, band, mode)) {
        record.m_dupe = 1;
        record.m_notCounted = 1;
        writeLine(BadQsoFile::kDupe);
    }
    // Must run before the move below, which leaves record unusable.
    if (outcome) JudgeStored(record, *outcome);
    g_log.Append(std::move(record));
    return 1;
}

}  // namespace

int AddQso(const QsoArgs& a, QsoOutcome* outcome) {
    // Reset first, so a refused QSO reports only its reason.
    if (outcome) *outcome = QsoOutcome();
    // The bad-QSO line is written after the lock is let go.
    Text badQsoFile, badQsoLine;
    const int stored = StoreQso(a, badQsoFile, badQsoLine, outcome);
    // An empty line means none was due.
    if (!badQsoLine.empty()) BadQsoFile::Append(badQsoFile, badQsoLine);
    return stored;
}

int IsValidExchange(const char* exchange) {
    const Text text = FromHost(exchange);
    // Refused even though it has the digit form that passes the checks below.
    if (text == "599") return 0;
    // Accepts 1 to 4 digits: "42" and "0042" pass, "12345" and "12a" do not.
    if (text.empty() || text.size() > 4) return 0;
    for (char c : text)
        if (c < '0' || c > '9') return 0;
    return 1;
}
