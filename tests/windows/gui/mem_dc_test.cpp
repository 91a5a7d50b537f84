// The off-screen device context (views/mem_dc.h) that the views paint
// through, on a picture whose pixels are read back.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/handles.h"
#include "tests/windows/gui/canvas.h"
#include "views/mem_dc.h"

namespace {

TEST(MemDc, CoversTheClipBoxInTheTargetsCoordinatesAndCopiesAtTheEnd) {
    Canvas target(100, 80, RGB(255, 255, 255));
    IntersectClipRect(target.Dc(), 20, 30, 60, 70);
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    {
        CMemDC dc(target.Dc());
        ASSERT_TRUE(dc.IsOffScreen());
        const RECT clip{20, 30, 60, 70};
        EXPECT_TRUE(EqualRect(&dc.Area(), &clip));
        memory = dc.Get();
        bitmap = dc.OffScreenBitmap();
        EXPECT_NE(memory, target.Dc());
        Brush red = SolidBrush(RGB(255, 0, 0));
        RECT all{0, 0, 100, 80};
        FillRect(dc.Get(), &all, red.Get());
        SetPixel(dc.Get(), 25, 35, RGB(0, 0, 255));
        EXPECT_EQ(target.At(25, 35), RGB(255, 255, 255));  // nothing on the target yet
    }
    struct Probe {
        int x, y;
        COLORREF colour;
    } probes[] = {
        {25, 35, RGB(0, 0, 255)}, {20, 30, RGB(255, 0, 0)},    {59, 69, RGB(255, 0, 0)},
        {60, 70, RGB(255, 255, 255)}, {19, 30, RGB(255, 255, 255)}, {20, 29, RGB(255, 255, 255)},
        {5, 5, RGB(255, 255, 255)},
    };
    for (const Probe& p : probes) EXPECT_EQ(target.At(p.x, p.y), p.colour) << p.x << "," << p.y;
    // Both released (Windows would refuse to delete a bitmap still selected;
    // Wine defers it, so the order is not seen here).
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_EQ(GetObjectType(memory), 0u);
}

TEST(MemDc, AnEmptyClipBoxIsDrawnIntoDirectly) {
    Canvas target(50, 50, RGB(255, 255, 255));
    IntersectClipRect(target.Dc(), 10, 10, 10, 10);
    CMemDC dc(target.Dc());
    EXPECT_FALSE(dc.IsOffScreen());
    EXPECT_EQ(dc.Get(), target.Dc());
}

}  // namespace
