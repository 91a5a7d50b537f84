// `Multiplier`, the DXCC list window: one resizable window covered by the
// info button, which shows the multipliers worked on the current band or
// the earlier QSOs with the call being looked at.
#pragma once

#include "views/info_button.h"
#include "views/view_window.h"

class Multiplier : public ViewWindow {
public:
    Multiplier();

    // What the info button shows next; it repaints (without erasing) unless
    // its picture shows this state already.
    void ShowState(InfoButtonState state);

    CCqWwInfoButton m_infoButton;

protected:
    void OpenContents() override;

private:
    // Keeps the info button at (1, 1), 4 pixels smaller than the client area.
    void FitInfoButton();
};
