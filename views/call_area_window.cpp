/*
 * Shows 40 districts as round owner-drawn buttons over the dialog's check boxes, each bound by
 * DoDataExchange to an int in m_areaFlags. Every change of mark or hint goes through Paint, which
 * picks the colours and, through SetColors, repaints a button only when its colours differ;
 * ForgetShown also calls ForgetColors on every button.
 */
#include "views/call_area_window.h"

#include "resources/resource_ids.h"

namespace {

const WindowPositionKeys kKeys{kAreaXSetting, kAreaYSetting};

// Indexed by district k (0..39); DistrictId reads it without a range check, so k must be in range.
const int kDistrictIds[kDistrictCount] = {
    IDC_AREA_K1, IDC_AREA_K2, IDC_AREA_K3, IDC_AREA_K4, IDC_AREA_K5,        // USA 1-5
    IDC_AREA_K6, IDC_AREA_K7, IDC_AREA_K8, IDC_AREA_K9, IDC_AREA_K0,        // USA 6-9, 0
    1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039,             // VE
    1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049,             // JA
    1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, IDC_AREA_VK9, IDC_AREA_VK0,  // VK
};

}  // namespace

int Call_Area::DistrictId(int k) { return kDistrictIds[k]; }

Call_Area::Call_Area() : ViewWindow(IDD_CALL_AREA, kKeys) {
    // The labels stand on a slightly darker yellow than the window.
    RouteControlColor([this](HDC dc, HWND) {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 240, 198));
        return m_brush.Get();
    });
}

void Call_Area::DoDataExchange(DataExchange& dx) {
    for (int k = 0; k < kDistrictCount; ++k) dx.Check(kDistrictIds[k], m_areaFlags[k]);
}

void Call_Area::OpenContents() {
    for (int k = 0; k < kDistrictCount; ++k) {
        CAdvancedButton& button = m_areaButtons[k];
        // AttachToItem sets the shape back to 0, so the round shape is set after it; the other way
        // round the buttons would draw as rectangles.
        button.AttachToItem(kDistrictIds[k], Handle(), kDistrictFace, kDistrictCaption, RGB(128, 128, 128));
        button.m_shape = 1;
        button.Redraw();
    }
    m_brush = SolidBrush(RGB(255, 250, 198));
}

bool Call_Area::Paint(int k, bool now) {
    COLORREF face = kDistrictFace, caption = kDistrictCaption;
    // A mark wins over a hint: a district both listed and hinted is magenta.
    if (m_areaFlags[k]) face = kWorkedDistrictFace, caption = kWorkedDistrictCaption;
    else if (m_hints[k]) face = kHintDistrictFace, caption = kHintDistrictCaption;
    return m_areaButtons[k].SetColors(face, caption, now);
}

void Call_Area::ResetDistricts() {
    for (int k = 0; k < kDistrictCount; ++k) {
        m_areaFlags[k] = 0;
        m_hints[k] = false;
        Paint(k);
    }
}

void Call_Area::ShowDistricts(const bool (&listed)[kDistrictCount], const std::array<bool, kDistrictCount>& hints) {
    // The changed districts paint together, before this returns: one
    // update of the window rather than one per district.
    bool changed = false;
    for (int k = 0; k < kDistrictCount; ++k) {
        m_areaFlags[k] = listed[k] ? 1 : 0;
        m_hints[k] = hints[static_cast<size_t>(k)];
        // Paint with false only invalidates; the one RedrawWindow below paints every invalidated
        // button, and the Handle check keeps a null window from redrawing the desktop.
        changed |= Paint(k, false);
    }
    if (changed && Handle()) RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Call_Area::UnmarkDistrict(int k) {
    // An index out of range or an already unmarked district is ignored, so nothing repaints.
    if (k < 0 || k >= kDistrictCount || !m_areaFlags[k]) return;
    m_areaFlags[k] = 0;
    Paint(k);
}

void Call_Area::MarkDistrict(int k) {
    if (k < 0 || k >= kDistrictCount || m_areaFlags[k]) return;
    m_areaFlags[k] = 1;
    Paint(k);
}

void Call_Area::ForgetShown() {
    ViewWindow::ForgetShown();
    for (CAdvancedButton& button : m_areaButtons) button.ForgetColors();
}
