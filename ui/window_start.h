// The window start of a reset: whether this reset starts the window thread.
//
// The settings key "Start" works as a toggle between resets: a reset that
// finds "0" and no window thread starts one and leaves "1"; the next reset
// finds "1", starts nothing and leaves "0". An export run writes "1" first,
// so it never starts the thread and leaves "0". The host versions 2.14 to
// 2.18 never get the windows, but the key toggles all the same.
//
// A setup window that is closing (the operator pressed Esc and its thread is
// still ending) is no setup window: the reset starts a fresh thread once the
// old one has ended. When the old thread does not end in time nothing is
// started and nothing written, so the next reset tries again.
#pragma once

#include "engine/front_end.h"

// Runs on the host's thread inside a reset, after the header editor of an
// export run; `windows` says whether a window thread runs and starts one.
// Takes the state lock only for memory: to read the export flag and the
// host version, and to write the start flag (g_startFlag) it read from the
// settings.
void WindowStartAtReset(FrontEnd& windows);
