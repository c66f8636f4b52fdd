// What DefWindowProcA answers for the messages programs leave to it, and
// what it does for them: Alt+F4, the close commands, WM_PAINT, the
// background and the cursor of the class.
#include "probe.h"

using namespace probe;

PROBE(default_procedure) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = "ProbeDefault";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "ProbeDefault", "Default", WS_OVERLAPPEDWINDOW, 40, 40, 320, 240, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window, SW_SHOW);
  Pump(200);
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
      {"WM_SETCURSOR in the client", WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)},
      {"WM_MOUSEACTIVATE", WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)},
      {"WM_QUERYENDSESSION", WM_QUERYENDSESSION, 0, 0},
      {"WM_QUERYOPEN", WM_QUERYOPEN, 0, 0},
  };
  for (const Case& c : cases) {
    Clear();
    LRESULT result = DefWindowProcA(window, c.message, c.wParam, c.lParam);
    Log("%s: %lld", c.name, static_cast<long long>(result));
    LogMessages(c.name, {WM_CLOSE, WM_SYSCOMMAND, WM_DESTROY});
  }

  HDC dc = GetDC(window);
  Log("WM_ERASEBKGND with the class's brush: %lld",
      static_cast<long long>(DefWindowProcA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0)));
  SetClassLongPtrA(window, GCLP_HBRBACKGROUND, 0);
  Log("WM_ERASEBKGND without one: %lld",
      static_cast<long long>(DefWindowProcA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0)));
  ReleaseDC(window, dc);

  MINMAXINFO limits{};
  limits.ptMaxTrackSize.x = 1234;
  Log("WM_GETMINMAXINFO: %lld, leaves it %d",
      static_cast<long long>(DefWindowProcA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits))),
      limits.ptMaxTrackSize.x == 1234);

  InvalidateRect(window, nullptr, FALSE);
  Clear();
  Log("WM_PAINT: %lld", static_cast<long long>(DefWindowProcA(window, WM_PAINT, 0, 0)));
  RECT update{};
  Log("  then nothing to paint %d", !GetUpdateRect(window, &update, FALSE));

  Clear();
  DefWindowProcA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  LogMessages("SC_CLOSE", {WM_CLOSE, WM_DESTROY});
  Log("IsWindow after SC_CLOSE %d", IsWindow(window));
  window = CreateWindowExA(0, "ProbeDefault", "Default", WS_OVERLAPPEDWINDOW, 40, 40, 320, 240, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  Pump(100);

  // Alt+F4 asks for SC_CLOSE, which WM_CLOSE then acts on.
  Clear();
  DefWindowProcA(window, WM_SYSKEYDOWN, VK_F4, 0x203E0001);
  LogMessages("Alt+F4", {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY});
  Log("IsWindow after Alt+F4 %d", IsWindow(window));
  Pump(100);
  LogMessages("Alt+F4 then pumped", {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY});
  Log("IsWindow after pumping %d", IsWindow(window));
}
