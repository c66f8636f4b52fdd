// Moving and sizing: MoveWindow and SetWindowPos with the flags programs
// use, what they send, the rectangles after; ClientToScreen and
// ScreenToClient; CW_USEDEFAULT.
#include "probe.h"

using namespace probe;

namespace {

const std::vector<UINT> kPlacementMessages = {WM_SIZE, WM_MOVE, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED};

void LogRects(HWND window, const char* when) {
  RECT outer{};
  RECT client{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  Note("%s: window (%d, %d)-(%d, %d), client %d x %d at (%d, %d)", when, static_cast<int>(outer.left),
       static_cast<int>(outer.top), static_cast<int>(outer.right), static_cast<int>(outer.bottom),
       static_cast<int>(client.right), static_cast<int>(client.bottom), static_cast<int>(origin.x),
       static_cast<int>(origin.y));
  // The frame is each system's own (a window manager's, on X): the client
  // area lies within the window's rectangle.
  Log("%s: the client area is inside the window %d", when,
      origin.x >= outer.left && origin.y >= outer.top && origin.x + client.right <= outer.right &&
          origin.y + client.bottom <= outer.bottom);
  POINT back = origin;
  ScreenToClient(window, &back);
  Log("%s: ScreenToClient takes it back to (%d, %d)", when, static_cast<int>(back.x), static_cast<int>(back.y));
}

}  // namespace

PROBE(placement) {
  RegisterProbeClass();
  HWND window = MakeWindow("Placement", 300, 200);
  ShowWindow(window, SW_SHOW);
  Pump(300);
  Clear();
  LogRects(window, "made");

  Log("MoveWindow %d", MoveWindow(window, 50, 60, 400, 300, TRUE));
  LogMessages("MoveWindow", kPlacementMessages);
  Pump(300);
  LogMessages("after MoveWindow", {WM_SIZE});
  RECT outer{};
  GetWindowRect(window, &outer);
  Log("outer size now %d x %d", static_cast<int>(outer.right - outer.left), static_cast<int>(outer.bottom - outer.top));
  LogRects(window, "moved");

  // The window's own rectangle given back keeps its client area.
  GetWindowRect(window, &outer);
  RECT client{};
  GetClientRect(window, &client);
  MoveWindow(window, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top, TRUE);
  Pump(300);
  RECT after{};
  GetClientRect(window, &after);
  RECT outerAfter{};
  GetWindowRect(window, &outerAfter);
  Log("MoveWindow to its own rectangle keeps the client %d and the window %d",
      after.right == client.right && after.bottom == client.bottom,
      outerAfter.left == outer.left && outerAfter.top == outer.top && outerAfter.right == outer.right &&
          outerAfter.bottom == outer.bottom);
  Clear();

  Log("SetWindowPos size only %d", SetWindowPos(window, nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER));
  LogMessages("SWP_NOMOVE", kPlacementMessages);
  Pump(300);
  Clear();
  GetWindowRect(window, &outer);
  Log("outer size now %d x %d", static_cast<int>(outer.right - outer.left), static_cast<int>(outer.bottom - outer.top));
  Log("SetWindowPos move only %d", SetWindowPos(window, HWND_TOP, 70, 80, 0, 0, SWP_NOSIZE));
  LogMessages("SWP_NOSIZE", kPlacementMessages);
  Pump(300);
  Clear();
  LogRects(window, "moved again");
  Log("SetWindowPos neither %d", SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER));
  LogMessages("neither", {WM_SIZE, WM_MOVE});
  ShowWindow(window, SW_HIDE);
  Clear();
  Log("SetWindowPos SWP_SHOWWINDOW %d",
      SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW));
  LogMessages("SWP_SHOWWINDOW", {WM_SHOWWINDOW});
  Log("visible %d", IsWindowVisible(window));

  SetLastError(0);
  Log("MoveWindow of a non-window %s", Result(MoveWindow(reinterpret_cast<HWND>(0x4321), 0, 0, 10, 10, TRUE)).c_str());
  SetLastError(0);
  POINT point{1, 1};
  Log("ClientToScreen of a non-window %s", Result(ClientToScreen(reinterpret_cast<HWND>(0x4321), &point)).c_str());
  DestroyWindow(window);

  // CW_USEDEFAULT: the system picks the place and the size.
  window = CreateWindowExA(0, kClass, "Default", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  GetWindowRect(window, &outer);
  Note("CW_USEDEFAULT: (%d, %d)-(%d, %d)", static_cast<int>(outer.left), static_cast<int>(outer.top),
       static_cast<int>(outer.right), static_cast<int>(outer.bottom));
  Log("CW_USEDEFAULT: on the screen and smaller than it %d",
      outer.left >= 0 && outer.top >= 0 && outer.right <= GetSystemMetrics(SM_CXSCREEN) &&
          outer.bottom <= GetSystemMetrics(SM_CYSCREEN) && outer.right - outer.left > 100 &&
          outer.bottom - outer.top > 100);
  DestroyWindow(window);
  window = CreateWindowExA(0, kClass, "Default place", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 250, 150, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  GetWindowRect(window, &outer);
  Log("CW_USEDEFAULT place, own size: %d x %d", static_cast<int>(outer.right - outer.left),
      static_cast<int>(outer.bottom - outer.top));
  DestroyWindow(window);
}
