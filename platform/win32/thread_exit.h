// Ending a thread of a library that may be unloaded the moment the thread
// says it is done.
//
// A library's unload waits for its threads under the loader lock, so it
// cannot wait for a thread's handle (a thread's exit needs that lock). It
// waits for an event instead; but a thread that set the event with an
// ordinary call would go on to run a few instructions of the library (the
// return from the call, its own exit), which may be unmapped by then.
// `SignalEventAndExitThread` sets the event and ends the thread inside the
// system: the call that sets the event returns straight into the system's
// thread exit, never into this library.
#pragma once

#include <windows.h>

// The two system functions the end needs, looked up when the thread starts:
// looking them up takes the loader lock, which an unload that waits for the
// thread holds.
class ThreadExit {
public:
    ThreadExit();
    // Sets `event` and ends the calling thread. Every object of the thread
    // must be gone before the call (it never returns, so no destructor runs
    // after it).
    [[noreturn]] void SignalEventAndExit(HANDLE event) const;

private:
    void* m_ntSetEvent;
    void* m_exitThread;
};
