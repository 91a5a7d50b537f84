#include "ui/ui_state.h"

std::atomic<Multiplier*> g_dxccWindow{nullptr};
std::atomic<Multiplier_Mult*> g_dxccExtWindow{nullptr};
std::atomic<Call_Area*> g_callAreaWindow{nullptr};
std::atomic<int> g_windowsOnTop{0};
Text g_currentCall;
TextList g_bandSlotNames;
int32_t g_currentBand = -1;
double g_lastFrequency = 0.0;
int32_t g_areaBand = 10;

void ResetUiToLoadState() {
    g_dxccWindow = nullptr;
    g_dxccExtWindow = nullptr;
    g_callAreaWindow = nullptr;
    g_windowsOnTop = 0;
    g_currentCall.clear();
    g_bandSlotNames.clear();
    g_currentBand = -1;
    g_lastFrequency = 0.0;
    g_areaBand = 10;
}
