// `Multiplier_Mult`, the extended DXCC window: a tab control over six
// continent pages of check boxes, one box per DXCC entity, ticked for the
// entities worked on the current band. It opens on the Europe page every
// time it is shown.
#pragma once

#include <memory>

#include "platform/win32/handles.h"
#include "platform/win32/tab_control.h"
#include "views/continent_page.h"
#include "views/view_window.h"

class Multiplier_Mult : public ViewWindow {
public:
    Multiplier_Mult();

    // Shows page `index` (0 Europe ... 5 Oceania, as the tabs) at
    // m_pageRect on top of the others, hides the others and selects its tab.
    // Other indexes are ignored.
    void ShowPage(int index);
    // Ticks the boxes of the entities in `mults` (a band slot's multiplier
    // list; empty clears every tick) and shows the ticks on every page:
    // only the boxes whose tick changed are set (ContinentPageDialog::ShowFlags).
    void ShowWorked(const TextList& mults);
    // Draws the captions of the boxes of the entities in `entities` (worked on
    // another band but not on the current one) in kHintCaption, every other
    // caption black; repaints the boxes whose colour changes.
    void ShowHints(const TextList& entities);

    void AbandonWindows() override;
    void ForgetShown() override;

    // Where the visible page stands in the client area: left, top, width,
    // height in pixels.
    int m_pageRect[4] = {0, 0, 0, 0};
    Brush m_brush;
    TabControl m_tab;

protected:
    void OpenContents() override;

private:
    PageFlags m_flags;  // before the pages, which are bound to it
    PageFlags m_hints;  // 1: the box's caption in the hint colour
    std::unique_ptr<ContinentPageDialog> m_pages[kContinentPageCount];
};
