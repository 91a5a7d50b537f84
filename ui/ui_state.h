// The library-wide values of the windows: which windows are open, the
// "Window on top" choice, and what the refresh remembers between passes.
//
// Threads: the window thread owns every window and writes these values. The
// host's thread reads only whether the call-area window is open (an atomic
// pointer); whether the window thread runs is the window thread object's to
// say (ui/window_thread.h).
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/text.h"

class Multiplier;
class Multiplier_Mult;
class Call_Area;

// The call-area window while it is open, else null: what the host's thread
// reads to know whether a removed QSO must reset the districts. The setup
// window publishes it as it opens and closes the window (its own record of
// an open view is the window object it holds).
extern std::atomic<Call_Area*> g_callAreaWindow;
// ---- What the windows show: the window thread's alone --------------------------
// Written and read by the refresh on the window thread; never by the host's
// thread, so they need no lock. They outlive one window thread (a window
// thread starts only once the one before it has ended), as the area band
// must: it survives the setup window's closing and opening.

// The call in the host's entry field at the last refresh.
extern Text g_currentCall;
// Band slot of the host's frequency at the last refresh that found one; -1
// before any.
extern int32_t g_currentBand;
// The host's frequency (Hz) when "<SP1>" was last sent; 0 before.
extern double g_lastFrequency;

// Puts every value above back to its load state (tests; nothing may run on
// the window thread then).
void ResetUiToLoadState();
