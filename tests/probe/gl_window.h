// For the probes that draw: a window of their own class whose DC has a GL
// pixel format (24-bit colour, 16-bit depth, double-buffered).
#pragma once

#include "probe.h"

namespace probe {

inline LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// An overlapped window whose client area is at least width x height, and
// its DC with the pixel format set.
inline HDC OpenGlWindow(const char* className, int width, int height, HWND* window) {
  WNDCLASSA windowClass{};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = PlainProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = className;
  RegisterClassA(&windowClass);
  RECT frame = {0, 0, width, height};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  *window = CreateWindowExA(0, className, className, WS_OVERLAPPEDWINDOW, 0, 0, frame.right - frame.left,
                            frame.bottom - frame.top, nullptr, nullptr, windowClass.hInstance, nullptr);
  HDC dc = GetDC(*window);
  PIXELFORMATDESCRIPTOR request{};
  request.nSize = sizeof request;
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = 24;
  request.cDepthBits = 16;
  SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request);
  return dc;
}

}  // namespace probe
