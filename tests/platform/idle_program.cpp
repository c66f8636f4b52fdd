// A program of the event-driven kind, for idle_test: a window, a timer
// every 250 ms, and a GetMessageA loop; it prints "ready", then "tick N"
// for each WM_TIMER, and ends through WM_CLOSE as such a program does.
#include <cstdio>

#include "winapi_extras.h"

namespace {

int ticks = 0;

LRESULT CALLBACK IdleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      std::printf("tick %d\n", ++ticks);
      std::fflush(stdout);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = IdleProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = "Idle";
  if (RegisterClassA(&windowClass) == 0) return 1;
  HWND window = CreateWindowExA(0, "Idle", "Idle", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320, 240,
                                nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  SetTimer(window, 1, 250, nullptr);
  std::printf("ready\n");
  std::fflush(stdout);
  MSG message;
  BOOL got;
  while ((got = GetMessageA(&message, nullptr, 0, 0)) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  std::printf("ended %d\n", got);
  return got == 0 ? static_cast<int>(message.wParam) : 1;
}
