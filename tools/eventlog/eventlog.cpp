// Opens a 640 x 480 window and prints every message its procedure receives,
// numbered, with the message's name and both parameters, on standard
// output. Closing the window ends it.
#include <cstdio>

#include "winapi_extras.h"

namespace {

struct MessageName {
  UINT message;
  const char* name;
};

const MessageName messageNames[] = {
    {WM_CREATE, "WM_CREATE"},           {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},               {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},       {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},     {WM_SETTEXT, "WM_SETTEXT"},
    {WM_PAINT, "WM_PAINT"},             {WM_CLOSE, "WM_CLOSE"},
    {WM_QUIT, "WM_QUIT"},               {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},   {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
    {WM_SETCURSOR, "WM_SETCURSOR"},     {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
    {WM_NCCREATE, "WM_NCCREATE"},       {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCCALCSIZE, "WM_NCCALCSIZE"},   {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},             {WM_CHAR, "WM_CHAR"},
    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},   {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_SYSCHAR, "WM_SYSCHAR"},         {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},     {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},     {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"},
    {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK"}, {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
    {WM_MBUTTONUP, "WM_MBUTTONUP"},     {WM_MBUTTONDBLCLK, "WM_MBUTTONDBLCLK"},
    {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
};

// A linear search from the top; the result is a string literal, valid for the whole run, or null
// for a message without a row, which LoggingProc then logs by number.
const char* NameOf(UINT message) {
  for (const MessageName& entry : messageNames) {
    if (entry.message == message) return entry.name;
  }
  return nullptr;
}

unsigned long received = 0;

// Logging happens here and not in WinMain's loop because Windows also calls the procedure
// directly: WM_NCCREATE and WM_CREATE arrive while CreateWindowExA is still running, without
// passing through the queue.
LRESULT CALLBACK LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const char* name = NameOf(message);
  if (name != nullptr) {
    std::printf("%6lu %-18s", ++received, name);
  } else {
    // A number such as 0x0113 takes six characters; the spaces after it fill the 18 columns a name
    // gets, so the parameters line up.
    std::printf("%6lu 0x%04x            ", ++received, message);
  }
  std::printf(" wParam 0x%08llx lParam 0x%08llx\n", static_cast<unsigned long long>(wParam),
              static_cast<unsigned long long>(lParam));
  // Output to a file or pipe is buffered in blocks; the flush gets each line out as its message
  // arrives.
  std::fflush(stdout);
  if (message == WM_DESTROY) PostQuitMessage(0);
  // The default handling turns WM_CLOSE into DestroyWindow, which brings WM_DESTROY and so the
  // quit message above.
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
