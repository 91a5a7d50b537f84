/*
 * Pure functions the refresh calls: a frequency becomes a band slot, three titles are formatted in
 * English or Russian, and a call-area key becomes a district index.
 */
#include "ui/display_rules.h"

#include <cmath>

int BandSlotOfFrequency(double hertz) {
    if (!std::isfinite(hertz)) return -1;
    // Truncation, not rounding: 14,080,000 Hz gives 14 and slot 3, while 13,999,999 Hz gives 13
    // and -1.
    const double megahertz = std::trunc(hertz / 1000000.0);
    const int table[][2] = {{1, 0}, {3, 1}, {7, 2}, {14, 3}, {21, 4}, {28, 5}};
    for (const auto& row : table)
        if (megahertz == row[0]) return row[1];
    return -1;
}

Text WorkedWithTitle(bool russian, const Text& year, const Text& call) {
    return Format(russian ? "SARTG-WW-RTTY-%s \xF0\xE0\xE1\xEE\xF2\xE0\xEB \xF1 %s" : "SARTG-WW-RTTY-%s worked with %s",
                  year.c_str(), call.c_str());
}

Text WorkedDxccTitle(bool russian, const Text& year, int count, const Text& slotLabel) {
    return Format(russian ? "SARTG-WW-RTTY-%s \xEE\xF2\xF0\xE0\xE1\xEE\xF2\xE0\xED\xEE DXCC %i \xE8\xE7 338 \xED\xE0 %s"
                          : "SARTG-WW-RTTY-%s worked DXCC %i of 338 on %s",
                  year.c_str(), count, slotLabel.c_str());
}

Text CallAreaTitle(bool russian, const Text& slotLabel) {
    return Format(russian ? "\xD0\xE0\xE9\xEE\xED\xFB \xED\xE0 %s" : "Area on %s", slotLabel.c_str());
}

int DistrictOfAreaKey(const Text& key) {
    // Groups in index order.
    const char* const groups[4] = {"K", "VE", "JA", "VK"};
    for (int g = 0; g < 4; ++g) {
        const Text prefix = groups[g];
        // The key must be the prefix plus exactly one character, so "KH6" matches no group and
        // gives -1.
        if (key.size() != prefix.size() + 1 || key.compare(0, prefix.size(), prefix) != 0) continue;
        const char digit = key.back();
        if (digit < '0' || digit > '9') return -1;
        // Digits 1 to 9 give offsets 0 to 8 and 0 gives 9, ten indices per group: "VE0" is 10*1+9
        // = 19, "JA1" is 20.
        return 10 * g + (digit == '0' ? 9 : digit - '1');
    }
    return -1;
}
