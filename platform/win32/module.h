// The module whose code is running: the plug-in's own module handle, for
// its resources (dialog templates, icon), whichever program loaded it.
#pragma once

#include <windows.h>

HINSTANCE ModuleInstance();
