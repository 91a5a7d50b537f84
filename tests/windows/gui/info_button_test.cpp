// The info button's two views painted from a given state, the off-screen
// device context they go through, and the control in a real dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win32/dialog.h"
#include "tests/windows/gui/canvas.h"
#include "tests/windows/gui/views_test_ids.h"
#include "views/info_button.h"
#include "views/mem_dc.h"

namespace {

constexpr COLORREF kListFace = RGB(255, 250, 198);
constexpr COLORREF kTableFace = RGB(255, 255, 198);
constexpr COLORREF kStripe = RGB(198, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

InfoButtonState ListState(int band, TextList mults) {
    InfoButtonState state;
    state.band = band;
    state.mults = std::move(mults);
    return state;
}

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
    for (int x = from; x < to; ++x)
        for (int y = top; y < bottom; ++y)
            if (canvas.At(x, y) == kBlack) return x;
    return -1;
}

TEST(InfoButtonPaint, NoBandYetGivesAPlainFace) {
    Canvas canvas(200, 100, RGB(0, 0, 255));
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
        const int x = 5 + 40 * k;
        EXPECT_TRUE(HasTextAt(canvas, x, 0, sorted[k]));
        const int edge = LeftEdge(canvas, x, x + 40, 0, 15);
        EXPECT_GE(edge, x);
        EXPECT_LE(edge, x + 3);
    }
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
        EXPECT_TRUE(HasTextAt(canvas, c.fifthY == 0 ? 5 : 45, 15, "K6"));
    }
}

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

// ---- The off-screen device context ----------------------------------------------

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

// ---- The control in a dialog --------------------------------------------------------

class InfoDialog : public ModelessDialog {
public:
    InfoDialog() : ModelessDialog(GetModuleHandleA(nullptr), IDD_VIEWS_TEST) {}
};

TEST(InfoButtonControl, PaintsTheStateItWasGivenThroughTheDialog) {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "the dialog tests need an X server: start Xvfb and set DISPLAY";
    InfoDialog dialog;
    ASSERT_TRUE(dialog.Create());
    SetWindowPos(dialog.Handle(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    CCqWwInfoButton info;
    EXPECT_FALSE(info.Attach(4242, dialog.Handle()));
    ASSERT_TRUE(info.Attach(IDC_VIEWS_INFO, dialog.Handle()));
    HWND control = dialog.Item(IDC_VIEWS_INFO);
    RECT client{};
    GetClientRect(control, &client);
    const int h = client.bottom / 7;

    info.SetState(ListState(2, {"OH", "DL"}));
    InvalidateRect(control, nullptr, FALSE);
    UpdateWindow(control);
    Canvas list(client.right, client.bottom, RGB(0, 0, 255));
    ASSERT_TRUE(CaptureControl(control, list));
    EXPECT_EQ(list.At(client.right - 1, client.bottom - 1), kListFace);
    EXPECT_TRUE(HasTextAt(list, 5, 0, "DL"));
    EXPECT_TRUE(HasTextAt(list, 45, 0, "OH"));

    info.SetState(TableState(0));
    InvalidateRect(control, nullptr, FALSE);
    UpdateWindow(control);
    Canvas table(client.right, client.bottom, RGB(0, 0, 255));
    ASSERT_TRUE(CaptureControl(control, table));
    EXPECT_EQ(table.At(client.right - 1, h), kStripe);
    EXPECT_EQ(table.At(client.right - 1, h - 1), kTableFace);
    EXPECT_TRUE(HasTextAt(table, 140, 0, "SM5XYZ"));
}

}  // namespace
