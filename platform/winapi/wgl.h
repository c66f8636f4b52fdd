// The Windows API layer, by area: WGL, the GL contexts of a window's DC,
// GL's extension functions and display lists of a font's glyphs.
// Included by winapi.h on systems other than Windows; program code includes
// winapi.h.
#pragma once

#include "kernel.h"

VARNGL_BEGIN_DECLS

// WGL contexts (platform/window/wgl.cpp)
HGLRC WINAPI wglCreateContext(HDC deviceContext);
BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC renderContext);
BOOL WINAPI wglDeleteContext(HGLRC renderContext);
HGLRC WINAPI wglGetCurrentContext(void);
HDC WINAPI wglGetCurrentDC(void);
BOOL WINAPI wglShareLists(HGLRC source, HGLRC destination);

// An extension function of the current context (platform/window/gl_procs.cpp)
typedef INT_PTR(WINAPI* PROC)(void);
PROC WINAPI wglGetProcAddress(LPCSTR name);

// Display lists that draw a font's glyphs as bitmaps (platform/fonts/),
// for programs that link the layer's fonts
BOOL WINAPI wglUseFontBitmapsA(HDC deviceContext, DWORD first, DWORD count, DWORD listBase);
#define wglUseFontBitmaps wglUseFontBitmapsA

VARNGL_END_DECLS
