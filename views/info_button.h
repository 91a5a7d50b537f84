// The DXCC list window's single control: an owner-drawn button that paints
// either the multipliers worked on the current band, sorted, as a flowing
// grid of short texts, or, while a call is looked at, the table of earlier
// QSOs with that call, one row per band, the current band striped.
//
// It paints from its own copy of the display state, never from the engine's
// tables: the display update fills an InfoButtonState from a snapshot taken
// under the engine's lock, hands it over with SetState and then invalidates
// the control (InvalidateRect without erasing). Window thread only.
#pragma once

#include <windows.h>

#include <array>

#include "platform/text.h"
#include "views/drawn_control.h"

constexpr int kInfoButtonBands = 6;    // band slots 0..5: 160, 80, 40, 20, 15, 10 m
constexpr int kInfoButtonColumns = 4;  // label, mode, time, number received

struct InfoButtonState {
    bool operator==(const InfoButtonState& other) const {
        // Every field the paint reads: a state that compares equal paints the same.
        return call == other.call && band == other.band && rows == other.rows && mults == other.mults &&
               multColumn == other.multColumn && mult == other.mult;
    }
    bool operator!=(const InfoButtonState& other) const { return !(*this == other); }

    // The call whose earlier QSOs are shown; empty shows the multiplier list.
    Text call;
    // Band slot of the host's frequency, -1 before any band was seen.
    int band = -1;
    // Per band slot: row label, mode, time, number received.
    std::array<std::array<Text, kInfoButtonColumns>, kInfoButtonBands> rows;
    // The multipliers worked on `band`, in any order (the paint sorts its own
    // copy).
    TextList mults;
    // The multiplier hints' "Mult" column of the table: shown when set, with
    // one text per band slot (empty texts for a call the hints know nothing of).
    bool multColumn = false;
    std::array<Text, kInfoButtonBands> mult;
};

// Paints the whole of `item` (the control's rectangle, with its top-left at
// 0,0) into `dc` from `state`, in the context's font and text colour.
void PaintInfoButton(HDC dc, const RECT& item, const InfoButtonState& state);

// Sorts ascending as the exchange sort does, comparing as the multibyte string
// comparison of the current code page does (byte order for ASCII).
void SortMultipliers(TextList& list);

class CCqWwInfoButton : public DrawnControl {
public:
    CCqWwInfoButton() = default;
    ~CCqWwInfoButton() = default;

    // Binds the object to `parent`'s child `id`, an owner-drawn button in
    // its template. False when there is no such child.
    bool Attach(int id, HWND parent) { return Subclass(id, parent); }

    // What the next paint shows. Does not repaint. False, changing nothing,
    // when the state is the same as before.
    bool SetState(InfoButtonState state);
    const InfoButtonState& State() const { return m_state; }
    // True when the state has changed since the control last painted the
    // whole of itself.
    bool Stale() const { return m_stale; }
    // Counts the picture as stale, whatever it shows.
    void ForgetPainted() { m_stale = true; }

protected:
    // Paints through CMemDC: the picture reaches the screen in one block
    // transfer.
    void DrawItem(const DRAWITEMSTRUCT& item) override;

private:
    InfoButtonState m_state;
    bool m_stale = true;  // the picture on screen may not show m_state
};
