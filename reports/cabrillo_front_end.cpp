/*
 * Keeps the front end in force in one HookSlot, which both functions read or set.
 */
#include "reports/cabrillo_front_end.h"

#include "platform/hook_slot.h"

namespace {
HookSlot<CabrilloFrontEnd> g_cabrilloFrontEnd;
}  // namespace

CabrilloFrontEnd& TheCabrilloFrontEnd() { return g_cabrilloFrontEnd.Get(); }
void InstallCabrilloFrontEnd(CabrilloFrontEnd* frontEnd) { g_cabrilloFrontEnd.Set(frontEnd); }
