// The front end: everything the contest engine asks of the windows that sit
// above it, as one interface. Every call has a do-nothing default, which is
// what the portable builds, the engine's own tests and the fuzz targets run
// with: no window exists. The plug-in installs its Windows front end once,
// when the library loads; a test installs its own in place of it. What the
// Cabrillo export asks of the user has its own seam at the reports' level
// (reports/cabrillo_front_end.h).
//
// Threads: every call comes from the host's thread, never while the state
// lock is held (engine/contest_state.h). None of them waits for the window
// thread: what reaches the windows is posted.
#pragma once

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // True while a window thread is starting or its setup window is open.
    virtual bool WindowsRunning() { return false; }
    // True while the call-area window is open.
    virtual bool CallAreaWindowOpen() { return false; }
    // Posts the refresh message to the setup window; false when it could not
    // (no setup window to take it).
    virtual bool PostStatsUpdate() { return false; }
    // Asks the window thread to paint every district of the call-area window
    // green again and forget its marks (a QSO left the log).
    virtual void ResetCallAreaMarks() {}
    // The window start of a reset (ui/window_start.h), after the header
    // editor of an export run.
    virtual void StartWindows() {}
    // Starts a window thread, after any earlier one has ended (a bounded
    // wait); false when none was started.
    virtual bool StartWindowThread() { return false; }
};

// The front end in force (never null).
FrontEnd& TheFrontEnd();
// Puts `frontEnd` in force; null puts the do-nothing one back. Done before
// any other thread runs; the caller keeps the object alive while in force.
void InstallFrontEnd(FrontEnd* frontEnd);
