#include "views/info_button.h"

#include <mbstring.h>

#include <algorithm>
#include <utility>

#include "platform/win32/handles.h"
#include "views/mem_dc.h"

namespace {

constexpr COLORREF kListFace = RGB(255, 250, 198);
constexpr COLORREF kTableFace = RGB(255, 255, 198);
constexpr COLORREF kBandStripe = RGB(198, 255, 255);

// The multiplier list's grid: 40-pixel columns, 15-pixel lines.
constexpr int kListLeft = 5;
constexpr int kListColumn = 40;
constexpr int kListLine = 15;

// The table: a header, then one row per band slot at h * (slot + 1).
constexpr int kTableRows = 7;
constexpr int kStripeGap = 10;
constexpr int kCellX[kInfoButtonColumns] = {20, 100, 180, 260};
constexpr int kMultColumnX = 320;

void FillSolid(HDC dc, const RECT& area, COLORREF colour) {
    Brush brush = SolidBrush(colour);
    FillRect(dc, &area, brush.Get());
}

void DrawAt(HDC dc, int x, int y, const Text& text) {
    TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

bool Below(const Text& a, const Text& b) {
    return _mbscmp(reinterpret_cast<const unsigned char*>(a.c_str()),
                   reinterpret_cast<const unsigned char*>(b.c_str())) < 0;
}

void PaintMultipliers(HDC dc, const RECT& item, const InfoButtonState& state) {
    FillSolid(dc, item, kListFace);
    if (state.band < 0) return;
    SetBkMode(dc, TRANSPARENT);
    TextList sorted = state.mults;
    SortMultipliers(sorted);
    int x = kListLeft, y = 0;
    for (const Text& mult : sorted) {
        DrawAt(dc, x, y, mult);
        x += kListColumn;
        if (x > item.right - kListColumn) {
            y += kListLine;
            x = kListLeft;
        }
    }
}

void PaintWorkedWith(HDC dc, const RECT& item, const InfoButtonState& state) {
    FillSolid(dc, item, kTableFace);
    const int h = item.bottom / kTableRows;
    const int b = state.band;
    if (b >= 0) FillSolid(dc, RECT{0, h * (b + 1), item.right, h * (b + 2) - kStripeGap}, kBandStripe);
    SetBkMode(dc, TRANSPARENT);
    DrawAt(dc, 20, 18, "Band");
    DrawAt(dc, 100, 18, "Mode");
    DrawAt(dc, 140, 0, state.call);
    DrawAt(dc, 178, 18, "Time");
    DrawAt(dc, 265, 18, "NR");
    for (int r = 1; r <= kInfoButtonBands; ++r) {
        const auto& row = state.rows[static_cast<size_t>(r - 1)];
        for (int c = 0; c < kInfoButtonColumns; ++c) DrawAt(dc, kCellX[c], h * r, row[static_cast<size_t>(c)]);
    }
    if (!state.multColumn) return;
    DrawAt(dc, kMultColumnX, 18, "Mult");
    for (int r = 1; r <= kInfoButtonBands; ++r) DrawAt(dc, kMultColumnX, h * r, state.mult[static_cast<size_t>(r - 1)]);
}

}  // namespace

void SortMultipliers(TextList& list) {
    // Texts that compare equal are equal byte for byte, so any sort gives
    // the exchange sort's order; this one in n log n (a band's list holds up
    // to some 340 entries, sorted at every paint).
    std::sort(list.begin(), list.end(), Below);
}

void PaintInfoButton(HDC dc, const RECT& item, const InfoButtonState& state) {
    if (state.call.empty()) PaintMultipliers(dc, item, state);
    else PaintWorkedWith(dc, item, state);
}

bool CCqWwInfoButton::SetState(InfoButtonState state) {
    if (state == m_state) return false;
    m_state = std::move(state);
    m_stale = true;
    return true;
}

void CCqWwInfoButton::DrawItem(const DRAWITEMSTRUCT& item) {
    // Only a paint of the whole button brings its picture up to date; one
    // of a part (an uncovered corner) leaves the rest as it was.
    RECT clip{};
    const RECT& all = item.rcItem;
    if (GetClipBox(item.hDC, &clip) == SIMPLEREGION && clip.left <= all.left && clip.top <= all.top &&
        clip.right >= all.right && clip.bottom >= all.bottom)
        m_stale = false;
    CMemDC dc(item.hDC);
    PaintInfoButton(dc.Get(), item.rcItem, m_state);
}
