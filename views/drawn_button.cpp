/*
 * Paints owner-drawn buttons in a chosen face and caption colour, as a bevelled rectangle or a
 * round button. CAdvancedComponent holds the colours and SetColors skips any change that alters
 * nothing; CAdvancedButton subclasses a dialog item, makes it owner-drawn and turns each
 * DRAWITEMSTRUCT into a PaintAdvancedButton call. That call takes a shared, stateless shape object
 * for the shape number, which draws the body and then the caption over it.
 */
#include "views/drawn_button.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/win32/handles.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kNearBlack = RGB(1, 1, 1);

constexpr int kCaptionBuffer = 512;

COLORREF PaletteGrey(int level) { return PALETTERGB(level, level, level); }

void Shrink(RECT& rect, int by) { InflateRect(&rect, -by, -by); }

// A solid rectangle without a brush: an opaque, empty ExtTextOut. The
// background colour is put back.
void FillSolid(HDC dc, int x, int y, int width, int height, COLORREF colour) {
    // Negative sizes are allowed: the swaps below turn them into a rectangle reaching back from x
    // or y.
    const COLORREF previous = SetBkColor(dc, colour);
    RECT area{x, y, x + width, y + height};
    if (area.left > area.right) std::swap(area.left, area.right);
    if (area.top > area.bottom) std::swap(area.top, area.bottom);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
}

// A one-pixel frame: the top and left edges (but their far ends) in
// `topLeft`, the right and bottom edges in full in `bottomRight`.
void Draw3dRect(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
    const int x = rect.left, y = rect.top, cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    FillSolid(dc, x, y, cx - 1, 1, topLeft);
    FillSolid(dc, x, y, 1, cy - 1, topLeft);
    // A width of -1 from x + cx covers just the rect's last column (x + cx - 1); the bottom edge
    // below likewise covers its last row.
    FillSolid(dc, x + cx, y, -1, cy, bottomRight);
    FillSolid(dc, x, y + cy, cx, -1, bottomRight);
}

// One ellipse in the pen's outline; the inside is left alone.
void EllipseOutline(HDC dc, const RECT& rect, HPEN pen) {
    SelectedObject selectedPen(dc, pen);
    SelectedObject hollow(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, rect.left, rect.top, rect.right, rect.bottom);
}

const DrawnRect kRect;
const DrawnEllipse kEllipse;

}  // namespace

// ---- CAdvancedComponent -------------------------------------------------------

bool CAdvancedComponent::SetTextColor(COLORREF colour) {
    // Unlike SetColors this always repaints and leaves m_colorsKnown as it is.
    m_textColor = colour;
    Redraw();
    return true;
}

bool CAdvancedComponent::SetBackColor(COLORREF colour) {
    m_backColor = colour;
    Redraw();
    return true;
}

bool CAdvancedComponent::SetColors(COLORREF back, COLORREF text, bool now) {
    // Until colours are first set through here, the comparison is skipped, so the first call
    // always paints.
    if (m_colorsKnown && back == m_backColor && text == m_textColor) return false;
    m_colorsKnown = true;
    m_backColor = back;
    m_textColor = text;
    if (now) Redraw();
    else Invalidate();
    return true;
}

// ---- CAdvancedButton ------------------------------------------------------------

bool CAdvancedButton::AttachToItem(int id, HWND parent, COLORREF face, COLORREF text, COLORREF disabledText) {
    // When subclassing fails nothing else changes and the caller gets false.
    if (!Subclass(id, parent)) return false;
    PreSubclassWindow();
    m_backColor = face;
    m_textColor = text;
    m_disabledTextColor = disabledText;
    // Every attach starts as a rectangle; callers wanting another shape set m_shape afterwards.
    m_shape = 0;
    return true;
}

void CAdvancedButton::PreSubclassWindow() {
    HWND window = Handle();
    // BS_OWNERDRAW has the system ask for the drawing (WM_DRAWITEM) instead of painting the button
    // itself.
    SetWindowLongPtrA(window, GWL_STYLE, GetWindowLongPtrA(window, GWL_STYLE) | BS_OWNERDRAW);
}

void CAdvancedButton::Redraw() {
    // Never RedrawWindow(null): that would be the whole desktop.
    if (HWND window = Handle()) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CAdvancedButton::Invalidate() {
    if (HWND window = Handle()) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void CAdvancedButton::DrawItem(const DRAWITEMSTRUCT& item) {
    char caption[kCaptionBuffer] = {};
    // Captions longer than 511 characters are cut; the buffer stays terminated.
    GetWindowTextA(item.hwndItem, caption, kCaptionBuffer);
    PaintAdvancedButton(item.hDC, item.rcItem, item.itemState, m_backColor, m_textColor, m_disabledTextColor, m_shape,
                        caption);
}

void PaintAdvancedButton(HDC dc, const RECT& rect, UINT state, COLORREF face, COLORREF text, COLORREF disabledText,
                         int shape, const char* caption) {
    const DrawnObject& drawn = DrawnObject::ForShape(shape);
    drawn.Draw(dc, rect, state, face);
    drawn.DrawCaption(dc, rect, caption ? caption : "", (state & ODS_DISABLED) ? disabledText : text);
}

// ---- Shapes ---------------------------------------------------------------------------

const DrawnObject& DrawnObject::ForShape(int shape) {
    // Shape 1 is the ellipse; every other number, 0 included, is the rectangle.
    if (shape == 1) return kEllipse;
    return kRect;
}

void DrawnObject::DrawCaption(HDC dc, RECT rect, const char* caption, COLORREF colour) const {
    const COLORREF previous = ::SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, caption, static_cast<int>(std::strlen(caption)), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetTextColor(dc, previous);
}

void DrawnRect::Draw(HDC dc, RECT rect, UINT state, COLORREF face) const {
    Fill(dc, rect, face);
    DrawBorder(dc, rect, 2);
    if (!(state & ODS_FOCUS)) return;
    // A pressed, focused button gets one sunken ring over its outer edge.
    if (state & ODS_SELECTED) DrawBorder(dc, rect, -1);
    Shrink(rect, 2);
    DrawFocus(dc, rect, face);
}

void DrawnRect::DrawBorder(HDC dc, RECT rect, int depth) const {
    const int rings = std::abs(depth);
    for (int i = 1; i <= rings; ++i) {
        COLORREF light = kWhite, dark = kShadow;
        if (rings != 1) {
            // With several rings the greys fade inward: ring 1 is 255 light and 127 dark, ring 2
            // is 223 and 85.
            light = PaletteGrey(192 + 63 / i);
            dark = PaletteGrey(255 / (i + 1));
        }
        // A positive depth puts the light colour top and left (raised), a negative one bottom and
        // right (sunken).
        if (depth > 0) Draw3dRect(dc, rect, light, dark);
        else Draw3dRect(dc, rect, dark, light);
        Shrink(rect, 1);
    }
}

void DrawnRect::Fill(HDC dc, RECT rect, COLORREF colour) const {
    Brush brush = SolidBrush(colour);
    FillRect(dc, &rect, brush.Get());
}

void DrawnRect::DrawFocus(HDC dc, RECT rect, COLORREF) const { DrawFocusRect(dc, &rect); }

void DrawnEllipse::Draw(HDC dc, RECT rect, UINT state, COLORREF face) const {
    RECT r = rect;
    Shrink(r, 1);
    DrawBorder(dc, r, 2);
    Shrink(r, 1);
    Fill(dc, r, face);
    if (!(state & ODS_FOCUS)) return;
    // A pressed button gets two near-black outlines, one pixel apart, around the face.
    if (state & ODS_SELECTED) {
        Shrink(r, -1);
        DrawBorder(dc, r, -1);
        Shrink(r, 1);
        DrawBorder(dc, r, -1);
    }
    Fill(dc, r, face);
    Shrink(r, 2);
    DrawFocus(dc, r, face);
    Shrink(r, 1);
    Fill(dc, r, face);
}

void DrawnEllipse::DrawBorder(HDC dc, RECT rect, int depth) const {
    // Negative depth draws near-black, any other grey.
    Pen pen(CreatePen(PS_SOLID, 2, depth >= 0 ? kShadow : kNearBlack));
    EllipseOutline(dc, rect, pen.Get());
}

void DrawnEllipse::Fill(HDC dc, RECT rect, COLORREF colour) const {
    // The brush makes the face whole whatever brush the context holds; the
    // outlines alone would cover it too.
    Pen pen(CreatePen(PS_SOLID, 3, colour));
    Brush brush = SolidBrush(colour);
    SelectedObject selectedPen(dc, pen.Get());
    SelectedObject selectedBrush(dc, brush.Get());
    // Concentric ellipses, each one pixel smaller on every side, until the rect is empty: a
    // 20-pixel square takes ten calls.
    while (!IsRectEmpty(&rect)) {
        Shrink(rect, 1);
        Ellipse(dc, rect.left, rect.top, rect.right, rect.bottom);
    }
}

void DrawnEllipse::DrawFocus(HDC dc, RECT rect, COLORREF colour) const {
    Pen pen(CreatePen(PS_DOT, 1, kNearBlack));
    // The opaque mode fills the dotted pen's gaps with the face colour; the mode stays opaque
    // after this.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, colour);
    EllipseOutline(dc, rect, pen.Get());
}
