// The contest engine's operations, one per export of the plug-in, with only
// the arguments each one reads. Every text may be a null pointer (it counts as
// the empty text) and every time pointer may be null (a null date-time).
// Each operation takes the state lock itself and never throws.
#pragma once

#include "engine/contest_state.h"
#include "platform/date_time.h"
#include "platform/text.h"

struct QsoArgs {
    const char* ownCall = nullptr;
    const char* call = nullptr;
    const HostDateTime* qsoTime = nullptr;
    unsigned frequencyHz = 0;
    const char* mode = nullptr;
    const char* rstSent = nullptr;
    const char* rstRcvd = nullptr;
    const char* nrSent = nullptr;
    const char* nrRcvd = nullptr;
    const char* areaText = nullptr;
    const char* country = nullptr;
    const char* continent = nullptr;
    const char* band = nullptr;
};

struct CheckArgs {
    const char* call = nullptr;
    const char* mode = nullptr;
    const char* areaText = nullptr;
    const char* country = nullptr;
    const char* continent = nullptr;
    const char* band = nullptr;
    const char* compareBand = nullptr;
};

struct ResetArgs {
    const char* hostFolder = nullptr;
    int cabrilloExport = 0;
    const char* ownCall = nullptr;
    const HostDateTime* contestStart = nullptr;
    const HostDateTime* contestEnd = nullptr;
    const char* ownCountry = nullptr;
    const char* ownContinent = nullptr;
};

// What logging one QSO did, for a caller that follows the log QSO by QSO (the
// post-contest report). Judged under the same lock and by the same rules as
// the QSO itself: the fate and the refusal's reason as the bad-QSO file gets
// them, the points and multipliers as the summary counts them.
struct QsoOutcome {
    enum class Fate { Refused, Counted, Dupe, NoCall };
    Fate fate = Fate::Refused;  // NoCall: stored without a call, earns nothing
    const char* reason = nullptr;  // refused or a dupe: the bad-QSO file's reason
    int points = 0;             // Counted only
    Text entity;                // the entity key it counts for (Counted only)
    bool newEntity = false;     // the first QSO counted with that entity on its band
    AreaField areaField = AreaField::None;  // its call-area family (Counted only)
    Text area;                  // its call-area key ("K6"), empty for none
    bool newArea = false;       // the first QSO counted in that area on its band
    // A dupe: the time of the last QSO stored before it with the same call and band.
    DateTime repeats = DateTime::Null();
};

// Logging a QSO: 1 when stored (dupes included), 0 when refused. `outcome`,
// when given, receives what became of it.
int AddQso(const QsoArgs& args, QsoOutcome* outcome = nullptr);
// Removing a QSO: always 1.
int RemoveQso(const char* call, const HostDateTime* qsoTime, const char* mode, const char* band);
// Call check: 0 dupe, 1 nothing new, 2 new entity, 3 new call area, 4 cannot be judged.
int CheckCall(const CheckArgs& args);
// Starting a log, in two steps that a reset runs around the header editor
// and the window start: the operator, the contest period and the host
// version recorded, the log and the tables emptied...
void BeginLog(const ResetArgs& args);
// ... and, last, a fresh bad-QSO file.
void CreateBadQsoFile(const ResetArgs& args);

// 1 for a valid exchange: one to four ASCII digits, but not "599".
int IsValidExchange(const char* exchange);
