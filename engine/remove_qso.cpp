// Removing a QSO.
#include "engine/bad_qso_file.h"
#include "engine/contest_state.h"
#include "engine/engine.h"
#include "engine/front_end.h"

int RemoveQso(const char* call, const HostDateTime* qsoTime, const char* mode, const char* band) {
    const DateTime time = DateTime::FromHost(qsoTime);
    bool removed = false;
    Text badQsoFile;
    {
        StateLock lock;
        // Only the first match is removed. A miss still runs the steps below.
        const long index = g_log.FindFirst(ViewFromHost(call), ViewFromHost(band), ViewFromHost(mode), time);
        if (index >= 0) {
            g_log.RemoveAt(static_cast<size_t>(index));
            removed = true;
        }
        // With the log empty, the bands and multiplier tables are cleared whether or not this call
        // removed anything.
        if (g_log.empty()) {
            g_bandsUsed.clear();
            ClearMultiplierTables();
        }
        badQsoFile = g_badQsoFileName;
        g_refreshPending = 1;
    }
    FrontEnd& hooks = TheFrontEnd();
    if (removed && hooks.CallAreaWindowOpen()) hooks.ResetCallAreaMarks();
    // Runs outside the lock with the name copied inside it, and runs even when nothing was
    // removed.
    BadQsoFile::RewriteWithout(badQsoFile, call, time);
    if (hooks.WindowsRunning()) hooks.PostStatsUpdate();
    // Reports 1 in every case.
    return 1;
}
