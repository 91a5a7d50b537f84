#include "views/continent_page.h"

namespace {
constexpr COLORREF kPageBackground = RGB(255, 250, 198);
constexpr COLORREF kPageText = RGB(0, 0, 0);
}  // namespace

ContinentPageDialog::ContinentPageDialog(HINSTANCE resources, ContinentPageId page, PageFlags& flags)
    : ModelessDialog(resources, PageOf(page).templateId), m_page(PageOf(page)), m_flags(flags) {
    RouteControlColor([this](HDC dc, HWND) {
        SetTextColor(dc, kPageText);
        SetBkColor(dc, kPageBackground);
        return m_brush.Get();
    });
}

void ContinentPageDialog::DoDataExchange(DataExchange& dx) {
    int* flags = m_flags.Of(m_page.id);
    for (int f = 0; f < m_page.boxCount; ++f) dx.Check(m_page.ControlId(f), flags[f]);
}

bool ContinentPageDialog::OnInitDialog() {
    const bool focus = Dialog::OnInitDialog();
    m_brush = SolidBrush(kPageBackground);
    return focus;
}
