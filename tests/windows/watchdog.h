// The watchdog of the Windows tests: for tests that could hang (a modal loop
// that never ends, a COM call that is never answered, an unload stuck on the
// loader lock). Unless it is disarmed in time, it prints what was being
// waited for and ends the whole test program with exit code 3, so a stuck
// test fails instead of holding up the run.
//
// A scoped one guards one step:
//     Watchdog dog(20000, "unloading the plug-in");
// Every test of every Windows test program has one besides (watchdog.cpp,
// linked into each): TestWatchdog(), armed at the test's start with the
// test's name and disarmed at its end. A test that needs longer re-arms it
// (WatchThisTest); a fixture names the step it is in (Describe).
// STATS_TEST_WATCHDOG_SECONDS overrides the per-test limit.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

class Watchdog {
public:
    // Disarmed: nothing is watched until Arm.
    Watchdog() = default;
    Watchdog(DWORD milliseconds, std::string what) { Arm(milliseconds, std::move(what)); }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Watches for `milliseconds` from now; `what` names what is waited for.
    void Arm(DWORD milliseconds, std::string what) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_limit = milliseconds;
            m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
            m_what = std::move(what);
            m_armed = true;
            if (!m_thread.joinable()) m_thread = std::thread([this] { Watch(); });
        }
        m_changed.notify_all();
    }
    // What is waited for now; the deadline stays.
    void Describe(std::string what) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_what = std::move(what);
    }
    void Disarm() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_armed = false;
        }
        m_changed.notify_all();
    }

private:
    void Watch() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stopping) {
            if (!m_armed) {
                m_changed.wait(lock);
                continue;
            }
            if (m_changed.wait_until(lock, m_deadline) == std::cv_status::timeout && m_armed && !m_stopping &&
                std::chrono::steady_clock::now() >= m_deadline) {
                std::fprintf(stderr, "\nWATCHDOG: %s did not finish within %lu ms; the test program ends here.\n",
                             m_what.c_str(), static_cast<unsigned long>(m_limit));
                std::fflush(stderr);
                std::fflush(stdout);
                // Not ExitProcess: the stuck thread may hold a lock that the
                // library's detach code would wait for.
                TerminateProcess(GetCurrentProcess(), 3);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::chrono::steady_clock::time_point m_deadline;
    DWORD m_limit = 0;
    std::string m_what;
    bool m_armed = false;
    bool m_stopping = false;
    std::thread m_thread;
};

// The watchdog of the running test (watchdog.cpp).
Watchdog& TestWatchdog();
// Re-arms it for `milliseconds` from now, for a test that needs longer (or
// less) than the limit every test gets.
void WatchThisTest(DWORD milliseconds, const std::string& what);
// The running test's name, "Suite.Test".
std::string RunningTestName();
