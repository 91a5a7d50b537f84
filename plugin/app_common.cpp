/*
 * Resetting restores the engine, then a fresh default Cabrillo log, then the UI; SetHtmlOutput
 * sets its flag under StateLock.
 */
#include "engine/contest_state.h"
#include "reports/cabrillo_log.h"
#include "ui/ui_state.h"
#include "plugin/app.h"

const char* const kSetupMessage = "No additional setup for this plugin";

void SetHtmlOutput() {
    StateLock lock;
    g_htmlOutput = 1;
}

void ResetLibraryToLoadState() {
    ResetEngineToLoadState();
    g_cabrilloLog = CCabrilloLog();
    ResetUiToLoadState();
}
