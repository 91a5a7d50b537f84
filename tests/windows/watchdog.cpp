// The per-test watchdog of every Windows test program: a GoogleTest listener
// arms it as each test starts and disarms it as the test ends.
#include "tests/windows/watchdog.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

DWORD PerTestLimitMs() {
    const char* text = std::getenv("STATS_TEST_WATCHDOG_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return static_cast<DWORD>(seconds > 0 ? seconds : 120) * 1000;
}

class PerTestWatchdog : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { TestWatchdog().Arm(PerTestLimitMs(), RunningTestName()); }
    void OnTestEnd(const ::testing::TestInfo&) override { TestWatchdog().Disarm(); }
};

// Appended before main runs; GoogleTest owns and deletes the listener.
[[maybe_unused]] const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestWatchdog);
    return true;
}();

}  // namespace

Watchdog& TestWatchdog() {
    // Never destroyed: it may be armed while the program ends.
    static Watchdog* dog = new Watchdog;
    return *dog;
}

std::string RunningTestName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("the test program");
}

void WatchThisTest(DWORD milliseconds, const std::string& what) {
    TestWatchdog().Arm(milliseconds, RunningTestName() + " (" + what + ")");
}
