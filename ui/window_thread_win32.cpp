#include <windows.h>

#include <atomic>
#include <memory>

#include "platform/win32/com.h"
#include "platform/win32/module.h"
#include "platform/win32/tab_control.h"
#include "platform/win32/thread_exit.h"
#include "resources/resource_ids.h"
#include "ui/setup_window.h"
#include "ui/ui_state.h"
#include "ui/window_thread.h"

namespace {

// Shared by both threads.
std::atomic<HWND> g_setupHandle{nullptr};
std::atomic<bool> g_closing{false};
// The library is being unloaded: the window thread ends without anything
// that needs the loader lock (the unload holds it): its view windows are
// abandoned to the thread's end, and so is its COM apartment.
std::atomic<bool> g_unloading{false};
// The window thread is inside a call into the host's automation object.
std::atomic<bool> g_inHostCall{false};
// The window thread has begun to run our code (a thread that has not is
// still in the system's thread start, which needs the loader lock too).
std::atomic<bool> g_threadEntered{false};
// A district reset is posted and not yet taken by the window thread.
std::atomic<bool> g_districtResetPending{false};

// The host's thread alone: the running (or last) window thread and the event
// it sets as its very last act.
HANDLE g_thread = nullptr;
HANDLE g_threadDone = nullptr;

// How long an unload waits for the window thread before it stops it, and a
// little more when the thread is inside a host call: the host's thread may
// have spent the wait answering that very call (a slow host), and the thread
// then ends at once.
constexpr DWORD kUnloadBoundMs = 1200;
constexpr DWORD kHostCallGraceMs = 500;

void ForgetThread() {
    if (g_thread) CloseHandle(g_thread);
    if (g_threadDone) CloseHandle(g_threadDone);
    g_thread = g_threadDone = nullptr;
}

// Everything the window thread does; its objects are gone when it returns.
void RunWindowThread() {
    if (g_setupWindow.load()) return;  // a setup window runs already
    ComApartment apartment;
    TabControl::RegisterClasses();
    // One icon for every window of the thread, loaded before any of them.
    HICON icon = static_cast<HICON>(
        LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(IDI_STATS), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    auto setup = std::make_unique<Setup>(icon);
    g_setupWindow = setup.get();
    setup->RunModal(nullptr);
    g_setupHandle = nullptr;
    const bool unloading = g_unloading.load();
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
    g_setupWindow = nullptr;
}

DWORD WINAPI UiThreadProc(void* done) {
    g_threadEntered = true;
    const ThreadExit exit;
    if (!g_closing.load()) RunWindowThread();
    // Sets the event inside the system and ends there: once the host's
    // thread sees it, no instruction of this library runs on this thread.
    exit.SignalEventAndExit(static_cast<HANDLE>(done));
}

}  // namespace

void StartUiThread() {
    if (g_setupWindow.load() && !CloseAllWindows()) return;  // the old one would refuse to run anyway
    if (g_threadDone && WaitForSingleObject(g_threadDone, 0) == WAIT_OBJECT_0) ForgetThread();
    if (g_threadDone) return;  // an old thread that never ended: leave it be
    g_closing = false;
    g_threadEntered = false;
    g_districtResetPending = false;
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!done) return;
    HANDLE thread = CreateThread(nullptr, 0, &UiThreadProc, done, 0, nullptr);
    if (!thread) {
        CloseHandle(done);
        return;
    }
    g_thread = thread;
    g_threadDone = done;
}

bool CloseAllWindows(DWORD boundMs) {
    if (!g_threadDone) return true;
    if (WaitForSingleObject(g_threadDone, 0) != WAIT_OBJECT_0) {
        // The flag first, then the window: either this thread sees the
        // window's handle, or the window sees the flag as it opens.
        g_closing = true;
        if (HWND setup = g_setupHandle.load()) PostMessageA(setup, WM_CLOSE, 0, 0);
        if (!WaitKeepingComFlowing(g_threadDone, boundMs)) return false;
    }
    ForgetThread();
    return true;
}

namespace {

// Closes, with the grace above for a thread inside a host call; false when
// the thread is stuck (on the loader lock, most likely).
bool CloseUnlessStuck() {
    if (CloseAllWindows(kUnloadBoundMs)) return true;
    return g_inHostCall.load() && CloseAllWindows(kHostCallGraceMs);
}

}  // namespace

void ExitInstance(bool processExit) {
    if (processExit || !g_threadDone) return;
    g_unloading = true;
    if (!g_threadEntered.load() && WaitForSingleObject(g_threadDone, 0) != WAIT_OBJECT_0) {
        // Still in the system's thread start, which waits for the loader
        // lock this unload holds: it would go on into an unloaded library.
        TerminateThread(g_thread, 1);
    } else if (!CloseUnlessStuck()) {
        // The thread is stuck (on the loader lock this unload holds, most
        // likely). It must not run again once the library is gone.
        TerminateThread(g_thread, 1);
        g_setupWindow = nullptr;
        g_setupHandle = nullptr;
    }
    ForgetThread();
}

bool UiThreadControl::Running() { return g_setupWindow.load() != nullptr; }

bool UiEngineHooks::WindowsRunning() { return g_setupWindow.load() != nullptr; }
bool UiEngineHooks::CallAreaWindowOpen() { return g_callAreaWindow.load() != nullptr; }

void UiEngineHooks::PostStatsUpdate() {
    if (HWND setup = g_setupHandle.load()) PostMessageA(setup, WM_STATS_UPDATE, 0, 0);
}

void UiEngineHooks::ResetCallAreaMarks() {
    // One reset waiting is enough: it runs before the refreshes posted after
    // it. Removals faster than 40 districts repaint would otherwise pile up
    // resets ahead of everything else, the close message included.
    HWND setup = g_setupHandle.load();
    if (setup && !g_districtResetPending.exchange(true)) PostMessageA(setup, kResetDistrictsMessage, 0, 0);
}

bool TakeDistrictReset() { return g_districtResetPending.exchange(false); }

void NoteSetupWindowOpen(HWND setup) {
    g_setupHandle = setup;
    if (g_closing.load()) PostMessageA(setup, WM_CLOSE, 0, 0);
}

bool WindowsClosing() { return g_closing.load(); }

HostCallInProgress::HostCallInProgress() { g_inHostCall = true; }
HostCallInProgress::~HostCallInProgress() { g_inHostCall = false; }
