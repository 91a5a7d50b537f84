// A watchdog for tests that could hang (a modal loop that never ends, a COM
// call that is never answered): unless it is disarmed in time, it prints
// what was being waited for and ends the whole test program with exit code
// 3, so a stuck test fails instead of holding up the run.
#pragma once

#include <windows.h>

#include <cstdio>

class Watchdog {
public:
    Watchdog(DWORD milliseconds, const char* what) : m_milliseconds(milliseconds), m_what(what) {
        m_disarmed = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_thread = CreateThread(nullptr, 0, &Watchdog::Watch, this, 0, nullptr);
    }
    ~Watchdog() {
        SetEvent(m_disarmed);
        if (m_thread) {
            WaitForSingleObject(m_thread, 5000);
            CloseHandle(m_thread);
        }
        CloseHandle(m_disarmed);
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    static DWORD WINAPI Watch(void* self) {
        auto* dog = static_cast<Watchdog*>(self);
        if (WaitForSingleObject(dog->m_disarmed, dog->m_milliseconds) == WAIT_OBJECT_0) return 0;
        std::fprintf(stderr, "\nWATCHDOG: %s did not finish within %lu ms; the test program ends here.\n",
                     dog->m_what, static_cast<unsigned long>(dog->m_milliseconds));
        std::fflush(stderr);
        std::fflush(stdout);
        // Not ExitProcess: the stuck thread may hold a lock that the library
        // detach code would wait for.
        TerminateProcess(GetCurrentProcess(), 3);
        return 3;
    }

    DWORD m_milliseconds;
    const char* m_what;
    HANDLE m_disarmed = nullptr;
    HANDLE m_thread = nullptr;
};
