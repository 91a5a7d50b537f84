// The refresh's pure rules: the band slot of the host's frequency, the
// district of a call-area key, and the window titles in both languages.
#include "ui/display_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(BandSlotOfFrequency, WholeMegahertzCutTowardZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct Case {
        double hertz;
        int slot;
    } cases[] = {
        // One frequency inside each band, and the edges of its megahertz.
        {1800000, 0}, {1000000, 0}, {1999999.5, 0},
        {3500000, 1}, {3000000, 1}, {3999999.5, 1},
        {7020000, 2}, {7000000, 2}, {7999999.5, 2},
        {14080000, 3}, {14000000, 3}, {14999999.5, 3},
        {21000000, 4}, {21450000, 4}, {21999999.5, 4},
        {28500000, 5}, {28000000, 5}, {28999999.5, 5},
        // Megahertz that are no band.
        {29000000, -1}, {10100000, -1}, {2000000, -1}, {6999999.5, -1}, {4000000, -1}, {50100000, -1},
        {999999.5, -1}, {0, -1}, {0.5, -1},
        // Negative frequencies: cut toward zero, -1.8 MHz is -1, not a band.
        {-1800000, -1}, {-14080000, -1}, {-0.5, -1},
        // No number, or one far beyond any integer.
        {nan, -1}, {inf, -1}, {-inf, -1}, {1e300, -1}, {-1e300, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(BandSlotOfFrequency(c.hertz), c.slot) << std::fixed << c.hertz << " Hz";
}

TEST(DistrictOfAreaKey, FortyKeysInIndexOrder) {
    // Groups in index order USA, VE, JA, VK; digits 1..9, then 0.
    const char* const groups[] = {"K", "VE", "JA", "VK"};
    for (int g = 0; g < 4; ++g)
        for (int d = 0; d <= 9; ++d) {
            const Text key = Text(groups[g]) + static_cast<char>('0' + d);
            EXPECT_EQ(DistrictOfAreaKey(key), 10 * g + (d == 0 ? 9 : d - 1)) << key;
        }
}

TEST(DistrictOfAreaKey, AnythingElseIsNoDistrict) {
    for (const char* junk : {"", "K", "VE", "JA", "VK", "K10", "KA1", "KH6", "VK0H", "VK9C", "JA10", "VE01", "W1",
                             "N2", "KL7", "k1", "ve3", "Ja1", "K 1", " K1", "K1 ", "K/", "K:", "VEA", "JAx", "1K",
                             "KK1", "VKK0", "UA9", "DL"})
        EXPECT_EQ(DistrictOfAreaKey(junk), -1) << '"' << junk << '"';
}

// Windows-1251 of a UTF-8 text made of ASCII and the Cyrillic letters
// А..я (U+0410..U+044F), which that code page holds at 0xC0..0xFF in order.
Text Cp1251(const char* utf8) {
    Text out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        if (*p < 0x80) {
            out += static_cast<char>(*p++);
            continue;
        }
        const unsigned code = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        EXPECT_TRUE((p[0] & 0xE0u) == 0xC0u && code >= 0x410 && code <= 0x44F) << "not a letter А..я";
        out += static_cast<char>(0xC0 + (code - 0x410));
        p += 2;
    }
    return out;
}

TEST(DisplayTitles, EnglishAndRussianBytes) {
    const struct Case {
        const char* what;
        Text title;
        Text expected;
    } cases[] = {
        {"worked with, English", WorkedWithTitle(false, "2017", "DL1ABC"), "SARTG-WW-RTTY-2017 worked with DL1ABC"},
        {"worked with, Russian", WorkedWithTitle(true, "2017", "UA9XYZ/P"),
         Cp1251("SARTG-WW-RTTY-2017 работал с UA9XYZ/P")},
        {"DXCC count, English", WorkedDxccTitle(false, "2017", 25, "20m"),
         "SARTG-WW-RTTY-2017 worked DXCC 25 of 338 on 20m"},
        {"DXCC count, Russian", WorkedDxccTitle(true, "2018", 1, "40m"),
         Cp1251("SARTG-WW-RTTY-2018 отработано DXCC 1 из 338 на 40m")},
        {"DXCC count of none", WorkedDxccTitle(false, "2017", 0, "160m"),
         "SARTG-WW-RTTY-2017 worked DXCC 0 of 338 on 160m"},
        {"areas, English", CallAreaTitle(false, "10m"), "Area on 10m"},
        {"areas, Russian", CallAreaTitle(true, "80m"), Cp1251("Районы на 80m")},
        // The call and the year are filled in as they are, "%" and all.
        {"odd texts pass through", WorkedWithTitle(false, "", "%s%i"), "SARTG-WW-RTTY- worked with %s%i"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.title, c.expected) << c.what;
}

}  // namespace
