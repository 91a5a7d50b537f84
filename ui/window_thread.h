// The window thread: one object owns its life, from the start of a reset to
// the end of a restart or of the library's unload.
//
// Two threads meet here. The host's thread starts and ends the window
// thread and posts to it; it never sends to it, and every wait it makes is
// bounded and keeps COM calls flowing (a call the window thread makes into
// the host's automation object runs on the host's thread, and only while
// that thread pumps messages). The window thread runs the setup window and
// everything it opens.
//
// The states, and who moves between them:
//
//   Stopped ──StartUiThread (host)──> Starting ──setup window open──> Running
//      ^                                   │          (window)           │
//      │                                   └── CloseAllWindows (host), ──┤
//      │                                       or the setup window ends  │
//      │                                       (window: Esc)             v
//      └──── the thread's last act, seen by the host's thread ─────── Closing
//
//  - Stopped: no window thread. Only StartUiThread leaves it.
//  - Starting: the thread is made; its setup window is not open yet. It
//    counts as running: a second one is never started.
//  - Running: the setup window is open and takes the refresh messages.
//  - Closing: the setup window has ended or been asked to close; the thread
//    is letting go of its windows and of the host's object. It counts as not
//    running: a reset starts a fresh thread, after waiting (bounded, keeping
//    COM flowing) for this one to end.
//  - A thread that ends by itself (its window could not be made, say) is
//    seen as Stopped by the host's thread's next look.
// The state is the only witness of "running"; the setup window's handle is
// kept beside it only to post to. StartUiThread, CloseAllWindows and
// ExitInstance (the unload) are each bounded.
#pragma once

#include <windows.h>

#include <atomic>

#include "platform/win32/handles.h"

class WindowThread {
public:
    enum class State { Stopped, Starting, Running, Closing };

    WindowThread() = default;
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    // ---- The host's thread --------------------------------------------------------
    // The state; a thread that has ended counts as Stopped (its handles are
    // let go by the next start, close or unload). A query: changes nothing.
    State Current() const { return m_done.IsSet() ? State::Stopped : m_state.load(); }
    // Starting or Running.
    bool Running() const { return IsRunning(Current()); }
    // Starts a window thread. Any earlier one is asked to close first and
    // waited for, at most `boundMs`, keeping COM calls flowing. False when
    // the earlier one did not end in time or no thread could be made: then
    // nothing is started. Then waits, at most `boundMs` again and keeping
    // COM calls flowing, until the new thread has settled (see Settled): its
    // start and its first windows need the loader lock, which an unload
    // holds, so an unload right after a reset would otherwise find the
    // thread stuck there and have to stop it.
    bool StartUiThread(DWORD boundMs = kRestartBoundMs);
    // Asks the window thread to close every window and end, and waits for it,
    // at most `boundMs`, keeping COM calls flowing. True when it ended (or
    // none ran).
    bool CloseAllWindows(DWORD boundMs = kRestartBoundMs);
    // The library's unload: at process exit nothing is waited for (the other
    // threads are gone already); otherwise every window closes and the thread
    // leaves the library's code before the unload goes on. A thread that does
    // not end in time is stopped, so that it never runs code of an unloaded
    // library.
    void ExitInstance(bool processExit);
    // Posts `message` to the setup window; false when none is open.
    bool Post(UINT message) const;
    // Posts the district reset, unless one is waiting already.
    void PostDistrictReset();

    // ---- The window thread ---------------------------------------------------------
    // The setup window has its handle: Starting becomes Running. When a close
    // came first, the window is closed at once.
    void SetupWindowOpened(HWND setup);
    // The setup window has ended (closed by the host or by the operator).
    void SetupWindowEnded();
    // True once the setup window has ended or been asked to close: the
    // refresh and the district reset then do nothing more.
    bool Closing() const { return m_state.load() == State::Closing; }
    // True while the library unloads: the thread ends without what needs the
    // loader lock (the unload holds it).
    bool Unloading() const { return m_unloading.load(); }
    // Takes the posted district reset; false when none was waiting.
    bool TakeDistrictReset() { return m_districtResetPending.exchange(false); }
    // The thread is past its start: its setup window and the view windows
    // of its first refresh are open, or it is ending. The reset that started
    // it waits for this; later calls do nothing.
    void Settled();
    // Marks the thread as inside a call into the host's object, or out.
    void InHostCall(bool inside) { m_inHostCall = inside; }

    // How long a restart waits for the thread before it. An unload waits as
    // long as the thread makes progress (uses CPU), at most kUnloadCapMs; a
    // thread that stands still for kStuckMs (kHostCallStuckMs inside a call
    // into the host's object) is stuck, on the loader lock the unload holds,
    // and is stopped.
    static constexpr DWORD kRestartBoundMs = 5000;
    static constexpr DWORD kStuckMs = 1200;
    static constexpr DWORD kHostCallStuckMs = 1700;
    static constexpr DWORD kUnloadCapMs = 10000;
    static constexpr DWORD kUnloadSliceMs = 50;

private:
    static bool IsRunning(State s) { return s == State::Starting || s == State::Running; }
    // The thread's procedure (`self` is this object) and its work.
    static DWORD WINAPI ThreadProc(void* self);
    void Run();
    // The one request to close: Closing, then the close message to the setup
    // window when it has its handle (else SetupWindowOpened closes it).
    void RequestClose();
    void PostClose() const;
    // Lets go of an ended (or stopped) thread's handles; Stopped.
    void Reap();
    // The unload's close: true when the thread ended; false when it stood
    // still too long (see kStuckMs) or the cap passed.
    bool CloseWhileProgressing();

    // Shared by both threads.
    std::atomic<State> m_state{State::Stopped};
    std::atomic<HWND> m_setup{nullptr};
    std::atomic<bool> m_unloading{false};
    std::atomic<bool> m_inHostCall{false};
    // The thread has begun to run our code (one that has not is still in the
    // system's thread start, which needs the loader lock too).
    std::atomic<bool> m_entered{false};
    std::atomic<bool> m_districtResetPending{false};
    std::atomic<bool> m_settledOnce{false};
    // Set by the host's thread before the thread starts and let go only once
    // it has ended: the thread, the event it sets as it settles, and the
    // event it sets as its very last act.
    KernelHandle m_thread;
    Event m_settled;
    Event m_done;
};

// Marks the window thread as inside a call into the host's automation
// object for its lifetime. Such a call ends only once the host's thread has
// answered it, which a waiting host's thread does (it keeps COM flowing): an
// unload waits for it rather than stop the thread in the middle of COM.
class HostCallInProgress {
public:
    explicit HostCallInProgress(WindowThread& thread) : m_thread(thread) { m_thread.InHostCall(true); }
    ~HostCallInProgress() { m_thread.InHostCall(false); }
    HostCallInProgress(const HostCallInProgress&) = delete;
    HostCallInProgress& operator=(const HostCallInProgress&) = delete;

private:
    WindowThread& m_thread;
};
