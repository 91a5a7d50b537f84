// A watchdog for GUI tests: a test that runs longer than its limit (a hung
// message loop, a paint that never returns) ends the program with a message
// that names it, so a stuck run fails instead of holding up CI.
//
// Include it in one source file of a test program; it arms itself for every
// test through a GoogleTest listener. STATS_TEST_WATCHDOG_SECONDS overrides
// the limit.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace test_watchdog {

class Watchdog : public ::testing::EmptyTestEventListener {
public:
    explicit Watchdog(int seconds) : m_limit(seconds) {}

    void OnTestStart(const ::testing::TestInfo& test) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_name = std::string(test.test_suite_name()) + "." + test.name();
        m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_limit);
        m_armed = true;
        if (!m_thread.joinable()) m_thread = std::thread([this] { Watch(); });
        m_changed.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = false;
        m_changed.notify_all();
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
            m_changed.notify_all();
        }
        if (m_thread.joinable()) m_thread.join();
    }

private:
    void Watch() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stopping) {
            if (!m_armed) {
                m_changed.wait(lock);
                continue;
            }
            if (m_changed.wait_until(lock, m_deadline) == std::cv_status::timeout && m_armed &&
                std::chrono::steady_clock::now() >= m_deadline) {
                std::fprintf(stderr, "\nWATCHDOG: %s still running after %d s; the test program is ended.\n",
                             m_name.c_str(), m_limit);
                std::fflush(stderr);
                std::fflush(stdout);
                TerminateProcess(GetCurrentProcess(), 3);
            }
        }
    }

    const int m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::chrono::steady_clock::time_point m_deadline;
    std::string m_name;
    bool m_armed = false;
    bool m_stopping = false;
    std::thread m_thread;
};

inline int LimitSeconds() {
    const char* text = std::getenv("STATS_TEST_WATCHDOG_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 60;
}

// Appended before main runs; GoogleTest owns and deletes the listener.
inline const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Watchdog(LimitSeconds()));
    return true;
}();

}  // namespace test_watchdog
