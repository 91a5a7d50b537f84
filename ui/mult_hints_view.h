// The refresh's multiplier-hint step: what the snapshot's hint data (taken
// when the switch is on, views/view_window.h) gives each view. With the
// hints off the snapshot holds none, and every view shows what it shows
// without them. Window thread only.
#pragma once

#include "engine/display_snapshot.h"
#include "views/info_button.h"
#include "views/multiplier_mult_window.h"

// The worked-with table's "Mult" column.
void FillMultColumn(const DisplaySnapshot& s, InfoButtonState& info);
// The continent-page captions of the entities worked on another band but not
// on the snapshot's slot.
void ShowPageHints(const DisplaySnapshot& s, Multiplier_Mult& ext);
