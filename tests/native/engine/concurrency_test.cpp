// The window thread reads the log and the per-slot tables while the host's
// thread writes them: readers take the state lock and copy what they need.
// Run under ThreadSanitizer (preset native-tsan) this test must be clean.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/display_snapshot.h"
#include "support/host_calls.h"

namespace {

using namespace testsupport;

// The window thread's side of a refresh: a snapshot of one slot and of the
// worked-with rows of one call, with the multiplier hints.
DisplaySnapshot TakeSnapshot(int slot) {
    Text call;
    {
        StateLock lock;
        if (!g_log.empty()) call = g_log[g_log.size() - 1].m_call.str();
    }
    return TakeDisplaySnapshot(call, slot, true);
}

class Concurrency : public EngineTest {};

TEST_F(Concurrency, WindowThreadReadsWhileTheHostThreadReplaysALog) {
    std::atomic<bool> done{false};
    std::atomic<long> snapshots{0}, inconsistent{0};
    m_frontEnd.windowsRunning = true;

    std::thread window([&] {
        int slot = 0;
        while (!done.load()) {
            const DisplaySnapshot s = TakeSnapshot(slot);
            // A snapshot taken under the lock is a finished table: every
            // area of the slot is also among its multipliers, none twice.
            const std::set<Text> unique(s.mults.begin(), s.mults.end());
            if (unique.size() != s.mults.size()) ++inconsistent;
            for (const TextList* areas : {&s.areasJA, &s.areasK, &s.areasVE, &s.areasVK})
                for (const Text& area : *areas)
                    if (!unique.count(area)) ++inconsistent;
            // The last QSO of the log is worked on its band, whatever the
            // host does meanwhile: rows are copied whole.
            for (const WorkedWithEntry& e : s.workedWith)
                if (e.worked && (e.mode.empty() || e.time.size() != 5)) ++inconsistent;
            ++snapshots;
            slot = (slot + 1) % kBandSlotCount;
            // A posted refresh has been handled: the next check may post again.
            if (m_frontEnd.posts.load() > 0) g_refreshPending = 1;
        }
    });

    static const char* const kBandsCycle[] = {"80m", "40m", "20m", "15m", "10m", "20M"};
    static const char* const kEntities[] = {"JA", "K", "DL", "VE", "VK", "UA9", "SM"};
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(DoReset(Reset()), 1);
        for (int i = 0; i < 1500; ++i) {
            const std::string call = "C" + std::to_string(i % 700);
            const std::string area = std::to_string(i % 10);
            const Qso q = Qso()
                              .Call(call.c_str())
                              .Band(kBandsCycle[i % 6])
                              .From(kEntities[i % 7], i % 3 ? "EU" : "AS")
                              .Area(area.c_str())
                              .Time(Plus(Utc(12, 0), 20 * i));
            Add(q);
            if (i % 25 == 0) Result();
            CallCheck(Check().Call(call.c_str()).Country("JA").Area(area.c_str()).Band(kBandsCycle[(i + 1) % 6]));
            if (i % 40 == 39) Remove(q);
            if (i % 300 == 0) Add(Qso().Band("160m"));
        }
        Result();
    }
    done = true;
    window.join();

    EXPECT_GT(snapshots.load(), 0);
    EXPECT_EQ(inconsistent.load(), 0);
    EXPECT_GT(m_frontEnd.posts.load(), 1);
}

}  // namespace

namespace {

using namespace testsupport;

// A front end that, each time it is called, let a second thread take the state
// lock and wait until it has: the window thread taking a snapshot while the
// host's thread is inside a hook. A hook called with the lock held would wait
// in vain; the second thread tries the lock for a bounded time, so such a
// fault fails the test instead of hanging it.
class LockProbingFrontEnd : public RecordingFrontEnd {
public:
    bool PostStatsUpdate() override { Probe("PostStatsUpdate"); return RecordingFrontEnd::PostStatsUpdate(); }
    void ResetCallAreaMarks() override { Probe("ResetCallAreaMarks"); RecordingFrontEnd::ResetCallAreaMarks(); }
    void StartWindows() override { Probe("StartWindows"); RecordingFrontEnd::StartWindows(); }
    bool EditCabrilloHeader(CabrilloHeader& h) override {
        Probe("EditCabrilloHeader");
        return RecordingFrontEnd::EditCabrilloHeader(h);
    }
    void ShowOutputMessage(const Text& text) override { Probe("ShowOutputMessage"); }

    std::vector<std::string> probed, blocked;

private:
    void Probe(const char* hook) {
        std::atomic<bool> taken{false};
        std::thread reader([&] {
            std::unique_lock<std::mutex> lock(StateMutex(), std::defer_lock);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (!lock.try_lock()) {
                if (std::chrono::steady_clock::now() > deadline) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            taken = true;
        });
        reader.join();
        (taken ? probed : blocked).push_back(hook);
    }
};

class ConcurrencyLockContract : public EngineTest {};

TEST_F(ConcurrencyLockContract, NoHookRunsWhileTheStateLockIsHeld) {
    LockProbingFrontEnd hooks;
    hooks.windowsRunning = true;
    hooks.callAreaOpen = true;
    InstallHooks(&hooks);
    DoReset(Reset());                             // the window start
    Add(Qso().Call("JA1ABC").From("JA", "AS").Area("1"));
    CallCheck(Check().Call("JA1ABC"));            // the refresh heartbeat
    Remove(Qso().Call("JA1ABC").From("JA", "AS").Area("1"));  // marks reset, refresh
    DoReset(Reset().Export(1));                   // the header editor
    Add(Qso());
    Result();                                     // the output message
    InstallHooks(&m_frontEnd);

    EXPECT_TRUE(hooks.blocked.empty()) << "called with the lock held: " << hooks.blocked[0];
    const std::set<std::string> seen(hooks.probed.begin(), hooks.probed.end());
    EXPECT_EQ(seen, (std::set<std::string>{"StartWindows", "PostStatsUpdate", "ResetCallAreaMarks",
                                           "EditCabrilloHeader", "ShowOutputMessage"}));
}

// A reader that takes snapshots while the host's thread replays, removes and
// summarises sees every call of the host answered (no call waits for a
// reader for long, none for a reader that holds nothing).
TEST_F(ConcurrencyLockContract, SnapshotReaderNeverChangesWhatTheHostSees) {
    std::atomic<bool> done{false};
    std::thread window([&] {
        int slot = 0;
        while (!done.load()) {
            (void)TakeDisplaySnapshot("K1AA", slot, slot % 2 == 0);
            slot = (slot + 1) % kBandSlotCount;
        }
    });
    for (int i = 0; i < 400; ++i) {
        CallCheck(Check().Call("K1AA").Country("K").Area("1"));
        Add(Qso().Call(i % 2 ? "K1AA" : "DL1AA").From(i % 2 ? "K" : "DL", i % 2 ? "NA" : "EU").Area("1")
                .Time(Plus(Utc(12, 0), 60 * i)));
        if (i % 50 == 0) Result();
    }
    const std::string before = Result();
    done = true;
    window.join();
    // The reader changed nothing: the same summary again, and the slot lists
    // in the order the summary made them.
    EXPECT_EQ(Result(), before);
    EXPECT_EQ(g_slotMults[3], (TextList{"DL", "K", "K1"}));
}

}  // namespace
