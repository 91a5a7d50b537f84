// The info button's two views painted from a given state, and the control in
// a real dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win32/dialog.h"
#include "tests/windows/gui/canvas.h"
#include "tests/windows/gui/views_test_ids.h"
#include "views/info_button.h"

namespace {

// Colours the info button picks by itself: the face of the list view, the face of the table view
// and the stripe of the current band. Text is drawn in black.
constexpr COLORREF kListFace = RGB(255, 250, 198);
constexpr COLORREF kTableFace = RGB(255, 255, 198);
constexpr COLORREF kStripe = RGB(198, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A list-view state: only band and mults set, every other field as default-constructed.
InfoButtonState ListState(int band, TextList mults) {
    InfoButtonState state;
    state.band = band;
    state.mults = std::move(mults);
    return state;
}

// A table state with a placeholder in every band row; row 3 holds a mode, a time and a number.
InfoButtonState TableState(int band) {
    InfoButtonState state;
    state.call = "SM5XYZ";
    state.band = band;
    const char* labels[kInfoButtonBands] = {"160m", "80m", "40m", "20m", "15m", "10m"};
    for (int r = 0; r < kInfoButtonBands; ++r) state.rows[r] = {labels[r], "   -", "   -", "   -"};
    state.rows[3] = {"20m", "RY", "12:34", "005"};
    return state;
}

// The first column from the left, within [from, to), that holds a black
// pixel on rows [top, bottom); -1 for none.
int LeftEdge(const Canvas& canvas, int from, int to, int top, int bottom) {
    // Scans column by column, so the first hit is the leftmost black column.
    for (int x = from; x < to; ++x)
        for (int y = top; y < bottom; ++y)
            if (canvas.At(x, y) == kBlack) return x;
    return -1;
}

TEST(InfoButtonPaint, NoBandYetGivesAPlainFace) {
    Canvas canvas(200, 100, RGB(0, 0, 255));
    // Band -1 paints only the face, even with multipliers in the state: every one of the 20000
    // pixels is the list face.
    PaintInfoButton(canvas.Dc(), canvas.Rect(), ListState(-1, {"DL", "9A"}));
    EXPECT_EQ(canvas.Count(kListFace, canvas.Rect()), 200 * 100);
}

TEST(InfoButtonPaint, MultipliersAreDrawnSortedOnFortyPixelColumns) {
    Canvas canvas(300, 60, RGB(0, 0, 255));
    const InfoButtonState state = ListState(3, {"DL", "9A", "OH"});
    PaintInfoButton(canvas.Dc(), canvas.Rect(), state);
    EXPECT_EQ(canvas.At(299, 59), kListFace);
    const char* sorted[] = {"9A", "DL", "OH"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(sorted[k]);
        // Columns start at x = 5 and step by 40: 5, 45, 85.
        const int x = 5 + 40 * k;
        EXPECT_TRUE(HasTextAt(canvas, x, 0, sorted[k]));
        // The text's leftmost black pixel lies within 3 pixels of its column start, in the first
        // 15 rows.
        const int edge = LeftEdge(canvas, x, x + 40, 0, 15);
        EXPECT_GE(edge, x);
        EXPECT_LE(edge, x + 3);
    }
    // No black pixel at all below row 15: three texts fit on one line at this width.
    EXPECT_EQ(LeftEdge(canvas, 0, 300, 15, 60), -1);  // one line only
    EXPECT_EQ(state.mults, (TextList{"DL", "9A", "OH"}));  // the state's own list is not sorted
}

TEST(InfoButtonPaint, ALineWrapsOnceXPassesTheRightEdgeLessForty) {
    struct Case {
        int width;
        int fifthX, fifthY;
    } cases[] = {
        {200, 5, 15},  // after the fourth text x = 165 > 160
        {204, 5, 15},
        {205, 165, 0},  // 165 is not greater than 165
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Canvas canvas(c.width, 50, RGB(0, 0, 255));
        PaintInfoButton(canvas.Dc(), canvas.Rect(), ListState(0, {"K1", "K2", "K3", "K4", "K5", "K6"}));
        EXPECT_TRUE(HasTextAt(canvas, 125, 0, "K4"));
        EXPECT_TRUE(HasTextAt(canvas, c.fifthX, c.fifthY, "K5"));
        // On a wrap K5 takes x = 5 on the second line and K6 follows at 45. Without a wrap the
        // next x is 205 > 165, so K6 starts the second line at 5.
        EXPECT_TRUE(HasTextAt(canvas, c.fifthY == 0 ? 5 : 45, 15, "K6"));
    }
}

// Plain byte order: digits before capitals before lower case, a shorter prefix such as "UA2"
// before "UA2/f", and duplicates kept. An empty list stays empty.
TEST(InfoButtonPaint, TheExchangeSortOrdersBytes) {
    struct Case {
        TextList in, out;
    } cases[] = {
        {{}, {}},
        {{"DL"}, {"DL"}},
        {{"DL", "9A", "OH"}, {"9A", "DL", "OH"}},
        {{"OH", "DL", "9A", "DL"}, {"9A", "DL", "DL", "OH"}},
        {{"dl", "DL", "Dl"}, {"DL", "Dl", "dl"}},  // case counts
        {{"UA2/f", "UA2", "K1", "JA0", "VK0", "3Y"}, {"3Y", "JA0", "K1", "UA2", "UA2/f", "VK0"}},
    };
    for (Case& c : cases) {
        SortMultipliers(c.in);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(InfoButtonPaint, TheWorkedWithTableStripesTheCurrentBand) {
    struct Case {
        int band;
        // Rows are h = height / 7 apart and row r of the table starts at (r + 1) * h. The stripe
        // covers the first 40 pixels of the current band's row, for example 4 * 50 = 200 to 240
        // for band 3.
        int stripeTop, stripeBottom;  // [top, bottom), none when equal
    } cases[] = {
        {3, 200, 240},  // h = 350 / 7 = 50
        {0, 50, 90},
        {5, 300, 340},
        {-1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        Canvas canvas(400, 350, RGB(0, 0, 255));
        PaintInfoButton(canvas.Dc(), canvas.Rect(), TableState(c.band));
        // Checks the rightmost column on every row and stops at the first wrong row, so a fault is
        // reported once.
        for (int y = 0; y < 350; ++y) {
            const bool striped = y >= c.stripeTop && y < c.stripeBottom;
            if (canvas.At(399, y) != (striped ? kStripe : kTableFace)) {
                ADD_FAILURE() << "row " << y;
                break;
            }
        }
        EXPECT_TRUE(HasTextAt(canvas, 20, 18, "Band"));
        EXPECT_TRUE(HasTextAt(canvas, 100, 18, "Mode"));
        EXPECT_TRUE(HasTextAt(canvas, 140, 0, "SM5XYZ"));
        EXPECT_TRUE(HasTextAt(canvas, 178, 18, "Time"));
        EXPECT_TRUE(HasTextAt(canvas, 265, 18, "NR"));
        EXPECT_TRUE(HasTextAt(canvas, 20, 50, "160m"));
        EXPECT_TRUE(HasTextAt(canvas, 20, 200, "20m"));
        EXPECT_TRUE(HasTextAt(canvas, 100, 200, "RY"));
        EXPECT_TRUE(HasTextAt(canvas, 180, 200, "12:34"));
        EXPECT_TRUE(HasTextAt(canvas, 260, 200, "005"));
        EXPECT_TRUE(HasTextAt(canvas, 20, 300, "10m"));
        EXPECT_TRUE(HasTextAt(canvas, 260, 300, "   -"));
    }
}

TEST(InfoButtonPaint, TheMultColumnStandsAt320OnlyWhenShown) {
    // 350 pixels high: rows 50 pixels apart.
    InfoButtonState with = TableState(3);
    with.mult = {"", "DXCC K6", "K6", "", "DXCC", ""};
    // Copied before multColumn is set, so both states hold the same hint texts and differ only in
    // the flag.
    InfoButtonState hidden = with;
    with.multColumn = true;

    Canvas shown(400, 350, RGB(0, 0, 255));
    PaintInfoButton(shown.Dc(), shown.Rect(), with);
    EXPECT_TRUE(HasTextAt(shown, 320, 18, "Mult"));
    EXPECT_TRUE(HasTextAt(shown, 320, 100, "DXCC K6"));
    EXPECT_TRUE(HasTextAt(shown, 320, 150, "K6"));
    EXPECT_TRUE(HasTextAt(shown, 320, 250, "DXCC"));
    // Rows whose hint is empty (indices 0, 3 and 5, at y = 50, 200 and 300) draw nothing right of
    // x = 300.
    for (int row : {50, 200, 300}) EXPECT_EQ(LeftEdge(shown, 300, 400, row, row + 15), -1) << "row at " << row;

    // Not shown: the table as it is without the column, pixel for pixel,
    // whatever texts the state holds.
    Canvas off(400, 350, RGB(0, 0, 255)), plain(400, 350, RGB(0, 0, 255));
    PaintInfoButton(off.Dc(), off.Rect(), hidden);
    PaintInfoButton(plain.Dc(), plain.Rect(), TableState(3));
    // With the column off, the hint texts change no pixel, and no black appears right of x = 300,
    // the heading included.
    EXPECT_EQ(off.Pixels(), plain.Pixels());
    EXPECT_EQ(LeftEdge(off, 300, 400, 0, 350), -1);
}

// ---- The control in a dialog --------------------------------------------------------

class InfoDialog : public ModelessDialog {
public:
    // Loads the same IDD_VIEWS_TEST template from the test program's own module.
    InfoDialog() : ModelessDialog(GetModuleHandleA(nullptr), IDD_VIEWS_TEST) {}
};

TEST(InfoButtonControl, PaintsTheStateItWasGivenThroughTheDialog) {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "the dialog tests need an X server: start Xvfb and set DISPLAY";
    InfoDialog dialog;
    ASSERT_TRUE(dialog.Create());
    SetWindowPos(dialog.Handle(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    CCqWwInfoButton info;
    // 4242 names no control in the dialog, so attaching fails.
    EXPECT_FALSE(info.Attach(4242, dialog.Handle()));
    ASSERT_TRUE(info.Attach(IDC_VIEWS_INFO, dialog.Handle()));
    HWND control = dialog.Item(IDC_VIEWS_INFO);
    RECT client{};
    GetClientRect(control, &client);
    // The paint's own row height, height / 7, used for the stripe check below.
    const int h = client.bottom / 7;

    info.SetState(ListState(2, {"OH", "DL"}));
    // Invalidating without erasing and then calling UpdateWindow paints synchronously, before the
    // capture.
    InvalidateRect(control, nullptr, FALSE);
    UpdateWindow(control);
    Canvas list(client.right, client.bottom, RGB(0, 0, 255));
    ASSERT_TRUE(CaptureControl(control, list));
    EXPECT_EQ(list.At(client.right - 1, client.bottom - 1), kListFace);
    // Drawn sorted: DL in the first column at 5, OH in the second at 45.
    EXPECT_TRUE(HasTextAt(list, 5, 0, "DL"));
    EXPECT_TRUE(HasTextAt(list, 45, 0, "OH"));

    info.SetState(TableState(0));
    InvalidateRect(control, nullptr, FALSE);
    UpdateWindow(control);
    Canvas table(client.right, client.bottom, RGB(0, 0, 255));
    ASSERT_TRUE(CaptureControl(control, table));
    // With band 0 the stripe starts at h, the top of the first band row; the pixel just above is
    // still the table face.
    EXPECT_EQ(table.At(client.right - 1, h), kStripe);
    EXPECT_EQ(table.At(client.right - 1, h - 1), kTableFace);
    EXPECT_TRUE(HasTextAt(table, 140, 0, "SM5XYZ"));
}

// The control knows whether its picture shows its state: a state equal to
// the one it has changes nothing, a paint of the whole control (not of a
// part) brings the picture up to date, a state that differs in anything
// makes it stale again.
TEST(InfoButtonControl, AStateEqualToTheLastChangesNothing) {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "the dialog tests need an X server: start Xvfb and set DISPLAY";
    InfoDialog dialog;
    ASSERT_TRUE(dialog.Create());
    SetWindowPos(dialog.Handle(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    CCqWwInfoButton info;
    ASSERT_TRUE(info.Attach(IDC_VIEWS_INFO, dialog.Handle()));
    HWND control = dialog.Item(IDC_VIEWS_INFO);
    auto paint = [&] {
        InvalidateRect(control, nullptr, FALSE);
        UpdateWindow(control);
    };

    // The window's first paint comes before any state, so the checks below start from a picture
    // that is up to date.
    paint();  // the first paint of the new window
    EXPECT_TRUE(info.SetState(ListState(2, {"OH", "DL"})));
    EXPECT_TRUE(info.Stale());
    // A paint of a corner leaves the rest of the picture as it was.
    const RECT corner{0, 0, 10, 10};
    InvalidateRect(control, &corner, FALSE);
    UpdateWindow(control);
    // A paint of a 10 by 10 corner does not count as painting the picture, so the state stays
    // stale.
    EXPECT_TRUE(info.Stale());
    paint();
    EXPECT_FALSE(info.Stale());

    InfoButtonState withCall = ListState(2, {"OH", "DL"});
    withCall.call = "SM5XYZ";
    InfoButtonState otherRow = TableState(0);
    otherRow.rows[3][2] = "12:35";
    InfoButtonState withHints = otherRow;
    withHints.multColumn = true;
    InfoButtonState hintText = withHints;
    hintText.mult[2] = "DXCC K6";
    // Cases run in order and each is compared with the state the previous case left; the paint
    // after each case brings the picture up to date again.
    const struct Case {
        const char* what;
        InfoButtonState state;
        bool differs;
    } cases[] = {
        {"the same list", ListState(2, {"OH", "DL"}), false},
        {"another band", ListState(3, {"OH", "DL"}), true},
        {"one more multiplier", ListState(3, {"OH", "DL", "F"}), true},
        {"the list again", ListState(3, {"OH", "DL", "F"}), false},
        {"a call", withCall, true},
        {"the table", TableState(0), true},
        {"the same table", TableState(0), false},
        {"another time in a row", otherRow, true},
        {"the Mult column shown", withHints, true},
        {"a hint in the Mult column", hintText, true},
        {"the same hints", hintText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetState returns true exactly when the new state differs in any field, and the control
        // is stale exactly then.
        EXPECT_EQ(info.SetState(c.state), c.differs);
        EXPECT_EQ(info.Stale(), c.differs);
        EXPECT_TRUE(info.State() == c.state);
        paint();
    }
}

}  // namespace
