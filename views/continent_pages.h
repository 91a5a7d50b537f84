// The six continent pages of the extended DXCC window as data: for each
// page its class name, tab label, dialog template, size and grid, and its
// check boxes in flag order with caption, control id and entity keys; the
// flags of all boxes; and the pass that ticks the boxes of the entities
// worked on a band. Portable: no Win32 here (the page windows are in
// continent_page.h).
//
// Everything is read from views/continent_page_table.inc, which also writes
// the page templates into the resources.
#pragma once

#include <array>
#include <cstddef>

#include "platform/text.h"
#include "views/continent_page_table.inc"

// The pages in tab order: 0 Europe ... 5 Oceania.
enum class ContinentPageId : int {
#define STATS_PAGE_ENUM(cls, label, templateId, width, height, columns, pitch, boxWidth, firstId) cls,
    STATS_CONTINENT_PAGES(STATS_PAGE_ENUM)
#undef STATS_PAGE_ENUM
};
constexpr int kContinentPageCount = 6;

// Where a box stands on its page, in dialog units.
struct DluRect {
    int x, y, width, height;
};

struct ContinentBox {
    ContinentPageId page;
    int flag;             // index of the box's flag on its page, 0...
    int slot;             // place in the page's grid: row slot / columns
    const char* caption;  // the text the box shows
    bool hidden;          // hidden and disabled; it has no key
    // The entity keys that tick the box, nullptr where there are fewer than
    // two. A hidden box has none.
    const char* keys[2];
};

namespace continent_pages_detail {
// The table's box entries in its order: page by page, flags ascending.
inline constexpr ContinentBox kBoxes[] = {
#define STATS_PAGE_BEGIN(cls)
#define STATS_PAGE_END(cls)
#define STATS_BOX(cls, flag, slot, caption) {ContinentPageId::cls, flag, slot, caption, false, {caption, nullptr}},
#define STATS_BOX_KEY(cls, flag, slot, caption, key) {ContinentPageId::cls, flag, slot, caption, false, {key, nullptr}},
#define STATS_BOX_KEYS(cls, flag, slot, caption, key1, key2) \
    {ContinentPageId::cls, flag, slot, caption, false, {key1, key2}},
#define STATS_BOX_HIDDEN(cls, flag, slot, caption) \
    {ContinentPageId::cls, flag, slot, caption, true, {nullptr, nullptr}},
#include "views/continent_page_table.inc"
#undef STATS_PAGE_BEGIN
#undef STATS_PAGE_END
#undef STATS_BOX
#undef STATS_BOX_KEY
#undef STATS_BOX_KEYS
#undef STATS_BOX_HIDDEN
};

constexpr int CountBoxes(ContinentPageId page) {
    int n = 0;
    for (const ContinentBox& box : kBoxes) n += box.page == page ? 1 : 0;
    return n;
}
constexpr int FirstBox(ContinentPageId page) {
    for (int i = 0; i < static_cast<int>(sizeof kBoxes / sizeof kBoxes[0]); ++i)
        if (kBoxes[i].page == page) return i;
    return 0;
}
}  // namespace continent_pages_detail

struct ContinentPage {
    ContinentPageId id;
    const char* className;  // "WAE_ALL", "AF_DXCC"...
    const char* tabLabel;   // "   EU ": three blanks, two letters, one blank
    int templateId;
    int width, height;  // of the template, in dialog units
    int columns;        // boxes per row
    int pitch;          // horizontal distance of the boxes, in dialog units
    int boxWidth;
    int firstControlId;  // the box of flag f has control id firstControlId + f
    int boxCount;
    const ContinentBox* boxes;  // boxCount boxes in flag order

    const ContinentBox& Box(int flag) const { return boxes[flag]; }
    int ControlId(int flag) const { return firstControlId + flag; }
    DluRect Place(const ContinentBox& box) const {
        return {STATS_PAGE_BOX_X(columns, pitch, box.slot), STATS_PAGE_BOX_Y(columns, box.slot), boxWidth,
                STATS_PAGE_BOX_HEIGHT};
    }
};

// The six pages in tab order, indexed by ContinentPageId.
inline constexpr ContinentPage kContinentPages[kContinentPageCount] = {
#define STATS_PAGE_ENTRY(cls, label, templateId, width, height, columns, pitch, boxWidth, firstId)                \
    {ContinentPageId::cls, #cls,   label,    templateId,                                                          \
     width,               height, columns,  pitch,                                                                \
     boxWidth,            firstId, continent_pages_detail::CountBoxes(ContinentPageId::cls),                      \
     continent_pages_detail::kBoxes + continent_pages_detail::FirstBox(ContinentPageId::cls)},
    STATS_CONTINENT_PAGES(STATS_PAGE_ENTRY)
#undef STATS_PAGE_ENTRY
};

constexpr const ContinentPage& PageOf(ContinentPageId id) { return kContinentPages[static_cast<int>(id)]; }
constexpr int BoxCountOf(ContinentPageId id) { return PageOf(id).boxCount; }

// One flag per box of every page, 1 for a box shown checked; all 0 at first.
// Six arrays in page order; the page windows push them to their boxes.
struct PageFlags {
    std::array<int, BoxCountOf(ContinentPageId::WAE_ALL)> waeAll{};
    std::array<int, BoxCountOf(ContinentPageId::AF_DXCC)> afDxcc{};
    std::array<int, BoxCountOf(ContinentPageId::AS_DXCC)> asDxcc{};
    std::array<int, BoxCountOf(ContinentPageId::NA_DXCC)> naDxcc{};
    std::array<int, BoxCountOf(ContinentPageId::SA_DXCC)> saDxcc{};
    std::array<int, BoxCountOf(ContinentPageId::OC_DXCC)> ocDxcc{};

    // The flags of one page in flag order (BoxCountOf(page) of them).
    int* Of(ContinentPageId page);
    const int* Of(ContinentPageId page) const;
};

// Ticks the boxes of the entities in `slotMults` (the multiplier list of one
// band slot): every flag except those of hidden boxes becomes 0, then each
// box with a key equal to an entry (exact, case-sensitive) becomes 1. A key
// that stands on two pages ticks both boxes; an entry that is no key, such
// as a call-area key other than "VK0", ticks nothing. Hidden boxes keep
// their flags.
void TickContinentPages(const TextList& slotMults, PageFlags& flags);
