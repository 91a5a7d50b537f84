/*
 * Classifies a QSO's points by the worked station's country, then continent, and builds call-area
 * multiplier keys from a family and digit.
 */
#include "engine/scoring.h"

const char* const kAreaFamilyKeys[4] = {"JA", "K", "VE", "VK"};

PointsClass PointsClassOf(const CInfo& qso, const Text& ownCountry, const Text& ownContinent) {
    if (qso.m_country == ownCountry) return PointsClass::Own;
    if (qso.m_continent == ownContinent) return PointsClass::Continent;
    return PointsClass::Other;
}

Text AreaKey(AreaField field, int digit) {
    // Field JA with digit 1 gives "JA1"; the digit must be 0 to 9 to add one character.
    return Text(kAreaFamilyKeys[static_cast<int>(field)]) + static_cast<char>('0' + digit);
}
