/*
 * Builds CMemDC's off-screen copy: the constructor sizes a compatible bitmap to the target's clip
 * box and shifts the memory context's origin, and the destructor copies that box back and restores
 * the memory context.
 */
#include "views/mem_dc.h"

namespace {

bool IsPrinting(HDC dc) { return GetDeviceCaps(dc, TECHNOLOGY) == DT_RASPRINTER; }

}  // namespace

CMemDC::CMemDC(HDC target) : m_target(target) {
    if (!target) return;
    GetClipBox(target, &m_area);
    // A printer keeps m_offScreen false, so Get hands out the target itself.
    if (IsPrinting(target)) return;
    const int width = m_area.right - m_area.left, height = m_area.bottom - m_area.top;
    if (width <= 0 || height <= 0) return;  // nothing visible: nothing to copy
    MemoryDc memory(CreateCompatibleDC(target));
    Bitmap bitmap(memory ? CreateCompatibleBitmap(target, width, height) : nullptr);
    if (!bitmap) return;
    m_previousBitmap = SelectObject(memory.Get(), bitmap.Get());
    if (!m_previousBitmap || m_previousBitmap == HGDI_ERROR) {
        m_previousBitmap = nullptr;
        return;
    }
    // With a clip box at (10, 20), memory pixel 0,0 stands for target pixel 10,20, so callers draw
    // in target coordinates.
    SetWindowOrgEx(memory.Get(), m_area.left, m_area.top, nullptr);
    m_memory = std::move(memory);
    m_bitmap = std::move(bitmap);
    m_offScreen = true;
}

CMemDC::~CMemDC() {
    if (!m_offScreen) return;
    BitBlt(m_target, m_area.left, m_area.top, m_area.right - m_area.left, m_area.bottom - m_area.top, m_memory.Get(),
           m_area.left, m_area.top, SRCCOPY);
    SelectObject(m_memory.Get(), m_previousBitmap);
    m_bitmap.Reset();
    m_memory.Reset();
}
