/*
 * Runs the extended DXCC window: the constructor builds one continent page dialog per tab, all
 * bound to the shared m_flags and m_hints, and routes colour, tab-change and show messages.
 * OpenContents then sizes the page area from the tab control, creates the pages and fills the
 * tabs. ShowWorked and ShowHints tick entity lists into per-page flag arrays and push only the
 * changes to the boxes.
 */
#include "views/multiplier_mult_window.h"

#include <commctrl.h>

#include "platform/win32/module.h"
#include "resources/resource_ids.h"

namespace {
const WindowPositionKeys kKeys{kDxccExtXSetting, kDxccExtYSetting};
}  // namespace

Multiplier_Mult::Multiplier_Mult() : ViewWindow(IDD_MULTIPLIER_MULT, kKeys) {
    for (int i = 0; i < kContinentPageCount; ++i)
        m_pages[i] = std::make_unique<ContinentPageDialog>(ModuleInstance(), static_cast<ContinentPageId>(i), m_flags,
                                                           &m_hints);
    // Every colour request gets black text on the list's face colour and m_brush, the brush
    // OpenContents makes.
    RouteControlColor([this](HDC dc, HWND) {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 250, 198));
        return m_brush.Get();
    });
    RouteNotify(IDC_MULTIPLIER_MULT_TAB, TCN_SELCHANGE, [this](const NMHDR&) -> Reply {
        ShowPage(m_tab.FocusItem());
        return kDefault;
    });
    // Every show brings the Europe page back.
    RouteMessage(WM_SHOWWINDOW, [this](WPARAM showing, LPARAM) -> Reply {
        if (showing) ShowPage(0);
        return kDefault;
    });
}

void Multiplier_Mult::OpenContents() {
    m_tab = TabControl(Item(IDC_MULTIPLIER_MULT_TAB));
    const RECT tab = m_tab.ScreenRect();
    // The page sits at 13,44; its width and height are the tab control's size less 7 and 38, so a
    // 400 by 300 tab gives a 393 by 262 page.
    m_pageRect[0] = 13;
    m_pageRect[1] = 44;
    m_pageRect[2] = (tab.right - tab.left) - 7;
    m_pageRect[3] = (tab.bottom - tab.top) - 38;
    for (auto& page : m_pages) page->CreateIn(Handle());
    m_brush = SolidBrush(RGB(255, 250, 198));
    // ShowPage skips pages that have no window, so the pages are created before it runs.
    ShowPage(0);
    for (int i = 0; i < kContinentPageCount; ++i) m_tab.InsertItem(i, kContinentPages[i].tabLabel);
}

void Multiplier_Mult::ShowPage(int index) {
    if (index < 0 || index >= kContinentPageCount) return;
    for (int i = 0; i < kContinentPageCount; ++i) {
        HWND page = m_pages[i]->Handle();
        if (!page) continue;
        if (i == index)
            SetWindowPos(page, HWND_TOP, m_pageRect[0], m_pageRect[1], m_pageRect[2], m_pageRect[3], SWP_SHOWWINDOW);
        else
            ShowWindow(page, SW_HIDE);
    }
    m_tab.SetSelection(index);
}

void Multiplier_Mult::AbandonWindows() {
    for (auto& page : m_pages) page->Abandon();
    Abandon();
}

void Multiplier_Mult::ShowWorked(const TextList& mults) {
    TickContinentPages(mults, m_flags);
    // Every page, shown or hidden: a hidden box takes its state without a
    // repaint, and a page shown later needs nothing more.
    for (auto& page : m_pages) page->ShowFlags();
}

void Multiplier_Mult::ForgetShown() {
    ViewWindow::ForgetShown();
    for (auto& page : m_pages) page->ForgetShown();
}

void Multiplier_Mult::ShowHints(const TextList& entities) {
    PageFlags hints;
    TickContinentPages(entities, hints);
    for (int i = 0; i < kContinentPageCount; ++i) {
        const ContinentPage& page = kContinentPages[i];
        const int* now = hints.Of(page.id);
        int* shown = m_hints.Of(page.id);
        for (int f = 0; f < page.boxCount; ++f) {
            // Only boxes whose flag changed are invalidated, with erase, so their caption colour
            // is redrawn.
            if (now[f] == shown[f]) continue;
            shown[f] = now[f];
            if (HWND box = m_pages[i]->Item(page.ControlId(f))) InvalidateRect(box, nullptr, TRUE);
        }
    }
}
