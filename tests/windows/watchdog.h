// The per-test watchdog of the Windows test programs (tests/support/watchdog.h
// is the watchdog itself). Every test of every Windows test program has one
// (watchdog.cpp, linked into each): TestWatchdog(), armed at the test's start
// with the test's name and disarmed at its end. A test that needs longer
// re-arms it (WatchThisTest); a fixture names the step it is in (Describe).
// STATS_TEST_WATCHDOG_SECONDS overrides the per-test limit. A step that could
// hang has a scoped one besides:
//     Watchdog dog(20000, "unloading the plug-in");
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/watchdog.h"

using testsupport::Watchdog;

// The watchdog of the running test (watchdog.cpp).
Watchdog& TestWatchdog();
// Re-arms it for `milliseconds` from now, for a test that needs longer (or
// less) than the limit every test gets.
void WatchThisTest(DWORD milliseconds, const std::string& what);
// The running test's name, "Suite.Test".
std::string RunningTestName();
