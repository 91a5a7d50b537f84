// The windows of the real Stats.dll beside a busy host whose automation
// object answers slowly: for 48 rounds the host's thread logs, removes and
// summarises QSOs, moves the frequency and changes the entry field, pumping
// between its calls as a real host does; the window thread refreshes all
// the while. Nothing may hang or crash, every round leaves the summary's
// totals as it found them, and once the host is quiet the windows show the
// log as it stands.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/windows/gui/live_windows.h"

namespace {

class SlowHostTest : public LiveWindowsTest {};

// The summary's totals: its "Total", "Dupe", "Bad QSO" and "Score" lines.
Text Totals(const Text& summary) {
    Text totals;
    size_t from = 0;
    while (from < summary.size()) {
        size_t end = summary.find('\n', from);
        if (end == Text::npos) end = summary.size();
        const Text line = summary.substr(from, end - from);
        for (const char* head : {"Total\t", "Dupe\t", "Bad QSO\t", "Score: "})
            if (line.compare(0, std::char_traits<char>::length(head), head) == 0) totals += line + "\n";
        from = end + 1;
    }
    return totals;
}

TEST_F(SlowHostTest, TheWindowsKeepUpWithABusyHostThatAnswersSlowly) {
    SwitchViewsOn();
    ASSERT_NO_FATAL_FAILURE(StartLog("SM", "EU"));
    const HostQso kept[] = {
        Qso("DL1ABC", "20m", "DL", "EU", "", 1), Qso("K6XYZ", "20m", "K", "NA", "6", 2),
        Qso("UA2FA", "20m", "UA2/f", "EU", "", 3), Qso("SU1SK", "20m", "SU", "AF", "", 4),
        Qso("JA1ZZZ", "20m", "JA", "AS", "1", 5),
    };
    for (const HostQso& q : kept) ASSERT_NO_FATAL_FAILURE(Log(q));
    const Text keptSummary = Totals(Summary());
    ASSERT_NE(keptSummary.find("Score: "), Text::npos) << keptSummary;
    Host().SetDelay(30);  // every answer of the host's object after 30 ms

    // QSOs that come and go: districts and entities on 20 and 40 m.
    const struct {
        const char* country;
        const char* continent;
        const char* area;
    } visitors[] = {{"K", "NA", "3"}, {"VE", "NA", "7"}, {"JA", "AS", "0"}, {"VK", "OC", "0"},
                    {"F", "EU", ""},  {"OH", "EU", ""},  {"9A", "EU", ""},  {"K", "NA", "6"}};
    const struct {
        const char* entry;
        double hertz;
    } hosts[] = {{"", 14080000}, {"DL1ABC", 14080000}, {"K", 7020000}, {"", 7020000}, {"SU1SK", 29000000},
                 {"", 21080000}};
    auto pause = [&] {
        Beat();
        PumpMessagesFor(10);
    };

    // Every pairing of a visitor with a host state, twice; the host's calls
    // and the window thread's refreshes interleave as the machine lets them.
    constexpr int kRounds = 48;
    const int entryCallsBefore = EntryFieldCalls();
    const DWORD start = GetTickCount();
    int rounds = 0, qsos = 0, changedWithVisitors = 0, backAsBefore = 0;
    while (rounds < kRounds) {
        const auto& v = visitors[rounds % 8];
        const auto& h = hosts[rounds % 6];
        Host().SetEntryText(h.entry);
        Host().SetFrequency(h.hertz);
        std::vector<HostQso> added;
        for (int i = 0; i < 3; ++i) {
            HostQso q = Qso(Format("%s%dT%c", v.country, rounds % 10, 'A' + i), i % 2 ? "40m" : "20m", v.country,
                            v.continent, v.area, 10 + (rounds * 3 + i) % 40);
            ASSERT_NO_FATAL_FAILURE(Log(q));
            added.push_back(q);
            ++qsos;
            pause();
        }
        changedWithVisitors += Totals(Summary()) != keptSummary ? 1 : 0;
        pause();
        for (const HostQso& q : added) {
            ASSERT_NO_FATAL_FAILURE(Remove(q));
            pause();
        }
        const Text after = Totals(Summary());
        EXPECT_EQ(after, keptSummary) << "round " << rounds;
        backAsBefore += after == keptSummary ? 1 : 0;
        pause();
        ++rounds;
    }
    const int refreshes = EntryFieldCalls() - entryCallsBefore;
    std::printf("%d rounds, %d QSOs logged and removed in %.1f s; %d refreshes asked the slow host, %zu calls in all\n",
                rounds, qsos, (GetTickCount() - start) / 1000.0, refreshes, Host().Calls().size());
    EXPECT_EQ(qsos, 3 * kRounds);
    EXPECT_EQ(changedWithVisitors, kRounds) << "the summary with a round's QSOs in the log";
    EXPECT_EQ(backAsBefore, kRounds) << "the summary once a round's QSOs are removed";
    EXPECT_GT(refreshes, 0) << "the window thread never asked the host during the rounds";

    // The host goes quiet on 20 m with an empty entry field.
    Host().SetEntryText("");
    Host().SetFrequency(14080000);
    const Text title = "SARTG-WW-RTTY-2017 worked DXCC 7 of 338 on 20m";
    std::vector<Look> looks = Districts({"K6", "JA1"});
    looks.push_back(Title("DXCC list title", m_windows.dxcc, title));
    looks.push_back(Title("extended window title", m_windows.dxccExt, title));
    looks.push_back(Title("call-area title", m_windows.callArea, "Area on 20m"));
    HWND ext = m_windows.dxccExt;
    looks.push_back({"checked boxes",
                     [ext] { return CheckedBoxes(FindContinentPages(ext)); },
                     "WAE_ALL DL; WAE_ALL UA2; AF_DXCC SU; AS_DXCC JA; AS_DXCC SU; NA_DXCC K; "});
    looks.push_back({"windows open", [] {
                         const PluginWindows w = FindPluginWindows();
                         return Format("%d %d %d %d", !!w.setup, !!w.dxcc, !!w.dxccExt, !!w.callArea);
                     },
                     "1 1 1 1"});
    ExpectSoon(looks);
}

}  // namespace
