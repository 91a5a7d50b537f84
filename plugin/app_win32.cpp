// The library on Windows: load and unload, and the hooks through which the
// engine, the reports and a reset reach the user.
#include <windows.h>

#include "engine/engine_hooks.h"
#include "plugin/app.h"
#include "reports/cabrillo_dialog.h"
#include "reports/report_hooks.h"
#include "ui/ui_state.h"

namespace {

// The owner of our message boxes: the thread's active window, or none.
HWND MessageOwner() { return GetActiveWindow(); }

class Win32EngineHooks : public EngineHooks {
public:
    bool WindowsRunning() override { return g_setupWindow.load() != nullptr; }
    bool CallAreaWindowOpen() override { return g_callAreaWindow.load() != nullptr; }
};

class Win32ReportHooks : public ReportHooks {
public:
    void ShowOutputMessage(const Text& text) override {
        MessageBoxA(MessageOwner(), text.c_str(), "Output", MB_OK | MB_ICONINFORMATION);
    }
    bool EditCabrilloHeader(CabrilloHeader& header) override { return RunCabrilloHeaderDialog(header); }
};

Win32EngineHooks g_engineHooks;
Win32ReportHooks g_reportHooks;

}  // namespace

void ShowSetupMessage() { MessageBoxA(MessageOwner(), kSetupMessage, nullptr, MB_OK); }

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        DisableThreadLibraryCalls(instance);
        SetHooks(&g_engineHooks);
        SetReportHooks(&g_reportHooks);
        break;
    case DLL_PROCESS_DETACH:
        SetHooks(nullptr);
        SetReportHooks(nullptr);
        break;
    }
    return TRUE;
}
