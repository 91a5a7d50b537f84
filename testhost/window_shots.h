// What the test host and the window tests do to the plug-in's windows from
// outside: take their picture from the screen, click a tab. Windows only.
//
// Both send messages or read the screen: call them from a thread that the
// plug-in's window thread never waits for (not the thread of the host's
// automation object).
#pragma once

#include <windows.h>

#include <vector>

// The pixels of a window as it stands on the screen (title bar and frame
// included), as rows of RGB, top row first.
bool CaptureWindow(HWND window, int& width, int& height, std::vector<unsigned char>& rgb);

// A click on tab `index` of a tab control, as the mouse makes it.
void ClickTab(HWND tab, int index);
