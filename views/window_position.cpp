#include "views/window_position.h"

#include "engine/contest_state.h"
#include "platform/profile.h"
#include "platform/win32/window.h"

int32_t g_lastWindowLeft = 0;
int32_t g_lastWindowTop = 0;

namespace {

int32_t ReadCoordinate(const char* key, int defaultValue) {
    const int value = LeadingDecimal(ReadProfileText(g_iniPath, g_iniSection, key));
    return value == 0 ? defaultValue : value;
}

}  // namespace

void MoveToStoredPosition(HWND window, const WindowPositionKeys& keys) {
    g_lastWindowLeft = ReadCoordinate(keys.xKey, keys.defaultLeft);
    g_lastWindowTop = ReadCoordinate(keys.yKey, keys.defaultTop);
    Window(window).MoveTo(g_lastWindowLeft, g_lastWindowTop);
}

void RememberPosition(HWND window, const WindowPositionKeys& keys) {
    const RECT r = Window(window).ScreenRect();
    if (r.left != g_lastWindowLeft) {
        g_lastWindowLeft = r.left;
        WriteProfileText(g_iniPath, g_iniSection, keys.xKey, Format("%d", static_cast<int>(r.left)));
    }
    if (r.top != g_lastWindowTop) {
        g_lastWindowTop = r.top;
        WriteProfileText(g_iniPath, g_iniSection, keys.yKey, Format("%d", static_cast<int>(r.top)));
    }
}
