/*
 * Holds the switch that makes every refresh push everything; off until set.
 */
#include "views/refresh_mode.h"

namespace {
bool g_pushEverything = false;
}  // namespace

void SetViewsPushEverything(bool pushEverything) { g_pushEverything = pushEverything; }
bool ViewsPushEverything() { return g_pushEverything; }
