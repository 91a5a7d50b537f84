/*
 * Keeps the installed engine hooks in one slot, for Hooks and SetHooks.
 */
#include "engine/engine_hooks.h"

#include "platform/hook_slot.h"

namespace {
HookSlot<EngineHooks> g_hooks;
}  // namespace

EngineHooks& Hooks() { return g_hooks.Get(); }
void SetHooks(EngineHooks* hooks) { g_hooks.Set(hooks); }
