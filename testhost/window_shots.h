// What the test host, the window tests and the benchmark do to the
// plug-in's windows from outside: find them, find a dialog by its caption,
// read a window's text, take their picture from the screen, click a tab.
// Windows only.
//
// The picture and the click send messages or read the screen: call them
// from a thread that the plug-in's window thread never waits for (not the
// thread of the host's automation object).
#pragma once

#include <windows.h>

#include <vector>

#include "platform/text.h"

// The plug-in's visible top-level windows in this process, told apart by
// their controls (resources/resource_ids.h), not by their titles: reading a
// title sends a message, which the window thread may not answer while it
// waits for the host's thread. Null when not open; a view dismissed with Esc
// is hidden before it is freed, so it counts as gone.
struct PluginWindows {
    HWND setup = nullptr, dxcc = nullptr, dxccExt = nullptr, callArea = nullptr;
    DWORD thread = 0;  // the setup window's thread
    int others = 0;    // other visible windows of this process (a message box, say)

    int Count() const { return !!setup + !!dxcc + !!dxccExt + !!callArea; }
    bool EveryWindowUp() const { return Count() == 4; }
};
// Sends no message, so it is safe on any thread, the host's included.
PluginWindows FindPluginWindows();

// The id of a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

// A window's text (WM_GETTEXT, whatever its length). A sent message: the
// window's thread must answer it.
Text WindowText(HWND window);
// A visible dialog ("#32770") of this process with this caption, of thread
// `thread` when it is not 0; null when there is none. Reads the caption of
// each dialog (WindowText): call it where their threads answer.
HWND FindDialogByCaption(const Text& caption, DWORD thread = 0);

// The pixels of a window as it stands on the screen (title bar and frame
// included), as rows of RGB, top row first.
bool CaptureWindow(HWND window, int& width, int& height, std::vector<unsigned char>& rgb);

// A click on tab `index` of a tab control, as the mouse makes it.
void ClickTab(HWND tab, int index);
