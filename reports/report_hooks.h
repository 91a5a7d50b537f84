// What the reports ask of the user: the Cabrillo header editor and the
// closing message of an export. The plug-in installs the Windows dialogs
// when it loads; without them the editor is cancelled and the message goes
// nowhere. Both are called on the host's thread without the state lock.
#pragma once

#include "platform/text.h"

struct CabrilloHeader;

class ReportHooks {
public:
    virtual ~ReportHooks() = default;
    // Runs the Cabrillo header editor; true on OK (the header then holds the
    // edited values).
    virtual bool EditCabrilloHeader(CabrilloHeader& header) { return false; }
    // Shows the closing message of a Cabrillo output run.
    virtual void ShowOutputMessage(const Text& text) {}
};

// The hooks in force (never null). Passing null restores the do-nothing set.
ReportHooks& ReportHooksInUse();
void SetReportHooks(ReportHooks* hooks);
