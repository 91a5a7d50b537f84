// The drawn buttons: their painting into a picture whose pixels are read
// back, and the button bound to a real dialog's control.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/win32/dialog.h"
#include "platform/win32/handles.h"
#include "tests/windows/gui/canvas.h"
#include "tests/windows/gui/views_test_ids.h"
#include "views/drawn_button.h"

namespace {

constexpr COLORREF kBackground = RGB(10, 20, 30);  // what a paint must not touch
// Distinct colours for the face and for the two caption colours, so that each pixel read back
// tells which of them drew it.
constexpr COLORREF kFace = RGB(0, 255, 0);
constexpr COLORREF kText = RGB(0, 0, 200);
constexpr COLORREF kDisabledText = RGB(200, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Colours the paint picks by itself for rings and outlines, whatever face and text colours it is
// given.
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kNearBlack = RGB(1, 1, 1);

// Equal red, green and blue; the rings of borders deeper than one pixel are such greys.
constexpr COLORREF Grey(int level) { return RGB(level, level, level); }

constexpr int kWidth = 40, kHeight = 24;

// Paints the whole canvas with the fixed face and caption colours; the caption is empty by
// default, so only face and border appear.
void Paint(Canvas& canvas, UINT state, int shape, const char* caption = "") {
    PaintAdvancedButton(canvas.Dc(), canvas.Rect(), state, kFace, kText, kDisabledText, shape, caption);
}

// The first pixel from the left on the middle row that is not the background.
COLORREF FirstFromLeft(const Canvas& canvas) {
    // On the middle row an ellipse reaches its leftmost point, so the first painted pixel there is
    // its outline. A row with nothing painted gives kBackground.
    const int y = canvas.Height() / 2;
    for (int x = 0; x < canvas.Width(); ++x)
        if (canvas.At(x, y) != kBackground) return canvas.At(x, y);
    return kBackground;
}

TEST(DrawnButtonPaint, ShapeOneIsAnEllipseEveryOtherValueARectangle) {
    struct Case {
        int shape;
        bool ellipse;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Canvas canvas(kWidth, kHeight, kBackground);
        Paint(canvas, 0, c.shape);
        // Both shapes fill their centre with the face colour.
        EXPECT_EQ(canvas.At(kWidth / 2, kHeight / 2), kFace);
        const COLORREF corners[] = {canvas.At(0, 0), canvas.At(kWidth - 1, 0), canvas.At(0, kHeight - 1),
                                    canvas.At(kWidth - 1, kHeight - 1)};
        if (c.ellipse) {
            // An ellipse inscribed in the rectangle leaves all four corners unpainted.
            for (COLORREF corner : corners) EXPECT_EQ(corner, kBackground);
            EXPECT_EQ(FirstFromLeft(canvas), kShadow);  // the 2-pixel border pen
        } else {
            EXPECT_EQ(corners[0], kWhite);     // outer ring, raised: light top-left
            EXPECT_EQ(corners[3], Grey(127));  // dark bottom-right
        }
    }
}

TEST(DrawnButtonPaint, BorderRingsFromTheOutsideIn) {
    struct Ring {
        COLORREF topLeft, bottomRight;
    };
    // Depth 0 draws nothing; ±1 draws a single white and shadow ring; a depth of 2 or more draws
    // one grey pair per ring from the outside in; a negative depth swaps the two colours of each
    // ring (sunken).
    struct Case {
        int depth;
        std::vector<Ring> rings;
    } cases[] = {
        {0, {}},
        {1, {{kWhite, kShadow}}},
        {-1, {{kShadow, kWhite}}},
        {2, {{Grey(255), Grey(127)}, {Grey(223), Grey(85)}}},
        {3, {{Grey(255), Grey(127)}, {Grey(223), Grey(85)}, {Grey(213), Grey(63)}}},
        {-3, {{Grey(127), Grey(255)}, {Grey(85), Grey(223)}, {Grey(63), Grey(213)}}},
    };
    const int w = 16, h = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        Canvas canvas(w, h, kBackground);
        // DrawBorder is called alone on the rectangle object, with no face fill, so everything
        // inside the rings stays background.
        DrawnObject::ForShape(0).DrawBorder(canvas.Dc(), canvas.Rect(), c.depth);
        int i = 0;
        for (const Ring& ring : c.rings) {
            SCOPED_TRACE(i + 1);
            // Top and left edges but their far ends in one colour; right and
            // bottom edges in full in the other.
            EXPECT_EQ(canvas.At(i, i), ring.topLeft);
            // With w = 16 and ring i = 0 the top edge is checked at x = 14: x = 15 is the corner,
            // and the corner belongs to the right edge in the other colour.
            EXPECT_EQ(canvas.At(w - 2 - i, i), ring.topLeft);
            EXPECT_EQ(canvas.At(i, h - 2 - i), ring.topLeft);
            EXPECT_EQ(canvas.At(w - 1 - i, i), ring.bottomRight);
            EXPECT_EQ(canvas.At(i, h - 1 - i), ring.bottomRight);
            EXPECT_EQ(canvas.At(w - 1 - i, h - 1 - i), ring.bottomRight);
            ++i;
        }
        // After the loop i equals the number of rings, so this is the first pixel inside them; for
        // depth 0 it is (0, 0).
        EXPECT_EQ(canvas.At(i, i), kBackground);  // nothing inside the last ring
        EXPECT_EQ(canvas.At(w / 2, h / 2), kBackground);
    }
}

TEST(DrawnButtonPaint, PressedLookAndFocusMarkOnlyWithTheFocus) {
    struct Case {
        const char* name;
        UINT state;
        COLORREF outerTopLeft, outerBottomRight;
        bool focusMark;
    } cases[] = {
        {"released", 0, kWhite, Grey(127), false},
        {"pressed without focus", ODS_SELECTED, kWhite, Grey(127), false},
        {"focus", ODS_FOCUS, kWhite, Grey(127), true},
        {"pressed with focus", ODS_SELECTED | ODS_FOCUS, kShadow, kWhite, true},
    };
    // A released button painted once, as the reference that the pressed-without-focus case must
    // match pixel for pixel.
    Canvas released(kWidth, kHeight, kBackground);
    Paint(released, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(kWidth, kHeight, kBackground);
        Paint(canvas, c.state, 0);
        // The outer ring turns sunken only when ODS_SELECTED and ODS_FOCUS are both set;
        // ODS_SELECTED alone keeps it raised.
        EXPECT_EQ(canvas.At(0, 0), c.outerTopLeft);
        EXPECT_EQ(canvas.At(kWidth - 1, kHeight - 1), c.outerBottomRight);
        EXPECT_EQ(canvas.At(1, 1), Grey(223));  // the inner ring stays raised
        EXPECT_EQ(canvas.At(kWidth - 2, kHeight - 2), Grey(85));
        // The focus rectangle's edges lie 2 pixels inside; nothing further in.
        const RECT topEdge{2, 2, kWidth - 2, 3}, leftEdge{2, 2, 3, kHeight - 2};
        const RECT inside{3, 3, kWidth - 3, kHeight - 3};
        // The top edge strip is kWidth - 4 = 36 pixels long. Fewer than 36 face pixels means the
        // dotted focus mark drew there.
        EXPECT_EQ(canvas.Count(kFace, topEdge) < kWidth - 4, c.focusMark);
        EXPECT_EQ(canvas.Count(kFace, leftEdge) < kHeight - 4, c.focusMark);
        // The strip inside the mark, 34 by 18 = 612 pixels, is all face: the empty caption and the
        // focus mark leave it untouched.
        EXPECT_EQ(canvas.Count(kFace, inside), (kWidth - 6) * (kHeight - 6));
        if (c.state == ODS_SELECTED) {
            EXPECT_EQ(canvas.Pixels(), released.Pixels());
        }
    }
}

TEST(DrawnButtonPaint, TheEllipseDarkensWhenPressedWithTheFocus) {
    struct Case {
        const char* name;
        UINT state;
        COLORREF border;
        bool focusMark;
    } cases[] = {
        {"released", 0, kShadow, false},
        {"pressed without focus", ODS_SELECTED, kShadow, false},
        {"focus", ODS_FOCUS, kShadow, true},
        {"pressed with focus", ODS_SELECTED | ODS_FOCUS, kNearBlack, true},
    };
    // Large enough that the 2-pixel outline, the dotted focus ellipse and a plain centre stay
    // apart.
    const int w = 60, h = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(w, h, kBackground);
        Paint(canvas, c.state, 1);
        // The outline is the shadow grey in every case except pressed with focus, where it turns
        // near-black.
        EXPECT_EQ(FirstFromLeft(canvas), c.border);
        EXPECT_EQ(canvas.At(w / 2, h / 2), kFace);
        for (int x : {0, w - 1})
            for (int y : {0, h - 1}) EXPECT_EQ(canvas.At(x, y), kBackground);
        // The dotted focus ellipse: near-black dots inside the border, with
        // face-coloured gaps.
        const RECT inside{6, 6, w - 6, h - 6};
        // Near-black pixels inside the 6-pixel inset appear only with the focus mark.
        EXPECT_EQ(canvas.Count(kNearBlack, inside) > 0, c.focusMark);
        // A 10 by 10 square at the centre, 100 pixels, stays the face colour: the focus dots do
        // not reach it.
        EXPECT_EQ(canvas.Count(kFace, RECT{w / 2 - 5, h / 2 - 5, w / 2 + 5, h / 2 + 5}), 100);
    }
}

TEST(DrawnButtonPaint, CaptionColourFollowsTheDisabledBit) {
    struct Case {
        const char* name;
        UINT state;
        int shape;
        COLORREF shown, notShown;
    } cases[] = {
        {"enabled rectangle", 0, 0, kText, kDisabledText},
        {"disabled rectangle", ODS_DISABLED, 0, kDisabledText, kText},
        {"enabled ellipse", 0, 1, kText, kDisabledText},
        {"disabled ellipse", ODS_DISABLED | ODS_FOCUS, 1, kDisabledText, kText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(60, 30, kBackground);
        ::SetTextColor(canvas.Dc(), RGB(1, 2, 3));
        // A caption is needed for any text pixels; with ODS_DISABLED every pixel must be the
        // disabled colour and none the enabled one, for both shapes.
        Paint(canvas, c.state, c.shape, "88");
        EXPECT_GT(canvas.Count(c.shown, canvas.Rect()), 0);
        EXPECT_EQ(canvas.Count(c.notShown, canvas.Rect()), 0);
        EXPECT_EQ(canvas.At(30, 3), kFace);  // above the caption: the face stays
        EXPECT_EQ(GetTextColor(canvas.Dc()), RGB(1, 2, 3));  // put back
        // The background mode is checked as TRANSPARENT after the paint, not compared with its
        // value before.
        EXPECT_EQ(GetBkMode(canvas.Dc()), TRANSPARENT);
    }
}

TEST(DrawnButtonPaint, AnEmptyCaptionLeavesFaceAndBorderOnly) {
    for (int shape : {0, 1}) {
        SCOPED_TRACE(shape);
        Canvas empty(60, 30, kBackground), none(60, 30, kBackground);
        Paint(empty, ODS_FOCUS, shape, "");
        // The same face and border drawn by the shape object alone, with no caption step;
        // identical pixels show that an empty caption draws nothing at all.
        DrawnObject::ForShape(shape).Draw(none.Dc(), none.Rect(), ODS_FOCUS, kFace);
        EXPECT_EQ(empty.Pixels(), none.Pixels());
        EXPECT_EQ(empty.Count(kText, empty.Rect()), 0);
    }
}

TEST(DrawnButtonPaint, PaintsInsideTheRectangleAndLeavesTheContextsObjects) {
    Canvas canvas(60, 30, kBackground);
    // The context's pen and brush before painting; each shape's paint must leave them selected
    // again.
    HGDIOBJ pen = GetCurrentObject(canvas.Dc(), OBJ_PEN);
    HGDIOBJ brush = GetCurrentObject(canvas.Dc(), OBJ_BRUSH);
    for (int shape : {0, 1}) {
        // An inner rectangle: (1, 2) lies just above and left of it, and (50, 27) is the first
        // pixel past its exclusive right and bottom.
        const RECT rect{2, 3, 50, 27};
        PaintAdvancedButton(canvas.Dc(), rect, ODS_SELECTED | ODS_FOCUS, kFace, kText, kDisabledText, shape, "1");
        EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PEN), pen);
        EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_BRUSH), brush);
        EXPECT_EQ(canvas.At(1, 2), kBackground);  // outside the rectangle
        EXPECT_EQ(canvas.At(50, 27), kBackground);
    }
}

// ---- Bound to a real dialog's controls -----------------------------------------

class ViewsDialog : public ModelessDialog {
public:
    // Loads the IDD_VIEWS_TEST template from the test program's own module.
    ViewsDialog() : ModelessDialog(GetModuleHandleA(nullptr), IDD_VIEWS_TEST) {}
    using Dialog::RouteDrawItem;
};

class DrawnButtonDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fails fast when no display is set, instead of failing later inside dialog creation.
        ASSERT_TRUE(std::getenv("DISPLAY")) << "the dialog tests need an X server: start Xvfb and set DISPLAY";
    }
    // Opens the dialog on the screen (not activated) and paints it.
    static void Open(ViewsDialog& dialog) {
        ASSERT_TRUE(dialog.Create());
        // Keeps the template's size and shows the dialog without activating it. UpdateWindow then
        // delivers the first paint before the test starts.
        SetWindowPos(dialog.Handle(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        UpdateWindow(dialog.Handle());
    }
    // Captures the control's client area and reads the pixel at the horizontal middle, 4 pixels
    // from the top, where only the face shows. Returns CLR_INVALID when the capture fails, so a
    // comparison with a real colour then fails.
    static COLORREF CentreOnScreen(HWND control) {
        RECT client{};
        GetClientRect(control, &client);
        Canvas picture(client.right, client.bottom, kBackground);
        if (!CaptureControl(control, picture)) return CLR_INVALID;
        return picture.At(client.right / 2, 4);  // above the caption
    }
};

TEST_F(DrawnButtonDialogTest, AttachingAddsTheOwnerDrawStyleAndStoresTheColours) {
    ViewsDialog dialog;
    ASSERT_NO_FATAL_FAILURE(Open(dialog));
    HWND control = dialog.Item(IDC_VIEWS_FIRST);
    const LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);

    CAdvancedButton button;
    button.m_shape = 7;
    // 4242 names no control in the dialog: attaching fails and leaves m_shape and the colours as
    // they were, with BackColor still 0.
    EXPECT_FALSE(button.AttachToItem(4242, dialog.Handle(), kFace, kText, kDisabledText));
    EXPECT_FALSE(button.IsAttached());
    EXPECT_EQ(button.m_shape, 7);  // nothing changed
    EXPECT_EQ(button.BackColor(), 0u);
    button.Redraw();  // not attached: nothing to repaint, no harm

    ASSERT_TRUE(button.AttachToItem(IDC_VIEWS_FIRST, dialog.Handle(), kFace, kText, kDisabledText));
    // Attaching adds BS_OWNERDRAW and changes no other style bit.
    EXPECT_EQ(GetWindowLongPtrA(control, GWL_STYLE), style | BS_OWNERDRAW);
    // A successful attach resets the shape to 0 (rectangle), overwriting the 7 set earlier.
    EXPECT_EQ(button.m_shape, 0);
    EXPECT_EQ(button.BackColor(), kFace);
    EXPECT_EQ(button.TextColor(), kText);
    EXPECT_EQ(button.DisabledTextColor(), kDisabledText);

    CAdvancedButton second;  // one object per control
    // The control already has an object attached, so a second object cannot attach to it.
    EXPECT_FALSE(second.AttachToItem(IDC_VIEWS_FIRST, dialog.Handle(), kFace, kText, kDisabledText));
}

TEST_F(DrawnButtonDialogTest, TheNewFaceIsOnTheScreenWhenSetBackColorReturns) {
    ViewsDialog dialog;
    ASSERT_NO_FATAL_FAILURE(Open(dialog));
    CAdvancedButton buttons[2];
    const int ids[2] = {IDC_VIEWS_FIRST, IDC_VIEWS_SECOND};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(buttons[i].AttachToItem(ids[i], dialog.Handle(), kFace, kText, kDisabledText));
        // Set after AttachToItem, because attaching resets m_shape to 0.
        buttons[i].m_shape = i;  // a rectangle and an ellipse
        buttons[i].Redraw();
        EXPECT_EQ(CentreOnScreen(dialog.Item(ids[i])), kFace);
    }
    // The last face is kFace again, so the controls end as they started.
    for (COLORREF face : {RGB(255, 0, 255), RGB(0, 0, 255), kFace}) {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(buttons[i].SetBackColor(face));
            EXPECT_EQ(CentreOnScreen(dialog.Item(ids[i])), face);  // no message pumped in between
            // Expected true on every round, also once the text colour is already yellow.
            EXPECT_TRUE(buttons[i].SetTextColor(RGB(255, 255, 0)));
        }
    }
}

// The paints of one control (the reflected WM_DRAWITEM) while a hook counts.
HWND g_counted = nullptr;
int g_paints = 0;
// A WH_CALLWNDPROC hook sees each message sent to a window of this thread before the window
// handles it. It counts the reflected draw items sent to g_counted.
LRESULT CALLBACK CountPaints(int code, WPARAM wParam, LPARAM lParam) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && m->hwnd == g_counted && m->message == kReflectedDrawItem) ++g_paints;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(DrawnButtonDialogTest, SetColorsRepaintsOnceAndOnlyWhenAColourChanges) {
    ViewsDialog dialog;
    ASSERT_NO_FATAL_FAILURE(Open(dialog));
    CAdvancedButton button;
    ASSERT_TRUE(button.AttachToItem(IDC_VIEWS_FIRST, dialog.Handle(), kFace, kText, kDisabledText));
    // The shape is set after attaching, which resets it, and the repaint happens before the hook
    // is installed, so that paint is not counted.
    button.m_shape = 1;
    button.Redraw();
    g_counted = dialog.Item(IDC_VIEWS_FIRST);
    // A thread-local hook, so no module handle is needed.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &CountPaints, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    const struct Case {
        COLORREF back, text;
        // Cases run in order, each compared with the colours the previous case left: unchanged
        // colours return false and paint nothing; a change to either colour, or to both, repaints
        // exactly once.
        bool repaints;
    } cases[] = {
        {kFace, kText, false},                       // as shown
        {RGB(255, 0, 255), RGB(255, 255, 0), true},  // both
        {RGB(255, 0, 255), RGB(255, 255, 0), false},
        {RGB(255, 0, 255), kText, true},  // the caption alone
        {kFace, kText, true},             // the face alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.back << " " << c.text);
        g_paints = 0;
        EXPECT_EQ(button.SetColors(c.back, c.text), c.repaints);
        EXPECT_EQ(g_paints, c.repaints ? 1 : 0);
        EXPECT_EQ(button.BackColor(), c.back);
        EXPECT_EQ(button.TextColor(), c.text);
        // The screen shows the face the case asked for as soon as SetColors returns.
        EXPECT_EQ(CentreOnScreen(dialog.Item(IDC_VIEWS_FIRST)), c.back);
    }
    // Unhooked before g_counted is cleared, so the hook never runs with it null.
    UnhookWindowsHookEx(hook);
    g_counted = nullptr;
}

TEST_F(DrawnButtonDialogTest, ARoutedDrawItemStaysWithTheDialog) {
    ViewsDialog dialog;
    int routed = 0;
    // Registered before Create, so the dialog handles WM_DRAWITEM for IDC_VIEWS_THIRD through this
    // handler, which fills the item blue.
    dialog.RouteDrawItem(IDC_VIEWS_THIRD, [&routed](const DRAWITEMSTRUCT& item) {
        ++routed;
        Brush blue = SolidBrush(RGB(0, 0, 255));
        FillRect(item.hDC, &item.rcItem, blue.Get());
    });
    ASSERT_NO_FATAL_FAILURE(Open(dialog));
    CAdvancedButton button;
    ASSERT_TRUE(button.AttachToItem(IDC_VIEWS_THIRD, dialog.Handle(), kFace, kText, kDisabledText));
    // Taken after Open because the dialog's first paint may already have called the handler.
    const int before = routed;
    button.Redraw();
    EXPECT_GT(routed, before);
    // The control shows the handler's blue, not the attached object's face.
    EXPECT_EQ(CentreOnScreen(dialog.Item(IDC_VIEWS_THIRD)), RGB(0, 0, 255));
}

TEST_F(DrawnButtonDialogTest, ControlAndObjectMayGoInEitherOrder) {
    ViewsDialog dialog;
    ASSERT_NO_FATAL_FAILURE(Open(dialog));
    HWND control = dialog.Item(IDC_VIEWS_FIRST);
    // The control's own window procedure; attaching replaces it and destroying the object must put
    // it back.
    const LONG_PTR procedure = GetWindowLongPtrA(control, GWLP_WNDPROC);
    {
        CAdvancedButton button;
        ASSERT_TRUE(button.AttachToItem(IDC_VIEWS_FIRST, dialog.Handle(), kFace, kText, kDisabledText));
        EXPECT_NE(GetWindowLongPtrA(control, GWLP_WNDPROC), procedure);
    }
    // The object went first: the control has its own procedure back and
    // still paints and clicks.
    EXPECT_EQ(GetWindowLongPtrA(control, GWLP_WNDPROC), procedure);
    // The restored control must still survive a forced repaint and a click.
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    SendMessageA(control, BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindow(control));

    // A new object takes the same control; then the window goes first.
    CAdvancedButton button;
    ASSERT_TRUE(button.AttachToItem(IDC_VIEWS_FIRST, dialog.Handle(), kFace, kText, kDisabledText));
    // The dialog is destroyed while the object is still attached; the object then reports itself
    // as not attached.
    dialog.Destroy();
    EXPECT_FALSE(IsWindow(control));
    EXPECT_FALSE(button.IsAttached());
    EXPECT_TRUE(button.SetBackColor(kText));  // repaints nothing, harms nothing
}

}  // namespace
