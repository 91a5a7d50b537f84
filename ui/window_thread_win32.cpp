#include <windows.h>

#include <memory>

#include "platform/win32/com.h"
#include "platform/win32/module.h"
#include "platform/win32/tab_control.h"
#include "platform/win32/thread_exit.h"
#include "resources/resource_ids.h"
#include "ui/setup_window.h"
#include "ui/window_thread.h"

// ---- The window thread ----------------------------------------------------------

DWORD WINAPI WindowThread::ThreadProc(void* self) {
    WindowThread& thread = *static_cast<WindowThread*>(self);
    thread.m_entered = true;
    const ThreadExit exit;
    if (!thread.Closing()) thread.Run();
    // One that ended before its first refresh has settled too.
    thread.Settled();
    // Sets the event inside the system and ends there: once the host's
    // thread sees it, no instruction of this library runs on this thread.
    exit.SignalEventAndExit(thread.m_done.Get());
}

// Everything the window thread does; its objects are gone when it returns.
void WindowThread::Run() {
    ComApartment apartment;
    TabControl::RegisterClasses();
    // One icon for every window of the thread, loaded before any of them.
    HICON icon = static_cast<HICON>(
        LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(IDI_STATS), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    auto setup = std::make_unique<Setup>(icon, *this);
    setup->RunModal(nullptr);
    SetupWindowEnded();
    const bool unloading = Unloading();
    setup->CloseViews(unloading);
    // The host's thread keeps COM calls flowing while it waits for this
    // one, so the host's interface can go now; left for the thread's end,
    // its release would call the host's thread from inside the system's
    // thread exit, which holds the loader lock.
    {
        const HostCallInProgress inHostCall(*this);
        setup->ReleaseHost();
    }
    setup.reset();
    // Leaving the apartment may free libraries, which waits for the loader
    // lock an unload holds; then the thread's end leaves it instead.
    if (unloading) apartment.Abandon();
    else apartment.Leave();
}

void WindowThread::SetupWindowOpened(HWND setup) {
    m_setup = setup;
    State starting = State::Starting;
    if (!m_state.compare_exchange_strong(starting, State::Running) && starting == State::Closing) PostClose();
}

void WindowThread::SetupWindowEnded() {
    m_setup = nullptr;
    m_state = State::Closing;
}

// ---- The host's thread ----------------------------------------------------------

void WindowThread::RequestClose() {
    // The state first, then the handle: either this thread sees the window's
    // handle, or the window sees the state as it opens (SetupWindowOpened).
    m_state = State::Closing;
    PostClose();
}

void WindowThread::PostClose() const {
    if (HWND setup = m_setup.load()) PostMessageA(setup, WM_CLOSE, 0, 0);
}

void WindowThread::Reap() {
    m_thread.Reset();
    m_settled = Event();
    m_done = Event();
    m_setup = nullptr;
    m_state = State::Stopped;
}

bool WindowThread::StartUiThread(DWORD boundMs) {
    if (!CloseAllWindows(boundMs)) return false;
    m_entered = false;
    m_districtResetPending = false;
    m_settledOnce = false;
    m_settled = Event::ManualReset();
    m_done = Event::ManualReset();
    if (!m_settled || !m_done) {
        Reap();
        return false;
    }
    m_state = State::Starting;
    m_thread.Reset(CreateThread(nullptr, 0, &ThreadProc, this, 0, nullptr));
    if (!m_thread) {
        Reap();
        return false;
    }
    // Stopping a thread is no cure under Wine: one stopped after its start
    // stays in the loader's list of threads, and the next library with
    // thread-local data that loads writes into its freed block (the process
    // dies). So the reset, which runs outside the loader lock, lets the
    // thread get past its start here; one slower than the bound is left to
    // the unload.
    WaitKeepingComFlowing(m_settled.Get(), boundMs);
    return true;
}

void WindowThread::Settled() {
    if (!m_settledOnce.exchange(true)) SetEvent(m_settled.Get());
}

bool WindowThread::CloseAllWindows(DWORD boundMs) {
    if (Current() != State::Stopped) {
        RequestClose();
        if (!WaitKeepingComFlowing(m_done.Get(), boundMs)) return false;
    }
    Reap();
    return true;
}

void WindowThread::ExitInstance(bool processExit) {
    if (processExit) return;
    if (Current() != State::Stopped) {
        m_unloading = true;
        // A thread still in the system's thread start waits for the loader
        // lock this unload holds, and one that stood still while closing is
        // stuck (on that lock, most likely): either would go on into an
        // unloaded library, so it is stopped.
        if (!m_entered.load() || !CloseWhileProgressing()) TerminateThread(m_thread.Get(), 1);
        m_unloading = false;
    }
    Reap();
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
    RequestClose();
    const DWORD start = GetTickCount();
    DWORD lastMove = start;
    ULONGLONG cpu = CpuTime(m_thread.Get());
    for (;;) {
        const DWORD sliceStart = GetTickCount();
        if (WaitKeepingComFlowing(m_done.Get(), kUnloadSliceMs)) return true;
        const DWORD now = GetTickCount();
        const ULONGLONG cpuNow = CpuTime(m_thread.Get());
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
