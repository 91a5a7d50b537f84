/*
 * Keeps the front end in force in one slot, which TheFrontEnd reads and InstallFrontEnd sets.
 */
#include "engine/front_end.h"

#include "platform/hook_slot.h"

namespace {
HookSlot<FrontEnd> g_frontEnd;
}  // namespace

FrontEnd& TheFrontEnd() { return g_frontEnd.Get(); }
void InstallFrontEnd(FrontEnd* frontEnd) { g_frontEnd.Set(frontEnd); }
