// Where the plug-in's windows open, and how they remember it: each window
// keeps its top-left corner in two settings keys, and one position pair is
// shared between all of them (the last position any of them read or wrote).
// A window whose position equals the pair writes nothing when the mouse
// rests on it; a window that differs writes its keys, even when they
// already hold that value.
//
// A window opens at its stored place when its title bar can be grabbed
// there, else on the nearest monitor (platform/placement.h). The pair holds
// the stored place, so a window that had to be moved writes its new place
// once the mouse rests on it.
//
// Window thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "engine/settings.h"
#include "platform/placement.h"

// The shared pair, screen coordinates.
extern int32_t g_lastWindowLeft;
extern int32_t g_lastWindowTop;

// A window's two keys (engine/settings.h). A key that is missing, not a
// number or 0 gives the window's default place, the key's missing value.
struct WindowPositionKeys {
    const SettingKey& x;
    const SettingKey& y;
};

// Reads the keys into the pair and moves the window's top-left corner there,
// or onto the nearest monitor (size and z-order kept, never activating it).
void MoveToStoredPosition(HWND window, const WindowPositionKeys& keys);

// The mouse is over the window: writes each coordinate of its position that
// differs from the pair (as signed decimal text) and keeps it in the pair.
void RememberPosition(HWND window, const WindowPositionKeys& keys);

// The work areas of the monitors now, the primary monitor's first.
std::vector<ScreenArea> MonitorWorkAreas();
