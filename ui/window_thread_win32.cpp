#include <windows.h>

#include <memory>

#include "platform/win32/com.h"
#include "platform/win32/module.h"
#include "platform/win32/tab_control.h"
#include "platform/win32/thread_exit.h"
#include "resources/resource_ids.h"
#include "ui/setup_window.h"
#include "ui/window_thread.h"

WindowThread g_windowThread;

namespace {

// Everything the window thread does; its objects are gone when it returns.
void RunWindowThread() {
    ComApartment apartment;
    TabControl::RegisterClasses();
    // One icon for every window of the thread, loaded before any of them.
    HICON icon = static_cast<HICON>(
        LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(IDI_STATS), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    auto setup = std::make_unique<Setup>(icon);
    setup->RunModal(nullptr);
    g_windowThread.SetupWindowEnded();
    const bool unloading = g_windowThread.Unloading();
    setup->CloseViews(unloading);
    // The host's thread keeps COM calls flowing while it waits for this
    // one, so the host's interface can go now; left for the thread's end,
    // its release would call the host's thread from inside the system's
    // thread exit, which holds the loader lock.
    {
        const HostCallInProgress inHostCall;
        setup->ReleaseHost();
    }
    setup.reset();
    // Leaving the apartment may free libraries, which waits for the loader
    // lock an unload holds; then the thread's end leaves it instead.
    if (unloading) apartment.Abandon();
    else apartment.Leave();
}

DWORD WINAPI UiThreadProc(void* done) {
    g_windowThread.Entered();
    const ThreadExit exit;
    if (!g_windowThread.Closing()) RunWindowThread();
    // Sets the event inside the system and ends there: once the host's
    // thread sees it, no instruction of this library runs on this thread.
    exit.SignalEventAndExit(static_cast<HANDLE>(done));
}

}  // namespace

// ---- The host's thread ----------------------------------------------------------

bool WindowThread::Ended() const { return m_done && WaitForSingleObject(m_done, 0) == WAIT_OBJECT_0; }

void WindowThread::Reap() {
    if (m_thread) CloseHandle(m_thread);
    if (m_done) CloseHandle(m_done);
    m_thread = m_done = nullptr;
    m_setup = nullptr;
    m_state = State::Stopped;
}

WindowThread::State WindowThread::Current() {
    if (Ended()) Reap();
    return m_state.load();
}

bool WindowThread::StartUiThread(DWORD boundMs) {
    if (Current() != State::Stopped && !CloseAllWindows(boundMs)) return false;
    m_entered = false;
    m_districtResetPending = false;
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!done) return false;
    m_state = State::Starting;
    HANDLE thread = CreateThread(nullptr, 0, &UiThreadProc, done, 0, nullptr);
    if (!thread) {
        CloseHandle(done);
        m_state = State::Stopped;
        return false;
    }
    m_thread = thread;
    m_done = done;
    return true;
}

bool WindowThread::CloseAllWindows(DWORD boundMs) {
    if (Current() == State::Stopped) return true;
    // The state first, then the handle: either this thread sees the window's
    // handle, or the window sees the state as it opens (SetupWindowOpened).
    m_state = State::Closing;
    if (HWND setup = m_setup.load()) PostMessageA(setup, WM_CLOSE, 0, 0);
    if (!WaitKeepingComFlowing(m_done, boundMs)) return false;
    Reap();
    return true;
}

void WindowThread::ExitInstance(bool processExit) {
    if (processExit || Current() == State::Stopped) return;
    m_unloading = true;
    if (!m_entered.load()) {
        // Still in the system's thread start, which waits for the loader
        // lock this unload holds: it would go on into an unloaded library.
        TerminateThread(m_thread, 1);
    } else if (!CloseWhileProgressing()) {
        // Stuck (on the loader lock this unload holds, most likely). It must
        // not run again once the library is gone.
        TerminateThread(m_thread, 1);
    }
    Reap();
    m_unloading = false;
}

namespace {

// CPU time the thread has used, in 100 ns units; 0 when the system cannot say.
ULONGLONG CpuTime(HANDLE thread) {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return 0;
    const auto value = [](const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return value(kernel) + value(user);
}

}  // namespace

bool WindowThread::CloseWhileProgressing() {
    // Stopping a thread leaves whatever it holds held for ever (the heap's
    // lock, a lock of the system's COM), so a thread is stopped only when it
    // has stood still: no CPU used for kStuckMs, or for kHostCallStuckMs
    // while it is inside a host call (the host's answer, which this thread's
    // wait lets through, may take a while). A thread waiting for the loader
    // lock this unload holds stands still; so does one inside a host call
    // whose answer needs a new thread of the system's COM (a new thread
    // waits for that lock too). One that is only slow (a loaded machine)
    // does not.
    m_state = State::Closing;
    if (HWND setup = m_setup.load()) PostMessageA(setup, WM_CLOSE, 0, 0);
    const DWORD start = GetTickCount();
    DWORD lastMove = start;
    ULONGLONG cpu = CpuTime(m_thread);
    for (;;) {
        const DWORD sliceStart = GetTickCount();
        if (WaitKeepingComFlowing(m_done, kUnloadSliceMs)) return true;
        const DWORD now = GetTickCount();
        const ULONGLONG cpuNow = CpuTime(m_thread);
        // A slice that lasted much longer than asked was spent answering the
        // thread's call into the host: the thread was waiting for that
        // answer, not standing still.
        const bool answered = now - sliceStart > 4 * kUnloadSliceMs;
        if (cpuNow != cpu || answered) {
            cpu = cpuNow;
            lastMove = now;
        }
        const DWORD stuck = m_inHostCall.load() ? kHostCallStuckMs : kStuckMs;
        if (now - lastMove >= stuck || now - start >= kUnloadCapMs) return false;
    }
}

bool WindowThread::Post(UINT message) const {
    HWND setup = m_setup.load();
    return setup && PostMessageA(setup, message, 0, 0);
}

void WindowThread::PostDistrictReset() {
    // One reset waiting is enough: it runs before the refreshes posted after
    // it. Removals faster than 40 districts repaint would otherwise pile up
    // resets ahead of everything else, the close message included.
    if (m_setup.load() && !m_districtResetPending.exchange(true) && !Post(kResetDistrictsMessage))
        m_districtResetPending = false;
}

// ---- The window thread ----------------------------------------------------------

void WindowThread::SetupWindowOpened(HWND setup) {
    m_setup = setup;
    State starting = State::Starting;
    if (!m_state.compare_exchange_strong(starting, State::Running) && starting == State::Closing)
        PostMessageA(setup, WM_CLOSE, 0, 0);
}

void WindowThread::SetupWindowEnded() {
    m_setup = nullptr;
    m_state = State::Closing;
}
