// <windows.h> for programs built on varngl's Windows API layer: every call,
// type and constant the layer offers (docs/windows-api.md lists them, with
// where they differ from Windows). Programs include it as they would on
// Windows, then <GL/gl.h> and <GL/glu.h>; C (C11) and C++ alike.
//
// On Windows a program takes the system's own windows.h: the CMake package's
// varngl::win32 target adds no header of ours there.
#pragma once

#if defined(_WIN32)
#error "varngl's windows.h is for other systems: on Windows include the system's own"
#endif

#include "winapi.h"
#include "winapi_extras.h"
#include "winapi/generic_names.h"
// As Windows' windows.h, the multimedia calls too unless the program asks
// for the lean one.
#ifndef WIN32_LEAN_AND_MEAN
#include "winapi/multimedia.h"
#endif
