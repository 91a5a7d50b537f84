// vokt-host with the plug-in's windows up: the host's automation object on
// the main thread (the entry field and the frequency as the options say),
// the settings that make the reset start the window thread, and after the
// replay the host's part while the windows are open: the call check as the
// heartbeat of their refresh, the main thread pumping messages between
// calls so that the window thread's calls into the host are answered.
// Windows only.
#pragma once

#include "platform/text.h"
#include "testhost/plugin_api.h"

struct WindowsOptions {
    bool enabled = false;
    double seconds = 0;           // how long the windows stay up; 0: until the setup window is closed
    double frequencyHz = 14080000;
    Text entry;                   // the call in the host's entry field
    // What the host knows of the entry's call and passes with each call
    // check: its entity key, continent and area text (from the country file).
    Text entryCountry, entryContinent, entryArea;
    bool multHints = false;       // the view windows' "Mult hints" switched on
    Text screenshotDir;           // write a picture of every window there, then end
};

class WindowsSession {
public:
    // Before the replay, in the host's working folder: COM on this thread, the
    // automation object, the settings for the window start (and for the
    // pictures: every view open, the windows apart).
    explicit WindowsSession(const WindowsOptions& options);
    ~WindowsSession();
    WindowsSession(const WindowsSession&) = delete;
    WindowsSession& operator=(const WindowsSession&) = delete;

    // After the replay: keeps the windows up, or takes the pictures. Writes
    // what it did to `report`; false when the windows did not come up.
    bool Run(const PluginApi& api, Text& report);

private:
    struct Impl;
    Impl* m_impl;
};
