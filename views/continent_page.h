// The six continent pages of the extended DXCC window: child dialogs of
// check boxes, one per DXCC entity, that show the flags of their page (see
// continent_pages.h for the table they are made from).
//
// A page is created hidden as a child of the window that holds it, which
// places and shows it. The holder owns the PageFlags the pages are bound to,
// sets the flags (TickContinentPages) and calls ShowFlags on each page to
// show them: the page remembers what its boxes show and sets only the boxes
// whose flag differs (PushToControls sets them all). A click toggles a box
// on screen only; its flag stays, and the next ShowFlags sets the box again.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/win32/dialog.h"
#include "platform/win32/handles.h"
#include "views/continent_pages.h"

// The caption colour of a box whose entity is worked on another band but
// not on the current one (the multiplier hints).
constexpr COLORREF kHintCaption = RGB(0, 0, 255);

class ContinentPageDialog : public ModelessDialog {
public:
    // The page's template is read from `resources`; `flags` must outlive the
    // page. `hints`, when given (and outliving the page), marks the boxes
    // whose caption is drawn in kHintCaption instead of black.
    ContinentPageDialog(HINSTANCE resources, ContinentPageId page, PageFlags& flags,
                        const PageFlags* hints = nullptr);

    // Creates the page, hidden, as a child of `parent`; false when it could
    // not be created.
    bool CreateIn(HWND parent) { return Create(parent); }
    const ContinentPage& Page() const { return m_page; }
    // Sets each box whose flag differs from what the box shows (as this
    // page last set it, or a click left it); the others are not touched.
    // A box changes with BM_SETCHECK, which repaints it only while it is
    // visible. Nothing before the page exists.
    void ShowFlags();
    // Forgets what the boxes show: the next ShowFlags sets every box.
    void ForgetShown() { m_shown.assign(m_shown.size(), -1); }

protected:
    // Each box with its flag, in flag order.
    void DoDataExchange(DataExchange& dx) override;
    // The flags to the boxes, then the background brush.
    bool OnInitDialog() override;
    // A page never ends itself: Enter and Esc belong to the window holding it.
    void OnOK() override {}
    void OnCancel() override {}

private:
    Brush m_brush;
    const ContinentPage& m_page;
    PageFlags& m_flags;
    const PageFlags* m_hints;
    // What each box shows, in flag order: its flag as last set, or -1 when
    // unknown (not set yet, or clicked since).
    std::vector<int> m_shown;
};

// The pages by their own names.
#define STATS_PAGE_CLASS(cls, label, templateId, width, height, columns, pitch, boxWidth, firstId) \
    class cls : public ContinentPageDialog {                                                       \
    public:                                                                                        \
        cls(HINSTANCE resources, PageFlags& flags)                                                 \
            : ContinentPageDialog(resources, ContinentPageId::cls, flags) {}                       \
    };
STATS_CONTINENT_PAGES(STATS_PAGE_CLASS)
#undef STATS_PAGE_CLASS
