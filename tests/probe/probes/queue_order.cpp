// The order PeekMessageA hands out posted messages in, its filters, and
// WM_QUIT after everything else.
#include "probe.h"

using namespace probe;

PROBE(queue_order) {
  RegisterProbeClass();
  HWND window = MakeWindow("Queue");
  Pump(100);
  Clear();
  PostMessageA(window, WM_USER + 1, 1, 0);
  PostMessageA(nullptr, WM_USER + 2, 2, 0);
  PostMessageA(window, WM_USER + 3, 3, 0);
  MSG message;
  // Only the window's: the thread message waits.
  while (PeekMessageA(&message, window, WM_USER, WM_USER + 10, PM_REMOVE)) {
    Log("window filter: WM_USER+%d for %s", static_cast<int>(message.message - WM_USER),
        message.hwnd == window ? "the window" : "no window");
  }
  PostQuitMessage(3);  // after the others, but only handed out once they are gone
  Log("PM_NOREMOVE: %d", PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
  Log("  then WM_USER+%d", static_cast<int>(message.message - WM_USER));
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    Log("all: %s wParam %d", message.message == WM_QUIT ? "WM_QUIT" : "WM_USER+n",
        static_cast<int>(message.wParam));
  }
  SetLastError(0);
  Log("PostMessageA to a non-window %s", Result(PostMessageA(reinterpret_cast<HWND>(0x4321), WM_USER, 0, 0)).c_str());
  SetLastError(0);
  Log("SendMessageA to a non-window %s", Result(SendMessageA(reinterpret_cast<HWND>(0x4321), WM_USER, 0, 0)).c_str());
  Clear();
  Log("SendMessageA WM_USER+5 gives %lld", static_cast<long long>(SendMessageA(window, WM_USER + 5, 7, 8)));
  LogMessages("send", {WM_USER + 5});
  DestroyWindow(window);
}
