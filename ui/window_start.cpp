/*
 * Decides at a reset whether to start the window thread, flipping the "Start" setting between 0
 * and 1.
 */
#include "ui/window_start.h"

#include "engine/contest_state.h"
#include "engine/settings.h"

namespace {

bool IsOldHostVersion(const Text& version) {
    for (const char* old : {"2.18", "2.17", "2.16", "2.15", "2.14", "2.14R"})
        if (version == old) return true;
    return false;
}

}  // namespace

void WindowStartAtReset(FrontEnd& windows) {
    bool exportRun;
    Text hostVersion;
    {
        StateLock lock;
        exportRun = g_cabrilloExport != 0;
        hostVersion = g_hostVersion;
    }
    if (exportRun) WriteSettingNumber(kStartSetting, 1);
    const int startFlag = ReadSettingNumber(kStartSetting);
    {
        StateLock lock;
        g_startFlag = startFlag;
    }
    if (startFlag != 0) {
        WriteSettingNumber(kStartSetting, 0);
        return;
    }
    if (windows.WindowsRunning()) return;
    // An old host version skips the start but still writes 1; a failed start returns with nothing
    // written.
    if (!IsOldHostVersion(hostVersion) && !windows.StartWindowThread()) return;
    WriteSettingNumber(kStartSetting, 1);
}
