// GetMessageA: what it returns for a message, for WM_QUIT and for a bad
// window filter.
#include "probe.h"

using namespace probe;

PROBE(get_message) {
  RegisterProbeClass();
  HWND window = MakeWindow("GetMessage");
  Pump(100);
  MSG message;
  PostMessageA(window, WM_USER, 1, 2);
  Log("a posted message: %d", GetMessageA(&message, nullptr, 0, 0));
  Log("  it is WM_USER for the window %d", message.message == WM_USER && message.hwnd == window);
  SetLastError(0);
  Log("a non-window filter %s", Result(GetMessageA(&message, reinterpret_cast<HWND>(0x4321), 0, 0)).c_str());
  PostQuitMessage(7);
  BOOL got = GetMessageA(&message, nullptr, 0, 0);
  Log("WM_QUIT: %d, wParam %d", got, static_cast<int>(message.wParam));
  PostQuitMessage(8);
  got = GetMessageA(&message, nullptr, WM_USER, WM_USER + 5);
  Log("WM_QUIT outside the filter: %d, message %s", got, MessageName(message.message).c_str());
  PostQuitMessage(9);
  got = GetMessageA(&message, window, 0, 0);
  Log("WM_QUIT with a window filter: %d, message %s", got, MessageName(message.message).c_str());
  DestroyWindow(window);
}
