// The window start of a reset: whether this reset starts the window thread.
//
// The settings key "Start" works as a toggle between resets: a reset that
// finds "0" and no window thread starts one and leaves "1"; the next reset
// finds "1", starts nothing and leaves "0". An export run writes "1" first,
// so it never starts the thread and leaves "0". The host versions 2.14 to
// 2.18 never get the windows, but the key toggles all the same.
#pragma once

// The window thread as the window start sees it.
class WindowThreadControl {
public:
    virtual ~WindowThreadControl() = default;
    // True while a setup window exists.
    virtual bool Running() = 0;
    // Starts the window thread (closing a running one first); never waits
    // for the new thread.
    virtual void Start() = 0;
};

// Runs on the host's thread inside a reset, after the header editor of an
// export run. Takes the state lock only to read the export flag and the
// host version.
void WindowStartAtReset(WindowThreadControl& thread);
