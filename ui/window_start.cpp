#include "ui/window_start.h"

#include "engine/contest_state.h"
#include "platform/profile.h"

namespace {

bool IsOldHostVersion(const Text& version) {
    for (const char* old : {"2.18", "2.17", "2.16", "2.15", "2.14", "2.14R"})
        if (version == old) return true;
    return false;
}

void WriteStart(const char* value) { WriteProfileText(g_iniPath, g_iniSection, "Start", value); }

}  // namespace

void WindowStartAtReset(FrontEnd& windows) {
    bool exportRun;
    Text hostVersion;
    {
        StateLock lock;
        exportRun = g_cabrilloExport != 0;
        hostVersion = g_hostVersion;
    }
    if (exportRun) WriteStart("1");
    const int startFlag = LeadingDecimal(ReadProfileText(g_iniPath, g_iniSection, "Start"));
    {
        StateLock lock;
        g_startFlag = startFlag;
    }
    if (startFlag != 0) {
        WriteStart("0");
        return;
    }
    if (windows.WindowsRunning()) return;
    if (!IsOldHostVersion(hostVersion) && !windows.StartWindowThread()) return;
    WriteStart("1");
}
