// The contest's scoring rules, in one place: what a QSO is worth and the
// multipliers it counts for. The summary, the per-band tallies and the
// post-contest report all score through these.
#pragma once

#include <cmath>

#include "engine/contest_log.h"
#include "platform/text.h"

// Points of a QSO by the worked station's place: 5 for the operator's own
// entity, 10 for another entity of the own continent, 15 for any other.
enum class PointsClass { Own = 0, Continent = 1, Other = 2 };
constexpr int kPointsOf[3] = {5, 10, 15};

PointsClass PointsClassOf(const CInfo& qso, const Text& ownCountry, const Text& ownContinent);
inline int QsoPoints(const CInfo& qso, const Text& ownCountry, const Text& ownContinent) {
    return kPointsOf[static_cast<int>(PointsClassOf(qso, ownCountry, ownContinent))];
}

// A stored QSO earns points and multipliers unless it is a dupe (and it
// counts at all only with a call).
inline bool QsoCounts(const CInfo& qso) { return !qso.m_call.empty() && qso.m_notCounted == 0; }

// The age of a QSO logged at `time` against the rate windows' reference
// time (both day counts), in whole minutes: the difference in days plus half
// a second with its sign, times 1440, cut to a whole number. A QSO later than
// the reference has a negative age, one whose time is not a number none that
// is below anything. The age never grows as `time` grows (the time index of
// the log relies on it).
inline double RateAgeMinutes(double reference, double time) {
    constexpr double kHalfSecond = 5.787037037037037e-6;  // days
    const double diff = reference - time;
    return std::trunc((diff + std::copysign(kHalfSecond, diff)) * 1440.0);
}

// The entity keys of the four call-area families, in AreaField order.
extern const char* const kAreaFamilyKeys[4];

// The call-area multiplier key of a family and digit: "K6", "JA1", "VE3".
Text AreaKey(AreaField field, int digit);

// The score: the QSO points times the multipliers (entities and call areas,
// each counted once per band).
inline long long ContestScore(long long points, long long multipliers) { return points * multipliers; }

// The order in which the summary shows the call-area families: K, JA, VE, VK.
constexpr AreaField kAreaColumnOrder[4] = {AreaField::K, AreaField::JA, AreaField::VE, AreaField::VK};

// The contest's three periods, as hours from the Saturday's 00:00 UTC:
// [start, start + kPeriodHours) -- Saturday 00-08, Saturday 16-24 and Sunday
// 08-16. The plug-in scores every QSO it stores; the report shows the periods.
constexpr int kPeriodCount = 3;
constexpr int kPeriodStartHour[kPeriodCount] = {0, 16, 32};
constexpr int kPeriodHours = 8;
