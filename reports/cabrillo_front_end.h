// What the Cabrillo export asks of the user: the header editor and the
// closing message of an output run, as one interface. Every call has a
// do-nothing default, which is what the portable builds, the engine's own
// tests and the fuzz targets run with: the header editor is cancelled, the
// closing message goes nowhere. The plug-in installs its Windows dialogs
// once, when the library loads; a test installs its own in place of them.
//
// Threads: every call comes from the host's thread, inside an export, never
// while the state lock is held (engine/contest_state.h).
#pragma once

#include "platform/text.h"
#include "reports/cabrillo_header.h"

class CabrilloFrontEnd {
public:
    virtual ~CabrilloFrontEnd() = default;

    // Runs the Cabrillo header editor; true on OK (the header then holds the
    // edited values).
    virtual bool EditCabrilloHeader(CabrilloHeader&) { return false; }
    // Shows the closing message of a Cabrillo output run.
    virtual void ShowOutputMessage(const Text&) {}
};

// The Cabrillo front end in force (never null).
CabrilloFrontEnd& TheCabrilloFrontEnd();
// Puts `frontEnd` in force; null puts the do-nothing one back. Done before
// any other thread runs; the caller keeps the object alive while in force.
void InstallCabrilloFrontEnd(CabrilloFrontEnd* frontEnd);
