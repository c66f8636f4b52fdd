// The Windows API layer, by area: WGL, the GL contexts of a window's DC.
// Included by winapi.h on systems other than Windows; program code includes
// winapi.h.
#pragma once

#include "kernel.h"

// WGL contexts (platform/window/wgl.cpp)
HGLRC WINAPI wglCreateContext(HDC deviceContext);
BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC renderContext);
BOOL WINAPI wglDeleteContext(HGLRC renderContext);
