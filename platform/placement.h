// Where a window opens on the desktop: at its stored place when the operator
// can grab its title bar there, else on the nearest monitor.
//
// The rule, over the work areas of the monitors (the screen less the task
// bar and the like):
//  - A stored place is kept when, on one work area, the window's top edge
//    lies inside the area and at least kGrabHeight pixels above its bottom,
//    and at least kGrabWidth pixels of the window's width (all of it when it
//    is narrower) lie over the area. So a window hanging off an edge, or at
//    negative places on a monitor left of or above the primary one, stays
//    where the operator put it.
//  - Otherwise the window moves wholly inside the work area nearest to its
//    stored rectangle (the largest overlap; without any overlap, the
//    shortest distance; the first area listed on a tie), each coordinate
//    moved no further than it must. A window larger than that area keeps
//    its top-left corner at the area's top-left corner.
// With no work area at all the stored place is kept.
//
// A pure function, the same on every platform; the Windows side lists the
// monitors (views/window_position.h).
#pragma once

#include <vector>

constexpr int kGrabHeight = 20;
constexpr int kGrabWidth = 50;

// A rectangle in screen coordinates: right and bottom lie just outside.
struct ScreenArea {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint& other) const { return x == other.x && y == other.y; }
};

// The top-left corner at which a window of `width` x `height` pixels, stored
// at (`left`, `top`), opens on monitors with these work areas.
ScreenPoint PlaceWindow(int left, int top, int width, int height, const std::vector<ScreenArea>& workAreas);
