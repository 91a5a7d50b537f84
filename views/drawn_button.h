// Owner-drawn buttons with a face colour chosen at run time, rectangular or
// round, the caption centred on the face. The call-area window shows each
// call district as one; the display update recolours them.
//
// The painting is a plain function of (device context, rectangle, item
// state, colours, shape, caption): PaintAdvancedButton. The shapes that do
// it are stateless objects (DrawnObject::ForShape).
//
// Window thread only: buttons are attached, painted and recoloured on the
// thread that owns their dialog.
#pragma once

#include <windows.h>

#include "views/drawn_control.h"

// The colour-holding half of a drawn control.
class CAdvancedComponent {
public:
    // Store the colour, repaint at once, and answer true.
    virtual bool SetTextColor(COLORREF colour);
    virtual bool SetBackColor(COLORREF colour);
    // Stores both colours and repaints once, at once, when either differs
    // from what the control shows (or ForgetColors was called since); true
    // when it repainted. With `now` false the control is only invalidated:
    // it repaints with its parent's next update (UpdateWindow or
    // RDW_UPDATENOW with RDW_ALLCHILDREN).
    bool SetColors(COLORREF back, COLORREF text, bool now = true);
    // The next SetColors sets and repaints whatever it is given.
    void ForgetColors() { m_colorsKnown = false; }
    // Marks the whole control for the next paint, erased.
    virtual void Invalidate() = 0;
    // Repaints the control now (the repaint has happened when it returns).
    virtual void Redraw() = 0;

    COLORREF BackColor() const { return m_backColor; }
    COLORREF TextColor() const { return m_textColor; }

protected:
    CAdvancedComponent() = default;
    ~CAdvancedComponent() = default;

    COLORREF m_backColor = 0;  // the face
    COLORREF m_textColor = 0;  // the caption of an enabled control
    bool m_colorsKnown = true;  // the control shows m_backColor and m_textColor
};

// An owner-drawn push button bound to a dialog's child control.
class CAdvancedButton : public DrawnControl, public CAdvancedComponent {
public:
    CAdvancedButton() = default;
    ~CAdvancedButton() = default;

    // Binds the object to `parent`'s child `id`: adds BS_OWNERDRAW to its
    // style (nothing removed), stores the three colours and sets m_shape to
    // 0. Does not repaint. False, changing nothing, when there is no such
    // child.
    bool AttachToItem(int id, HWND parent, COLORREF face, COLORREF text, COLORREF disabledText);
    // RedrawWindow with RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW; nothing
    // before the button is attached.
    void Redraw() override;
    void Invalidate() override;

    COLORREF DisabledTextColor() const { return m_disabledTextColor; }

    COLORREF m_disabledTextColor = 0;  // the caption while disabled
    int m_shape = 0;                   // 1 ellipse, any other value rectangle

protected:
    // Adds BS_OWNERDRAW to the control's style.
    void PreSubclassWindow();
    void DrawItem(const DRAWITEMSTRUCT& item) override;
};

// Paints a whole button: the shape's face, border and focus mark, then the
// caption (centred, one line) in `disabledText` when `state` has
// ODS_DISABLED, else in `text`. `state` is the draw-item state: ODS_SELECTED
// (pressed), ODS_DISABLED and ODS_FOCUS count. `shape` 1 is an ellipse,
// anything else a rectangle. The context's text colour is left as it was;
// its background mode ends transparent.
void PaintAdvancedButton(HDC dc, const RECT& rect, UINT state, COLORREF face, COLORREF text, COLORREF disabledText,
                         int shape, const char* caption);

// A button's shape. Each operation takes the rectangle by value, so the
// caller's rectangle never changes; every pen and brush an operation makes
// is selected back out and deleted before it returns.
class DrawnObject {
public:
    // The shape for an m_shape value: the ellipse for 1, else the rectangle.
    static const DrawnObject& ForShape(int shape);

    // Face, border and, with the focus, the pressed look and focus mark.
    virtual void Draw(HDC dc, RECT rect, UINT state, COLORREF face) const = 0;
    // The caption centred on one line, transparent; the old text colour is
    // put back.
    virtual void DrawCaption(HDC dc, RECT rect, const char* caption, COLORREF colour) const;
    // A raised (depth > 0) or sunken (depth < 0) border; nothing for 0.
    virtual void DrawBorder(HDC dc, RECT rect, int depth) const = 0;
    virtual void Fill(HDC dc, RECT rect, COLORREF colour) const = 0;
    virtual void DrawFocus(HDC dc, RECT rect, COLORREF colour) const = 0;

protected:
    DrawnObject() = default;
    ~DrawnObject() = default;
};

class DrawnRect : public DrawnObject {
public:
    // Fill, a border of depth 2; with the focus: pressed adds a sunken ring
    // over the outer one, and a focus rectangle 2 pixels inside.
    void Draw(HDC dc, RECT rect, UINT state, COLORREF face) const override;
    // |depth| one-pixel rings from the outside in. Depth ±1: white and
    // RGB(128,128,128). Otherwise ring i (1 outermost) has light grey
    // 192 + 63 / i and dark grey 255 / (i + 1), as PALETTERGB. Raised: light
    // top-left, dark bottom-right; sunken the other way round.
    void DrawBorder(HDC dc, RECT rect, int depth) const override;
    // A solid fill.
    void Fill(HDC dc, RECT rect, COLORREF colour) const override;
    // DrawFocusRect; the colour is not used.
    void DrawFocus(HDC dc, RECT rect, COLORREF colour) const override;
};

class DrawnEllipse : public DrawnObject {
public:
    // Border and face inside the rectangle shrunk by 1; nothing outside the
    // outer ellipse is painted. With the focus: pressed darkens the border,
    // and a dotted focus ellipse.
    void Draw(HDC dc, RECT rect, UINT state, COLORREF face) const override;
    // One ellipse with a 2-pixel pen: RGB(128,128,128) for depth >= 0,
    // RGB(1,1,1) below.
    void DrawBorder(HDC dc, RECT rect, int depth) const override;
    // Concentric 3-pixel outlines in the colour (over a brush of the colour)
    // until the rectangle is empty.
    void Fill(HDC dc, RECT rect, COLORREF colour) const override;
    // A dotted RGB(1,1,1) ellipse whose gaps show `colour`.
    void DrawFocus(HDC dc, RECT rect, COLORREF colour) const override;
};
