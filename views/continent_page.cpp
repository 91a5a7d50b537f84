/*
 * Binds one page's int flags to its check boxes and keeps m_shown, what each box shows, so
 * ShowFlags sends BM_SETCHECK only where a flag and its box differ. A click or a read from the
 * boxes resets an entry to -1, which the flags 0, 1 and 2 never equal, so the next ShowFlags sets
 * that box.
 */
#include "views/continent_page.h"

namespace {
constexpr COLORREF kPageBackground = RGB(255, 250, 198);
constexpr COLORREF kPageText = RGB(0, 0, 0);
}  // namespace

ContinentPageDialog::ContinentPageDialog(HINSTANCE resources, ContinentPageId page, PageFlags& flags,
                                         const PageFlags* hints)
    : ModelessDialog(resources, PageOf(page).templateId),
      m_page(PageOf(page)),
      m_flags(flags),
      m_hints(hints),
      m_shown(static_cast<size_t>(m_page.boxCount), -1) {
    // A click changes what the box shows, not its flag.
    for (int f = 0; f < m_page.boxCount; ++f)
        RouteCommand(m_page.ControlId(f), [this, f] { m_shown[static_cast<size_t>(f)] = -1; });
    RouteControlColor([this](HDC dc, HWND control) {
        // A control's flag is its id minus firstControlId: id firstControlId + 3 is flag 3; labels
        // and other controls outside 0..boxCount-1 stay black.
        const int flag = control ? GetDlgCtrlID(control) - m_page.firstControlId : -1;
        const bool hint = m_hints && flag >= 0 && flag < m_page.boxCount && m_hints->Of(m_page.id)[flag];
        SetTextColor(dc, hint ? kHintCaption : kPageText);
        SetBkColor(dc, kPageBackground);
        return m_brush.Get();
    });
}

void ContinentPageDialog::DoDataExchange(DataExchange& dx) {
    int* flags = m_flags.Of(m_page.id);
    for (int f = 0; f < m_page.boxCount; ++f) {
        dx.Check(m_page.ControlId(f), flags[f]);
        m_shown[static_cast<size_t>(f)] = dx.ToControls() ? flags[f] : -1;
    }
}

void ContinentPageDialog::ShowFlags() {
    if (!Handle()) return;
    const int* flags = m_flags.Of(m_page.id);
    for (int f = 0; f < m_page.boxCount; ++f) {
        int& shown = m_shown[static_cast<size_t>(f)];
        if (shown == flags[f]) continue;
        HWND box = Item(m_page.ControlId(f));
        if (!box) continue;
        // 1 is checked, 2 indeterminate and any other value unchecked.
        const WPARAM state = flags[f] == 1 ? BST_CHECKED : flags[f] == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
        SendMessageA(box, BM_SETCHECK, state, 0);
        shown = flags[f];
    }
}

bool ContinentPageDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    // The brush the colour handler returns is made after the base dialog's setup.
    m_brush = SolidBrush(kPageBackground);
    // No box takes the focus: the extended window opens without activation.
    return false;
}
