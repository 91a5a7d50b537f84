// The Cabrillo header editor on Windows.
#pragma once

struct CabrilloHeader;

// Runs the modal header editor (dialog template 101) on the calling thread;
// true when the operator pressed OK (the header then holds the edited
// values).
bool RunCabrilloHeaderDialog(CabrilloHeader& header);
