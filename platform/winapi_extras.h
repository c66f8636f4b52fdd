// The Windows operations that only tests and tools call, beside the
// program's own subset in winapi.h.
#pragma once

#include "winapi.h"

#if !defined(_WIN32)

VARNGL_BEGIN_DECLS

// Windows (platform/window/)
BOOL WINAPI IsWindow(HWND window);
BOOL WINAPI IsWindowVisible(HWND window);
HWND WINAPI GetForegroundWindow(void);
int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int bufferSize);

VARNGL_END_DECLS

#endif  // !_WIN32
