// The library on Windows: load and unload, and the front ends through which
// the engine and a reset reach the windows, and the Cabrillo export the user.
#include <windows.h>

#include "engine/front_end.h"
#include "plugin/app.h"
#include "reports/cabrillo_dialog.h"
#include "reports/cabrillo_front_end.h"
#include "ui/setup_window.h"
#include "ui/ui_state.h"
#include "ui/window_start.h"
#include "ui/window_thread.h"

namespace {

// The owner of our message boxes: the thread's active window, or none.
HWND MessageOwner() { return GetActiveWindow(); }

class Win32FrontEnd : public FrontEnd, public CabrilloFrontEnd {
public:
    bool WindowsRunning() override { return m_windowThread.Running(); }
    bool CallAreaWindowOpen() override { return g_callAreaWindow.load() != nullptr; }
    bool PostStatsUpdate() override { return m_windowThread.Post(WM_STATS_UPDATE); }
    void ResetCallAreaMarks() override { m_windowThread.PostDistrictReset(); }
    void StartWindows() override { WindowStartAtReset(*this); }
    bool StartWindowThread() override { return m_windowThread.StartUiThread(); }

    bool EditCabrilloHeader(CabrilloHeader& header) override { return RunCabrilloHeaderDialog(header); }
    void ShowOutputMessage(const Text& text) override {
        MessageBoxA(MessageOwner(), text.c_str(), "Output", MB_OK | MB_ICONINFORMATION);
    }

    // The library's unload (DllMain).
    void ExitInstance(bool processExit) { m_windowThread.ExitInstance(processExit); }

private:
    // The library's one window thread.
    WindowThread m_windowThread;
};

Win32FrontEnd g_frontEnd;

}  // namespace

void ShowSetupMessage() { MessageBoxA(MessageOwner(), kSetupMessage, nullptr, MB_OK); }

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        DisableThreadLibraryCalls(instance);
        InstallFrontEnd(&g_frontEnd);
        InstallCabrilloFrontEnd(&g_frontEnd);
        break;
    case DLL_PROCESS_DETACH:
        // A null `reserved`: FreeLibrary; else the process is ending.
        g_frontEnd.ExitInstance(reserved != nullptr);
        InstallFrontEnd(nullptr);
        InstallCabrilloFrontEnd(nullptr);
        break;
    }
    return TRUE;
}
