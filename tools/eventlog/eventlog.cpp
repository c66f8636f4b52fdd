// Opens a 640 x 480 window and prints every message its procedure receives,
// numbered, with the message's name and both parameters, on standard
// output. Closing the window ends it.
#include <cstdio>

#include "message_names.h"
#include "winapi_extras.h"

namespace {

unsigned long received = 0;

LRESULT CALLBACK LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const char* name = message_names::MessageName(message);
  if (name != nullptr) {
    std::printf("%6lu %-18s", ++received, name);
  } else {
    std::printf("%6lu 0x%04x            ", ++received, message);
  }
  std::printf(" wParam 0x%08llx lParam 0x%08llx\n", static_cast<unsigned long long>(wParam),
              static_cast<unsigned long long>(lParam));
  std::fflush(stdout);
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, message, wParam, lParam);
}

// The stock icon and cursor by number: IDI_WINLOGO and IDC_ARROW are wide
// strings, which the A functions do not take, when UNICODE is defined.
const WORD kWinLogoIcon = 32517;  // IDI_WINLOGO
const WORD kArrowCursor = 32512;  // IDC_ARROW

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass{};
  windowClass.style = CS_OWNDC | CS_DBLCLKS;
  windowClass.lpfnWndProc = LoggingProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(kWinLogoIcon));
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(kArrowCursor));
  windowClass.lpszClassName = "EventLog";
  if (RegisterClassA(&windowClass) == 0) {
    std::fprintf(stderr, "eventlog: cannot register the window class\n");
    return 1;
  }
  RECT rect{0, 0, 640, 480};
  // Grows the 640 x 480 client area by the frame and caption. Left and top become negative, so the
  // window's size is taken from differences; the styles must match those given to CreateWindowExA.
  AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW);
  HWND window = CreateWindowExA(WS_EX_APPWINDOW, "EventLog", "eventlog", WS_OVERLAPPEDWINDOW, 0, 0,
                                rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "eventlog: cannot create the window\n");
    return 1;
  }
  ShowWindow(window, SW_SHOW);
  SetFocus(window);
  MSG message{};
  for (;;) {
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      Sleep(5);  // nothing to draw: no need to spin
      continue;
    }
    // PeekMessageA returns nonzero for WM_QUIT too, unlike GetMessage, so the loop has to test for
    // it.
    if (message.message == WM_QUIT) break;
    // Posts WM_CHAR for key presses that make characters; without it the log would lack those
    // lines.
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  UnregisterClassA("EventLog", instance);
  // The exit code is the value given to PostQuitMessage, 0.
  return static_cast<int>(message.wParam);
}
