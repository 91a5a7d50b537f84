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

class WindowThread {
public:
    enum class State { Stopped, Starting, Running, Closing };

    // ---- The host's thread --------------------------------------------------------
    // The state, once a thread that has ended is let go (Stopped).
    State Current();
    // Starting or Running.
    bool Running() { return IsRunning(Current()); }
    // Starts a window thread. Any earlier one is asked to close first and
    // waited for, at most `boundMs`, keeping COM calls flowing. False when
    // the earlier one did not end in time or no thread could be made: then
    // nothing is started.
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
    // The thread has begun to run the library's code.
    void Entered() { m_entered = true; }
    // Marks the thread as inside a call into the host's object, or out.
    void InHostCall(bool inside) { m_inHostCall = inside; }

    // How long a restart waits for the thread before it; how long an unload
    // waits, and a little more when the thread is inside a host call (the
    // host's thread may have spent the wait answering that very call).
    static constexpr DWORD kRestartBoundMs = 5000;
    static constexpr DWORD kUnloadBoundMs = 1200;
    static constexpr DWORD kHostCallGraceMs = 500;

private:
    static bool IsRunning(State s) { return s == State::Starting || s == State::Running; }
    // Lets go of an ended thread's handles; Stopped.
    void Reap();
    bool Ended() const;

    // Shared by both threads.
    std::atomic<State> m_state{State::Stopped};
    std::atomic<HWND> m_setup{nullptr};
    std::atomic<bool> m_unloading{false};
    std::atomic<bool> m_inHostCall{false};
    // The thread has begun to run our code (one that has not is still in the
    // system's thread start, which needs the loader lock too).
    std::atomic<bool> m_entered{false};
    std::atomic<bool> m_districtResetPending{false};
    // The host's thread alone: the thread, and the event it sets as its very
    // last act.
    HANDLE m_thread = nullptr;
    HANDLE m_done = nullptr;
};

// The library's one window thread.
extern WindowThread g_windowThread;

// Marks the window thread as inside a call into the host's automation
// object for its lifetime. Such a call ends only once the host's thread has
// answered it, which a waiting host's thread does (it keeps COM flowing): an
// unload waits for it rather than stop the thread in the middle of COM.
class HostCallInProgress {
public:
    HostCallInProgress() { g_windowThread.InHostCall(true); }
    ~HostCallInProgress() { g_windowThread.InHostCall(false); }
    HostCallInProgress(const HostCallInProgress&) = delete;
    HostCallInProgress& operator=(const HostCallInProgress&) = delete;
};
