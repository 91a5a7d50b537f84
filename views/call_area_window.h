// `Call_Area`, the call-area window: the ten call districts of the USA,
// Canada (VE), Japan (JA) and Australia (VK) as 40 round drawn buttons,
// green until worked on the current band, then magenta with a yellow digit.
//
// District index k (0..39): 10 * g + d - 1 is district d (1..9) of group g
// (0 USA, 1 VE, 2 JA, 3 VK) and 10 * g + 9 its district 0. On screen the
// groups stand USA, JA, VE, VK from the top.
#pragma once

#include <array>

#include "platform/win32/handles.h"
#include "views/drawn_button.h"
#include "views/view_window.h"

constexpr int kDistrictCount = 40;

// The colours of a district.
constexpr COLORREF kDistrictFace = RGB(0, 255, 0);
constexpr COLORREF kDistrictCaption = RGB(1, 1, 1);
constexpr COLORREF kWorkedDistrictFace = RGB(255, 0, 255);
constexpr COLORREF kWorkedDistrictCaption = RGB(255, 255, 0);
// A district worked on another band but not on the current one, while the
// multiplier hints are on.
constexpr COLORREF kHintDistrictFace = RGB(255, 192, 0);
constexpr COLORREF kHintDistrictCaption = RGB(1, 1, 1);

class Call_Area : public ViewWindow {
public:
    Call_Area();

    // The control id of district k.
    static int DistrictId(int k);

    // Every district green with a near-black digit, unmarked and without
    // its hint; only those whose look changes repaint.
    void ResetDistricts();
    // Shows the districts of a band's lists: each listed one marked as
    // worked (magenta), an unlisted one amber when `hints` names it (worked
    // on another band, multiplier hints on), every other one green. Only a
    // district whose look changes repaints, once, and the changed ones paint
    // together before this returns.
    void ShowDistricts(const bool (&listed)[kDistrictCount], const std::array<bool, kDistrictCount>& hints);
    void ForgetShown() override;
    // Marks district k as worked (repainted at once), unless it is marked.
    void MarkDistrict(int k);
    // Paints a marked district k green (amber when hinted) again and forgets
    // its mark.
    void UnmarkDistrict(int k);

    Brush m_brush;
    int m_areaFlags[kDistrictCount] = {};
    CAdvancedButton m_areaButtons[kDistrictCount];

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OpenContents() override;

private:
    // Gives district k the look its mark and hint call for. Its colours are
    // set when they differ; `now` repaints at once, else the change waits
    // for the window's next update.
    // True when the colours changed.
    bool Paint(int k, bool now = true);

    bool m_hints[kDistrictCount] = {};
};
