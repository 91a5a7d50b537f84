// The window thread: started by a reset, ended by a restart or by the
// library's unload, and the hooks through which the engine reaches it.
//
// Two threads meet here. The host's thread starts and ends the window
// thread and posts to it; it never sends to it and every wait it makes is
// bounded and keeps COM calls flowing (a call the window thread makes into
// the host's automation object runs on the host's thread, and only while
// that thread pumps messages). The window thread runs the setup window and
// everything it opens.
#pragma once

#include <windows.h>

#include "engine/engine_hooks.h"
#include "ui/window_start.h"

// ---- The host's thread ----------------------------------------------------------

// Starts the window thread, closing a running one first (bounded); returns
// without waiting for the new thread.
void StartUiThread();
// Asks the window thread to close every window and end, and waits for it to
// be gone, at most `boundMs`, keeping COM calls flowing. True when it ended
// (or none ran).
bool CloseAllWindows(DWORD boundMs = 5000);
// The library's unload: at process exit nothing is waited for (the other
// threads are gone already); otherwise every window closes and the window
// thread leaves the library's code before the unload goes on. A window
// thread that does not end in time is stopped, so that it can never run
// code of an unloaded library.
void ExitInstance(bool processExit);

// The window thread as the window start of a reset sees it.
class UiThreadControl : public WindowThreadControl {
public:
    bool Running() override;
    void Start() override { StartUiThread(); }
};

// What the engine asks of the windows, on Windows: it posts.
class UiEngineHooks : public EngineHooks {
public:
    bool WindowsRunning() override;
    bool CallAreaWindowOpen() override;
    void PostStatsUpdate() override;
    void ResetCallAreaMarks() override;
};

// ---- The window thread ----------------------------------------------------------

// The setup window has its handle: from now on the host's thread can close it.
// When closing has begun already, the window ends at once.
void NoteSetupWindowOpen(HWND setup);
// True once the host's thread has begun to close the windows: the refresh
// and the district reset then do nothing more.
bool WindowsClosing();
// Takes the posted district reset (the message handler calls it first);
// false when none was pending.
bool TakeDistrictReset();

// Marks the window thread as inside a call into the host's automation
// object for its lifetime. Such a call ends only once the host's thread has
// answered it, which a waiting host's thread does (it keeps COM flowing):
// an unload waits for it rather than stop the thread in the middle of COM.
class HostCallInProgress {
public:
    HostCallInProgress();
    ~HostCallInProgress();
    HostCallInProgress(const HostCallInProgress&) = delete;
    HostCallInProgress& operator=(const HostCallInProgress&) = delete;
};
