/*
 * Converts between calendar dates and the host's day counts, working internally in days since 1
 * January 1970 and shifting by kEpochOffset to reach the 1899-based count. FromParts checks the
 * parts and builds a count, and Split reverses it, which Format relies on. FromHost and ToHost
 * move values in and out of the host's 16-byte layout. SameAs compares the status first and then
 * the count.
 */
#include "platform/date_time.h"

#include <cmath>
#include <cstring>

namespace {

// 1 January 100 is day -657434; before the epoch the fraction counts forwards
// within the day, so the whole of that day lies above -657435 (noon is
// -657434.5).
constexpr double kMinDays = -657435.0;
// Split rounds a fraction this close to midnight up to the next day, which lands in year 10000 and
// is then rejected by its year check.
constexpr double kMaxDays = 2958465.999999;  // 31 December 9999, 23:59:59
constexpr int64_t kEpochOffset = 25569;      // 30 Dec 1899 -> 1 Jan 1970

// Days since 1 January 1970 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counting years from March puts 29 February at the end of a year. Example: 1 January 1970
    // gives y=1969, era 4, yoe 369, doy 306 and doe 135080, and 4*146097+135080-719468 is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    // Rounds the era toward negative infinity, so counts before the era's start still land in the
    // right 146097-day block.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

DateTime DateTime::FromHost(const HostDateTime* host) {
    if (!host) return Null();
    HostDateTime copy;
    // The switch and the returned count both come from this one local copy of the host's bytes.
    std::memcpy(&copy, host, sizeof copy);
    switch (copy.m_status) {
    case 0: return DateTime(copy.m_dt, Status::Valid);
    case 2: return DateTime(copy.m_dt, Status::Null);
    default: return DateTime(copy.m_dt, Status::Invalid);
    }
}

HostDateTime DateTime::ToHost() const {
    HostDateTime h;
    h.m_dt = m_days;
    h.m_status = static_cast<int32_t>(m_status);
    // Zeroed so that all 16 bytes handed to the host are set.
    h.m_padding = 0;
    return h;
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    // month is range-checked before DaysInMonth is reached, because that function indexes kDays by
    // month-1 and so needs 1 to 12.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return Invalid();
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochOffset;
    const double fraction = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // Before the epoch the fraction still counts forwards within the day.
    const double value = days >= 0 ? static_cast<double>(days) + fraction
                                   : static_cast<double>(days) - fraction;
    return DateTime(value, Status::Valid);
}

bool DateTime::Split(Parts& out) const {
    if (m_status != Status::Valid || !std::isfinite(m_days) || m_days <= kMinDays || m_days > kMaxDays)
        return false;
    double whole = std::trunc(m_days);
    // fabs recovers the forward time of day for negative counts: -1.25 splits into day -1 and
    // fraction 0.25, which is 06:00.
    double fraction = std::fabs(m_days - whole);
    int64_t day = static_cast<int64_t>(whole);
    int64_t seconds = static_cast<int64_t>(std::floor(fraction * 86400.0 + 0.5));
    // Rounding can reach 86400 seconds. The time then becomes 00:00 of the next day, which is
    // day+1 for negative counts too: day -1 is followed by day 0.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    CivilFromDays(day - kEpochOffset, out.year, out.month, out.day);
    if (out.year < 100 || out.year > 9999) return false;
    out.hour = static_cast<int>(seconds / 3600);
    out.minute = static_cast<int>(seconds / 60 % 60);
    out.second = static_cast<int>(seconds % 60);
    out.dayOfYear = static_cast<int>(day - kEpochOffset - DaysFromCivil(out.year, 1, 1)) + 1;
    return true;
}

Text DateTime::Format(const char* pattern) const {
    if (m_status == Status::Null) return Text();
    Parts p;
    if (!Split(p)) return "Invalid DateTime";
    Text out;
    if (!pattern) return out;
    for (const char* c = pattern; *c; ++c) {
        // A lone % at the end of the pattern is copied as it is.
        if (*c != '%' || c[1] == '\0') {
            out += *c;
            continue;
        }
        switch (*++c) {
        case 'Y': out += ::Format("%04d", p.year); break;
        case 'y': out += ::Format("%02d", p.year % 100); break;
        case 'm': out += ::Format("%02d", p.month); break;
        case 'd': out += ::Format("%02d", p.day); break;
        case 'H': out += ::Format("%02d", p.hour); break;
        case 'M': out += ::Format("%02d", p.minute); break;
        case 'S': out += ::Format("%02d", p.second); break;
        case 'j': out += ::Format("%03d", p.dayOfYear); break;
        case '%': out += '%'; break;
        // An unknown specifier is copied together with its %, so %q stays %q.
        default: out += '%'; out += *c; break;
        }
    }
    return out;
}

bool DateTime::SameAs(const DateTime& other) const {
    if (m_status != other.m_status) return false;
    if (m_status == Status::Null) return true;
    // Bit for bit as well, so that a NaN count is the same as itself.
    return m_days == other.m_days || std::memcmp(&m_days, &other.m_days, sizeof m_days) == 0;
}
