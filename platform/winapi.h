// The Windows API subset the program is written against.
//
// On Windows this is the system's own windows.h. Elsewhere it declares our
// stand-in: the same names, layouts and constant values, implemented in
// platform/ over SDL2, Mesa's GL and POSIX. Program code includes this header
// (then <GL/gl.h> and <GL/glu.h>) and nothing platform-specific.
//
// Our declarations are kept by area, one header each in winapi/, as Windows
// programmers know the names: kernel.h (base types and the kernel), gdi.h
// (DCs, bitmaps, pixel formats), user.h (windows, messages, input, boxes,
// display settings) and wgl.h (GL contexts). They hold the operations the
// program calls; winapi_extras.h has the few more that only tests and tools
// use. multimedia.h (timeGetTime and the timer periods) is not included
// here, as windows.h leaves mmsystem.h out of a lean build.
#pragma once

#if defined(_WIN32)

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#else

#include "winapi/kernel.h"
#include "winapi/gdi.h"
#include "winapi/user.h"
#include "winapi/wgl.h"

#endif  // !_WIN32
