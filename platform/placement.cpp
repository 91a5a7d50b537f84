/*
 * Decides where a window opens. The stored corner stays when some work area lets the title bar be
 * grabbed; otherwise the window is clamped into the area it overlaps most, or into the closest one
 * when none overlaps. The arithmetic runs on 64-bit boxes, and only the clamped corner goes back
 * to int.
 */
#include "platform/placement.h"

#include <algorithm>
#include <cstdint>

namespace {

// Coordinates in 64 bits: a stored place near the limits of 32 bits plus a
// width must not wrap.
struct Box {
    int64_t left, top, right, bottom;
};

Box BoxOf(const ScreenArea& a) { return {a.left, a.top, a.right, a.bottom}; }

int64_t Overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
    return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

int64_t Gap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) { return std::max<int64_t>({0, b0 - a1, a0 - b1}); }

bool CanGrab(const Box& window, const Box& area) {
    const int64_t width = window.right - window.left;
    // The grab strip is kGrabWidth wide, or the whole width of a narrower window, and at least 1,
    // so a zero-width window with zero overlap never passes.
    const int64_t need = std::max<int64_t>(1, std::min<int64_t>(kGrabWidth, width));
    // Example: with an area top of 0 and bottom of 1080, a window top of 1060 passes (1060 <=
    // 1060), while 1061 does not.
    return window.top >= area.top && window.top <= area.bottom - kGrabHeight &&
           Overlap(window.left, window.right, area.left, area.right) >= need;
}

// Moves [from, from + size) inside [low, high) no further than it must; the
// low end wins when it does not fit.
int64_t Inside(int64_t from, int64_t size, int64_t low, int64_t high) {
    return std::max(low, std::min(from, high - size));
}

}  // namespace

ScreenPoint PlaceWindow(int left, int top, int width, int height, const std::vector<ScreenArea>& workAreas) {
    // Negative sizes count as zero, so right and bottom never fall before left and top.
    const Box window{left, top, int64_t(left) + std::max(0, width), int64_t(top) + std::max(0, height)};
    if (workAreas.empty()) return {left, top};
    for (const ScreenArea& a : workAreas)
        if (CanGrab(window, BoxOf(a))) return {left, top};

    const ScreenArea* nearest = nullptr;
    int64_t bestOverlap = -1, bestGap = 0;
    for (const ScreenArea& a : workAreas) {
        const Box area = BoxOf(a);
        const int64_t overlap = Overlap(window.left, window.right, area.left, area.right) *
                                Overlap(window.top, window.bottom, area.top, area.bottom);
        const int64_t dx = Gap(window.left, window.right, area.left, area.right);
        const int64_t dy = Gap(window.top, window.bottom, area.top, area.bottom);
        // Squares of up to 2^33 fit in 64 bits.
        const int64_t gap = dx * dx + dy * dy;
        // Any positive overlap beats every gap, and gaps decide only while no area overlaps.
        // Strict comparisons keep the first area listed on a tie.
        const bool better = !nearest || overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && gap < bestGap);
        if (better) {
            nearest = &a;
            bestOverlap = overlap;
            bestGap = gap;
        }
    }
    const Box area = BoxOf(*nearest);
    // Each axis is clamped on its own. Example: left 1900 and width 400 on an area spanning 0 to
    // 1920 give max(0, min(1900, 1520)) = 1520.
    return {static_cast<int>(Inside(window.left, window.right - window.left, area.left, area.right)),
            static_cast<int>(Inside(window.top, window.bottom - window.top, area.top, area.bottom))};
}
