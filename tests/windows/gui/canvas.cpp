/*
 * Gives paint tests a 32-bit top-down DIB section, selected into a memory DC, whose pixels they
 * can draw into and read back. The constructor creates the DC and bitmap, selects the bitmap and
 * fills the background; the destructor puts the DC's previous object back. Reads flush GDI first
 * and convert each DIB word to a COLORREF. CaptureControl copies a window onto a canvas, and the
 * mask helpers compare a picture's black pixels with those of text drawn alone on a white canvas
 * of the same size.
 */
#include "tests/windows/gui/canvas.h"

#include "testhost/png_writer.h"

Canvas::Canvas(int width, int height, COLORREF background) : m_width(width), m_height(height) {
    WindowDc screen(nullptr);
    m_dc.Reset(CreateCompatibleDC(screen.Get()));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap.Reset(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // Each 32-bit row is width words with no padding, so pixel (x, y) is at index y * width + x.
    m_bits = static_cast<const std::uint32_t*>(bits);
    // On failure m_previous stays null, so the destructor selects nothing back.
    if (!m_dc || !m_bitmap) return;
    m_previous = SelectObject(m_dc.Get(), m_bitmap.Get());
    Brush brush = SolidBrush(background);
    RECT all = Rect();
    FillRect(m_dc.Get(), &all, brush.Get());
}

Canvas::~Canvas() {
    // Puts the DC's original object back so the DIB section is no longer selected into it.
    if (m_previous) SelectObject(m_dc.Get(), m_previous);
}

namespace {

// A DIB word is 0x00RRGGBB while COLORREF is 0x00BBGGRR, so 0x00FF8000 becomes RGB(255, 128, 0).
COLORREF FromDib(std::uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

}  // namespace

COLORREF Canvas::At(int x, int y) const {
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height) return CLR_INVALID;
    // Batched GDI drawing may not have reached the bits yet.
    GdiFlush();
    return FromDib(m_bits[static_cast<size_t>(y) * m_width + x]);
}

std::vector<COLORREF> Canvas::Pixels() const {
    std::vector<COLORREF> pixels;
    if (!m_bits) return pixels;
    GdiFlush();
    const size_t count = static_cast<size_t>(m_width) * m_height;
    pixels.reserve(count);
    for (size_t i = 0; i < count; ++i) pixels.push_back(FromDib(m_bits[i]));
    return pixels;
}

int Canvas::Count(COLORREF colour, const RECT& area) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += At(x, y) == colour;
    return count;
}

bool Canvas::Save(const Text& path) const {
    std::vector<unsigned char> rgb;
    for (COLORREF c : Pixels()) {
        rgb.push_back(GetRValue(c));
        rgb.push_back(GetGValue(c));
        rgb.push_back(GetBValue(c));
    }
    return WritePng(path, m_width, m_height, rgb);
}

bool CaptureControl(HWND control, Canvas& into) {
    WindowDc window(control);
    if (!window || !into.Dc()) return false;
    // Copies from the window's origin, clipped to the canvas size.
    const bool copied = BitBlt(into.Dc(), 0, 0, into.Width(), into.Height(), window.Get(), 0, 0, SRCCOPY) != FALSE;
    GdiFlush();
    return copied;
}

std::vector<bool> BlackMask(const Canvas& canvas) {
    std::vector<bool> mask;
    for (COLORREF c : canvas.Pixels()) mask.push_back(c == RGB(0, 0, 0));
    return mask;
}

std::vector<bool> TextMask(int width, int height, int x, int y, const Text& text) {
    Canvas alone(width, height, RGB(255, 255, 255));
    SetBkMode(alone.Dc(), TRANSPARENT);
    // The DC's default text colour is black, and TRANSPARENT leaves the white background
    // untouched, so only glyph pixels turn black.
    TextOutA(alone.Dc(), x, y, text.c_str(), static_cast<int>(text.size()));
    return BlackMask(alone);
}

bool HasTextAt(const Canvas& picture, int x, int y, const Text& text) {
    const std::vector<bool> expected = TextMask(picture.Width(), picture.Height(), x, y, text);
    const std::vector<bool> black = BlackMask(picture);
    bool any = false;
    // Both masks have the picture's size, so index i is the same pixel in each.
    for (size_t i = 0; i < expected.size(); ++i) {
        if (!expected[i]) continue;
        any = true;
        if (!black[i]) return false;
    }
    // False when the text puts no black pixel at all, for example empty text.
    return any;
}
