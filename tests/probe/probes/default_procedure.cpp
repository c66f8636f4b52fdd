// What DefWindowProcA answers for the messages programs leave to it.
#include "probe.h"

using namespace probe;

PROBE(default_procedure) {
  RegisterProbeClass();
  HWND window = MakeWindow("Default");
  Pump(100);
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  } cases[] = {
      {"WM_USER", WM_USER, 0, 0},
      {"WM_NULL", WM_NULL, 0, 0},
      {"WM_KEYDOWN", WM_KEYDOWN, 'A', 0x001E0001},
      {"WM_CHAR", WM_CHAR, 'a', 0x001E0001},
      {"WM_MOUSEMOVE", WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)},
      {"WM_LBUTTONDOWN", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)},
      {"WM_SIZE", WM_SIZE, SIZE_RESTORED, MAKELPARAM(100, 100)},
      {"WM_ACTIVATEAPP", WM_ACTIVATEAPP, TRUE, 0},
      {"WM_SYSKEYDOWN (not F4)", WM_SYSKEYDOWN, 'X', 0x20000001},
  };
  for (const Case& c : cases) {
    Clear();
    LRESULT result = DefWindowProcA(window, c.message, c.wParam, c.lParam);
    Log("%s: %lld", c.name, static_cast<long long>(result));
    LogMessages(c.name, {WM_CLOSE, WM_SYSCOMMAND, WM_DESTROY});
  }
  DestroyWindow(window);
}
