// An off-screen device context for flicker-free painting: drawing goes into
// a bitmap that covers the target's clip box, and the whole picture reaches
// the target in one block transfer when the object goes.
//
//     {
//         CMemDC dc(target);               // draw in the target's coordinates
//         FillRect(dc.Get(), &area, brush);
//     }                                    // one BitBlt to the target
//
// A printing target (or one for which no off-screen copy can be made) is
// drawn into directly. The object releases what it made, in a fixed order,
// on every path out: copy, previous bitmap back, bitmap deleted, memory
// context deleted.
#pragma once

#include <windows.h>

#include "platform/win32/handles.h"

class CMemDC {
public:
    explicit CMemDC(HDC target);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    // The context to draw into: the memory context, or the target itself
    // when drawing directly.
    HDC Get() const { return m_offScreen ? m_memory.Get() : m_target; }
    // The rectangle covered, in the target's coordinates.
    const RECT& Area() const { return m_area; }
    bool IsOffScreen() const { return m_offScreen; }
    // The off-screen bitmap (null when drawing directly).
    HBITMAP OffScreenBitmap() const { return m_bitmap.Get(); }

private:
    HDC m_target;
    MemoryDc m_memory;
    Bitmap m_bitmap;
    HGDIOBJ m_previousBitmap = nullptr;
    RECT m_area{};
    bool m_offScreen = false;
};
