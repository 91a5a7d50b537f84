// The library on Windows: load and unload, and the hooks through which the
// engine, the reports and a reset reach the user.
#include <windows.h>

#include "engine/engine_hooks.h"
#include "plugin/app.h"
#include "reports/cabrillo_dialog.h"
#include "reports/report_hooks.h"
#include "ui/window_start.h"
#include "ui/window_thread.h"

namespace {

// The owner of our message boxes: the thread's active window, or none.
HWND MessageOwner() { return GetActiveWindow(); }

class Win32ReportHooks : public ReportHooks {
public:
    void ShowOutputMessage(const Text& text) override {
        MessageBoxA(MessageOwner(), text.c_str(), "Output", MB_OK | MB_ICONINFORMATION);
    }
    bool EditCabrilloHeader(CabrilloHeader& header) override { return RunCabrilloHeaderDialog(header); }
};

class Win32AppHooks : public AppHooks {
public:
    void StartWindows() override {
        UiThreadControl thread;
        WindowStartAtReset(thread);
    }
};

UiEngineHooks g_engineHooks;
Win32ReportHooks g_reportHooks;
Win32AppHooks g_appHooks;

}  // namespace

void ShowSetupMessage() { MessageBoxA(MessageOwner(), kSetupMessage, nullptr, MB_OK); }

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        DisableThreadLibraryCalls(instance);
        SetHooks(&g_engineHooks);
        SetReportHooks(&g_reportHooks);
        SetAppHooks(&g_appHooks);
        break;
    case DLL_PROCESS_DETACH:
        // A null `reserved`: FreeLibrary; else the process is ending.
        ExitInstance(reserved != nullptr);
        SetHooks(nullptr);
        SetReportHooks(nullptr);
        SetAppHooks(nullptr);
        break;
    }
    return TRUE;
}
