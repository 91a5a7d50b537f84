// Pictures for paint tests: a 32-bit top-down DIB section selected into a
// memory device context, whose pixels the test reads back, and a copy of a
// control's pixels as they stand on the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/text.h"
#include "platform/win32/handles.h"

class Canvas {
public:
    // A picture of width × height filled with `background`.
    Canvas(int width, int height, COLORREF background);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_dc.Get(); }
    RECT Rect() const { return RECT{0, 0, m_width, m_height}; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The pixel as RGB(r, g, b).
    COLORREF At(int x, int y) const;
    // Every pixel, row by row.
    std::vector<COLORREF> Pixels() const;
    // How many pixels of `area` have this colour.
    int Count(COLORREF colour, const RECT& area) const;
    // Writes the picture as a PNG (for looking at a failure).
    bool Save(const Text& path) const;

private:
    int m_width, m_height;
    MemoryDc m_dc;
    Bitmap m_bitmap;
    HGDIOBJ m_previous = nullptr;
    const std::uint32_t* m_bits = nullptr;
};

// The control's client area as it is on the screen now, read with BitBlt
// from its window DC (no repaint is asked for). Null picture on failure.
bool CaptureControl(HWND control, Canvas& into);

// The pixels of `text` drawn alone at (x, y) with TextOut, in the default
// font, black and transparent, on a canvas of the given size: the mask of
// black pixels, row by row. Used to find a text where a paint put it.
std::vector<bool> TextMask(int width, int height, int x, int y, const Text& text);
// The mask of black pixels of a picture.
std::vector<bool> BlackMask(const Canvas& canvas);
// True when every black pixel of `text` drawn alone at (x, y) is black in
// `picture` (and the text has at least one).
bool HasTextAt(const Canvas& picture, int x, int y, const Text& text);
