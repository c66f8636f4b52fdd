// <windowsx.h> for programs built on varngl's Windows API layer: the two
// macros programs of this kind take from it, the pointer's signed
// coordinates in a mouse message's lParam (LOWORD would lose the sign of a
// position left of or above the window, as a captured drag gives).
#pragma once

#include "windows.h"

#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
