// What CreateWindowExA and ShowWindow send before they return, and what
// the window procedure sees of CREATESTRUCTA.
#include "probe.h"

using namespace probe;

namespace {

int parameter = 42;

bool NoteCreateStruct(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
  if (message == WM_NCCREATE || message == WM_CREATE) {
    const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    Log("%s: lpCreateParams %s, name \"%s\", class \"%s\", %d x %d at (%d, %d), style 0x%08lx",
        MessageName(message).c_str(), create->lpCreateParams == &parameter ? "as given" : "other",
        create->lpszName, create->lpszClass, create->cx, create->cy, create->x, create->y,
        static_cast<unsigned long>(create->style));
  }
  return false;
}

}  // namespace

PROBE(window_creation) {
  RegisterProbeClass();
  SetAnswer(NoteCreateStruct);
  HWND window = MakeWindow("Creation", 320, 240, WS_OVERLAPPEDWINDOW, &parameter);
  SetAnswer(nullptr);
  // Our layer sends WM_SIZE and WM_MOVE here too, which Windows leaves to
  // the show: the program's own procedure relies on them.
  LogMessages("create", {WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE});
  // Each system's frame is its own; each one's AdjustWindowRectEx says what it is.
  RECT client{};
  GetClientRect(window, &client);
  RECT outer = client;
  AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
  Note("client %d x %d", static_cast<int>(client.right), static_cast<int>(client.bottom));
  Log("client grown by the frame is the size asked for: %d",
      outer.right - outer.left == 320 && outer.bottom - outer.top == 240);
  Log("visible %d", IsWindowVisible(window));

  Log("ShowWindow %d", ShowWindow(window, SW_SHOW));
  LogMessages("show", {WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS, WM_ERASEBKGND, WM_SIZE});
  Log("visible %d, foreground is it %d", IsWindowVisible(window), GetForegroundWindow() == window);
  Log("ShowWindow again %d", ShowWindow(window, SW_SHOW));
  Pump(200);
  // The window system may expose the window more than once.
  Log("after show: painted %d", Count(WM_PAINT) > 0);
  LogMessages("after show", {});

  Log("DestroyWindow %d", DestroyWindow(window));
  LogMessages("destroy", {WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY});
  Log("IsWindow %d", IsWindow(window));
  SetLastError(0);
  Log("DestroyWindow of a non-window %d", DestroyWindow(window));
  // Windows says ERROR_INVALID_WINDOW_HANDLE, as our layer does; Wine says
  // ERROR_ACCESS_DENIED of any window not its thread's, a non-window too.
  Note("  error %s", ErrorName(GetLastError()).c_str());
}
