// What the contest engine asks of the windows above it. The plug-in installs
// the Windows versions when it loads; without them every hook does nothing
// and no window exists, which is what the portable builds and the engine's
// own tests start from.
//
// The engine calls these on the host's thread and never while it holds the
// state lock. None of them may wait for the window thread: they post.
#pragma once

class EngineHooks {
public:
    virtual ~EngineHooks() = default;
    // True while the window thread runs (its setup window exists).
    virtual bool WindowsRunning() { return false; }
    // True while the call-area window is open.
    virtual bool CallAreaWindowOpen() { return false; }
    // Posts the refresh message to the setup window.
    virtual void PostStatsUpdate() {}
    // Asks the window thread to paint every district of the call-area window
    // green again and forget its marks (a QSO left the log).
    virtual void ResetCallAreaMarks() {}
};

// The hooks in force (never null). Passing null restores the do-nothing set.
EngineHooks& Hooks();
void SetHooks(EngineHooks* hooks);
