/*
 * Defines the shared UI values with their load-state values, which ResetUiToLoadState puts back.
 */
#include "ui/ui_state.h"

std::atomic<Call_Area*> g_callAreaWindow{nullptr};
Text g_currentCall;
int32_t g_currentBand = -1;
double g_lastFrequency = 0.0;

void ResetUiToLoadState() {
    g_callAreaWindow = nullptr;
    g_currentCall.clear();
    g_currentBand = -1;
    g_lastFrequency = 0.0;
}
