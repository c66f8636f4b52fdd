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
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);

// Messages (platform/window/messages.cpp)
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Kernel (platform/system/kernel.cpp)
void WINAPI Sleep(DWORD milliseconds);
void WINAPI SetLastError(DWORD error);

VARNGL_END_DECLS

#endif  // !_WIN32
