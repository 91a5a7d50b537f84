/*
 * Holds the report hooks in one HookSlot that both functions read or set.
 */
#include "reports/report_hooks.h"

#include "platform/hook_slot.h"

namespace {
HookSlot<ReportHooks> g_hooks;
}  // namespace

ReportHooks& ReportHooksInUse() { return g_hooks.Get(); }
void SetReportHooks(ReportHooks* hooks) { g_hooks.Set(hooks); }
