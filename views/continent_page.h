// The six continent pages of the extended DXCC window: child dialogs of
// check boxes, one per DXCC entity, that show the flags of their page (see
// continent_pages.h for the table they are made from).
//
// A page is created hidden as a child of the window that holds it, which
// places and shows it. The holder owns the PageFlags the pages are bound to,
// sets the flags (TickContinentPages) and calls PushToControls on each page
// to show them. A click toggles a box on screen only; its flag stays until
// the next push.
#pragma once

#include <windows.h>

#include "platform/win32/dialog.h"
#include "platform/win32/handles.h"
#include "views/continent_pages.h"

class ContinentPageDialog : public ModelessDialog {
public:
    // The page's template is read from `resources`; `flags` must outlive the
    // page.
    ContinentPageDialog(HINSTANCE resources, ContinentPageId page, PageFlags& flags);

    // Creates the page, hidden, as a child of `parent`; false when it could
    // not be created.
    bool CreateIn(HWND parent) { return Create(parent); }
    const ContinentPage& Page() const { return m_page; }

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
