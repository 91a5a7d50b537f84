// `Multiplier`, the DXCC list window: one resizable window covered by the
// info button, which shows the multipliers worked on the current band or
// the earlier QSOs with the call being looked at.
#pragma once

#include "views/info_button.h"
#include "views/view_window.h"

class Multiplier : public ViewWindow {
public:
    Multiplier();

    // When the info button shows a new state: repainted now (without
    // erasing, unless its picture shows this state already), or at its next
    // paint.
    enum class Repaint { Now, Later };
    // What the info button shows.
    void ShowState(InfoButtonState state, Repaint repaint = Repaint::Now);
    const InfoButtonState& State() const { return m_infoButton.State(); }
    void ForgetShown() override;

protected:
    void OpenContents() override;

private:
    CCqWwInfoButton m_infoButton;

    // Keeps the info button at (1, 1), 4 pixels smaller than the client area.
    void FitInfoButton();
};
