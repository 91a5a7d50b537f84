// The library as a whole: what happens at load and unload, and the few
// exports that talk to the user directly.
#pragma once

// From the first call on, the summary is produced as HTML.
void SetHtmlOutput();

// The answer to the host's "setup" menu item: a message box (on Windows).
void ShowSetupMessage();

// The text of that message box.
extern const char* const kSetupMessage;  // "No additional setup for this plugin"

// What a reset asks of the windows: the window start (on Windows the window
// thread's start; natively whatever a test installs). Called on the host's
// thread without the state lock.
class AppHooks {
public:
    virtual ~AppHooks() = default;
    virtual void StartWindows() {}
};

// The hooks in force (never null). Passing null restores the do-nothing set.
AppHooks& AppHooksInUse();
void SetAppHooks(AppHooks* hooks);

// Puts the whole library back in its load state: the engine's values, the
// Cabrillo header, the window state. For tests, with no window thread running.
void ResetLibraryToLoadState();
