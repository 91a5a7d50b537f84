// The rules of the refresh that depend on nothing but their inputs:
// portable, so that they are tested and measured natively.
#pragma once

#include "platform/text.h"

// Band slot (0 "160m" ... 5 "10m") of a frequency in Hz, cut to whole
// megahertz: 1, 3, 7, 14, 21 and 28 MHz; -1 for any other.
int BandSlotOfFrequency(double hertz);

// The titles, in English or Russian (Windows-1251).
Text WorkedWithTitle(bool russian, const Text& year, const Text& call);
Text WorkedDxccTitle(bool russian, const Text& year, int count, const Text& slotLabel);
Text CallAreaTitle(bool russian, const Text& slotLabel);

// District index (0..39, see views/call_area_window.h) of a call-area key
// such as "K6", "VE0" or "JA1"; -1 for anything else.
int DistrictOfAreaKey(const Text& key);
