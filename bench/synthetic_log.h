// The synthetic contest log of the benchmarks (native and windows builds).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/date_time.h"

namespace bench {

// One synthetic QSO with every text the host passes.
struct SynthQso {
    std::string call, band, mode, nrSent, nrRcvd, area, country, continent;
    HostDateTime time;
    unsigned frequencyHz;
    bool dupe = false;  // made as a dupe of an earlier QSO
    // Stored and scoring: no dupe, no refusal.
    bool Fresh() const { return !dupe && band != "160m" && mode == "RTTY" && !nrRcvd.empty(); }
};

// A log of n QSOs over the 48 hours of the contest: five bands, a few
// hundred entities, the four call-area entities with their areas, about 3 %
// dupes and 1 % refused QSOs (wrong band, wrong mode, no number).
inline std::vector<SynthQso> MakeLog(size_t n, unsigned seed = 1) {
    std::vector<SynthQso> log;
    log.reserve(n);
    uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    auto next = [&state]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>(state >> 33);
    };
    static const char* const kBands[] = {"20m", "20m", "20m", "40m", "40m", "80m", "15m", "15m", "10m"};
    static const unsigned kFreqs[] = {14085000, 14085000, 14085000, 7040000, 7040000, 3580000, 21080000, 21080000, 28080000};
    static const char* const kAreaEntities[] = {"K", "K", "JA", "VE", "VK"};
    static const char* const kContinents[] = {"EU", "NA", "AS", "SA", "AF", "OC"};
    const double start = DateTime::FromParts(2017, 8, 19, 12, 0).Days();
    for (size_t i = 0; i < n; ++i) {
        SynthQso q;
        const unsigned r = next();
        const int b = static_cast<int>(r % 9);
        q.band = kBands[b];
        q.frequencyHz = kFreqs[b] + (r >> 8) % 20000;
        q.mode = "RTTY";
        q.nrSent = std::to_string(i + 1);
        q.nrRcvd = std::to_string(1 + next() % 3000);
        const unsigned kind = next() % 1000;
        if (kind < 30 && !log.empty()) {
            // A dupe: an earlier call on the same band again.
            q.dupe = true;
            const SynthQso& earlier = log[next() % log.size()];
            q.call = earlier.call;
            q.band = earlier.band;
            q.country = earlier.country;
            q.continent = earlier.continent;
            q.area = earlier.area;
        } else {
            const size_t k = i;
            char call[16];
            std::snprintf(call, sizeof call, "%c%c%u%c%c%c", 'A' + static_cast<int>(k % 26),
                          'A' + static_cast<int>(k / 26 % 26), static_cast<unsigned>(k / 676 % 10),
                          'A' + static_cast<int>(k / 6760 % 26), 'A' + static_cast<int>(k / 175760 % 26),
                          'A' + static_cast<int>(next() % 26));
            q.call = call;
            const unsigned e = next() % 100;
            if (e < 25) {
                q.country = kAreaEntities[e % 5];
                q.continent = q.country == "JA" ? "AS" : (q.country == "VK" ? "OC" : "NA");
                q.area = q.country + std::to_string(next() % 10);
            } else if (e < 35) {
                q.country = "DL";
                q.continent = "EU";
            } else {
                q.country = "E" + std::to_string(next() % 300);
                q.continent = kContinents[next() % 6];
            }
        }
        if (kind >= 990) {
            const unsigned what = kind % 3;
            if (what == 0) q.band = "160m";
            else if (what == 1) q.mode = "CW";
            else q.nrRcvd.clear();
        }
        q.time = DateTime(start + 2.0 * static_cast<double>(i) / static_cast<double>(n), DateTime::Status::Valid)
                     .ToHost();
        log.push_back(q);
    }
    return log;
}

}  // namespace bench
