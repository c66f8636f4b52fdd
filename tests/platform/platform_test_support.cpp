#include "platform_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform_test {

namespace {
Override overrideHandler;
}

const char* const testClass = "PlatformTest";

std::vector<Received>& Log() {
  static std::vector<Received> log;
  return log;
}

std::vector<UINT> LoggedMessages() {
  std::vector<UINT> messages;
  for (const Received& r : Log()) messages.push_back(r.message);
  return messages;
}

std::vector<Received> Logged(UINT message) {
  std::vector<Received> found;
  for (const Received& r : Log()) {
    if (r.message == message) found.push_back(r);
  }
  return found;
}

void SetOverride(Override handler) { overrideHandler = std::move(handler); }

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back(Received{window, message, wParam, lParam});
  LRESULT result = 0;
  if (overrideHandler && overrideHandler(window, message, wParam, lParam, &result)) return result;
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterTestClass(UINT style) {
  WNDCLASSA wc{};
  wc.style = style;
  wc.lpfnWndProc = RecordingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = testClass;
  return RegisterClassA(&wc) != 0;
}

HWND CreateTestWindow(const char* title, int width, int height, int x, int y) {
  RECT rect{0, 0, width, height};
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
  AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, exStyle);
  return CreateWindowExA(exStyle, testClass, title, style, x, y, rect.right - rect.left, rect.bottom - rect.top,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void ShowAndFocus(HWND window) {
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(window);
  PumpFor(300);
}

void TearDownWindows(HWND window) {
  SetOverride(nullptr);
  if (window != nullptr && IsWindow(window)) DestroyWindow(window);
  UnregisterClassA(testClass, GetModuleHandleA(nullptr));
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  Log().clear();
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
  DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done()) return true;
    if (GetTickCount() - start > static_cast<DWORD>(milliseconds)) return false;
    Sleep(10);
  }
}

void PumpFor(int milliseconds) {
  PumpUntil([] { return false; }, milliseconds);
}

DEVMODEA DisplayMode(DWORD width, DWORD height, DWORD bits) {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  mode.dmPelsWidth = width;
  mode.dmPelsHeight = height;
  mode.dmBitsPerPel = bits;
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  return mode;
}

PIXELFORMATDESCRIPTOR PixelFormatRequest(BYTE colourBits, BYTE depthBits) {
  PIXELFORMATDESCRIPTOR request{};
  request.nSize = sizeof request;
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = colourBits;
  request.cDepthBits = depthBits;
  request.iLayerType = PFD_MAIN_PLANE;
  return request;
}

}  // namespace platform_test
