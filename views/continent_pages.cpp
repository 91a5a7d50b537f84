#include "views/continent_pages.h"

int* PageFlags::Of(ContinentPageId page) {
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
    return waeAll.data();
}

void TickContinentPages(const TextList& slotMults, PageFlags& flags) {
    for (const ContinentPage& page : kContinentPages) {
        int* pageFlags = flags.Of(page.id);
        for (int f = 0; f < page.boxCount; ++f)
            if (!page.Box(f).hidden) pageFlags[f] = 0;
    }
    for (const Text& entry : slotMults)
        for (const ContinentPage& page : kContinentPages) {
            int* pageFlags = flags.Of(page.id);
            for (int f = 0; f < page.boxCount; ++f)
                for (const char* key : page.Box(f).keys)
                    if (key && entry == key) pageFlags[f] = 1;
        }
}
