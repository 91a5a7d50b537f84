// Where the plug-in's windows open, and how they remember it: each window
// keeps its top-left corner in two settings keys, and one position pair is
// shared between all of them (the last position any of them read or wrote).
// A window whose position equals the pair writes nothing when the mouse
// rests on it; a window that differs writes its keys, even when they
// already hold that value.
//
// Window thread only.
#pragma once

#include <windows.h>

#include <cstdint>

// The shared pair, screen coordinates.
extern int32_t g_lastWindowLeft;
extern int32_t g_lastWindowTop;

// A window's two keys and the position used when a key is missing, not a
// number or 0.
struct WindowPositionKeys {
    const char* xKey;
    const char* yKey;
    int defaultLeft;
    int defaultTop;
};

// Reads the keys into the pair and moves the window's top-left corner there
// (size and z-order kept).
void MoveToStoredPosition(HWND window, const WindowPositionKeys& keys);

// The mouse is over the window: writes each coordinate of its position that
// differs from the pair (as signed decimal text) and keeps it in the pair.
void RememberPosition(HWND window, const WindowPositionKeys& keys);
