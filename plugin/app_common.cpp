#include "engine/contest_state.h"
#include "reports/cabrillo_log.h"
#include "ui/ui_state.h"
#include "plugin/app.h"
#include "platform/hook_slot.h"

const char* const kSetupMessage = "No additional setup for this plugin";

void SetHtmlOutput() {
    StateLock lock;
    g_htmlOutput = 1;
}

namespace {
HookSlot<AppHooks> g_appHooks;
}  // namespace

AppHooks& AppHooksInUse() { return g_appHooks.Get(); }
void SetAppHooks(AppHooks* hooks) { g_appHooks.Set(hooks); }

void ResetLibraryToLoadState() {
    ResetEngineToLoadState();
    g_cabrilloLog = CCabrilloLog();
    ResetUiToLoadState();
}
