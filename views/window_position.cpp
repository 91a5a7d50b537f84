/*
 * Stores and restores each view window's top-left corner. MoveToStoredPosition reads a window's
 * keys into the shared pair and places it on a monitor work area. RememberPosition writes only the
 * coordinates that differ from that pair.
 */
#include "views/window_position.h"

#include "platform/win32/window.h"

int32_t g_lastWindowLeft = 0;
int32_t g_lastWindowTop = 0;

namespace {

int32_t ReadCoordinate(const SettingKey& key) {
    const int value = ReadSettingNumber(key);
    // A zero reading (the key is missing, not a number or 0) falls back to the leading number of
    // the key's missing value.
    return value == 0 ? LeadingDecimal(key.missing) : value;
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A monitor whose info cannot be read is skipped, and returning TRUE keeps the enumeration
    // going.
    if (!GetMonitorInfoA(monitor, &info)) return TRUE;
    auto& areas = *reinterpret_cast<std::vector<ScreenArea>*>(list);
    const ScreenArea area{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    if (info.dwFlags & MONITORINFOF_PRIMARY) areas.insert(areas.begin(), area);
    else areas.push_back(area);
    return TRUE;
}

}  // namespace

std::vector<ScreenArea> MonitorWorkAreas() {
    std::vector<ScreenArea> areas;
    EnumDisplayMonitors(nullptr, nullptr, &AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

void MoveToStoredPosition(HWND window, const WindowPositionKeys& keys) {
    g_lastWindowLeft = ReadCoordinate(keys.x);
    g_lastWindowTop = ReadCoordinate(keys.y);
    const RECT now = Window(window).ScreenRect();
    // The pair keeps the stored place, not where the window lands, so a moved window differs and
    // writes its new place later.
    const ScreenPoint at = PlaceWindow(g_lastWindowLeft, g_lastWindowTop, now.right - now.left, now.bottom - now.top,
                                       MonitorWorkAreas());
    Window(window).MoveTo(at.x, at.y);
}

void RememberPosition(HWND window, const WindowPositionKeys& keys) {
    const RECT r = Window(window).ScreenRect();
    if (r.left != g_lastWindowLeft) {
        g_lastWindowLeft = r.left;
        WriteSettingNumber(keys.x, r.left);
    }
    if (r.top != g_lastWindowTop) {
        g_lastWindowTop = r.top;
        WriteSettingNumber(keys.y, r.top);
    }
}
