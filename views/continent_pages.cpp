/*
 * Turns a band's multiplier list into ticks on the continent pages: Of maps a page to its flag
 * array, KeyIndex builds once a sorted list of every box key, and TickContinentPages clears the
 * visible boxes, then looks each entry up by binary search.
 */
#include "views/continent_pages.h"

#include <algorithm>
#include <string_view>
#include <vector>

int* PageFlags::Of(ContinentPageId page) {
    // The non-const form reuses the const switch, so the mapping lives in one place.
    return const_cast<int*>(static_cast<const PageFlags&>(*this).Of(page));
}

const int* PageFlags::Of(ContinentPageId page) const {
    switch (page) {
    case ContinentPageId::WAE_ALL: return waeAll.data();
    case ContinentPageId::AF_DXCC: return afDxcc.data();
    case ContinentPageId::AS_DXCC: return asDxcc.data();
    case ContinentPageId::NA_DXCC: return naDxcc.data();
    case ContinentPageId::SA_DXCC: return saDxcc.data();
    case ContinentPageId::OC_DXCC: return ocDxcc.data();
    }
    // A value outside the six pages falls back to Europe's flags.
    return waeAll.data();
}

namespace {

// One key of one box.
struct KeyedBox {
    std::string_view key;
    ContinentPageId page;
    int flag;
};

// Every key of every box, sorted by key, so that an entry of a multiplier
// list finds its boxes by a binary search instead of a walk over all keys.
const std::vector<KeyedBox>& KeyIndex() {
    static const std::vector<KeyedBox> index = [] {
        std::vector<KeyedBox> keys;
        for (const ContinentPage& page : kContinentPages)
            for (int f = 0; f < page.boxCount; ++f)
                for (const char* key : page.Box(f).keys)
                    if (key) keys.push_back({key, page.id, f});
        std::sort(keys.begin(), keys.end(), [](const KeyedBox& a, const KeyedBox& b) { return a.key < b.key; });
        return keys;
    }();
    return index;
}

// equal_range compares in both orders, so both overloads are needed, and they must order keys as
// the sort above does.
struct KeyLess {
    bool operator()(const KeyedBox& box, std::string_view key) const { return box.key < key; }
    bool operator()(std::string_view key, const KeyedBox& box) const { return key < box.key; }
};

}  // namespace

void TickContinentPages(const TextList& slotMults, PageFlags& flags) {
    for (const ContinentPage& page : kContinentPages) {
        int* pageFlags = flags.Of(page.id);
        for (int f = 0; f < page.boxCount; ++f)
            if (!page.Box(f).hidden) pageFlags[f] = 0;
    }
    const std::vector<KeyedBox>& index = KeyIndex();
    for (const Text& entry : slotMults) {
        const auto boxes = std::equal_range(index.begin(), index.end(), std::string_view(entry), KeyLess());
        for (auto box = boxes.first; box != boxes.second; ++box) flags.Of(box->page)[box->flag] = 1;
    }
}
