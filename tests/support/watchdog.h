// The watchdog of the tests: for a step that could hang (a modal loop that
// never ends, a COM call that is never answered, an unload stuck on the
// loader lock, a reader caught in a loop). Unless it is disarmed in time, it
// prints what was being waited for and ends the whole test program, so a
// stuck test fails instead of holding up the run. Its bound is no
// performance figure; the benchmarks measure speed.
//
// A scoped one guards one step:
//     Watchdog dog(20000, "unloading the plug-in");
// or, for a piece of work:
//     MustEndWithin(std::chrono::seconds(60), "reading a run of '<'", [&] { ... });
// The Windows test programs have one per test besides (tests/windows/watchdog.h).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace testsupport {

class Watchdog {
public:
    // Disarmed: nothing is watched until Arm.
    Watchdog() = default;
    Watchdog(unsigned long milliseconds, std::string what) { Arm(milliseconds, std::move(what)); }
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
    void Arm(unsigned long milliseconds, std::string what) {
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
                             m_what.c_str(), m_limit);
                std::fflush(stderr);
                std::fflush(stdout);
                EndProgram();
            }
        }
    }
    // Ends the program at once, with exit code 3: the stuck thread cannot be
    // stopped, and may hold a lock that an orderly exit would wait for (on
    // Windows, ExitProcess runs the libraries' detach code).
    [[noreturn]] static void EndProgram() {
#if defined(_WIN32)
        TerminateProcess(GetCurrentProcess(), 3);
#endif
        std::_Exit(3);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::chrono::steady_clock::time_point m_deadline;
    unsigned long m_limit = 0;
    std::string m_what;
    bool m_armed = false;
    bool m_stopping = false;
    std::thread m_thread;
};

// Runs `work` on the calling thread under a watchdog of `bound`.
inline void MustEndWithin(std::chrono::seconds bound, const std::string& what, const std::function<void()>& work) {
    const Watchdog dog(static_cast<unsigned long>(bound.count()) * 1000, what);
    work();
}

}  // namespace testsupport
