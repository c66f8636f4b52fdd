#include "platform_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <xcb/xcb.h>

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

int Shell(const std::string& command) { return std::system(command.c_str()); }

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::string HexId(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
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

namespace {

std::string Property(xcb_connection_t* x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
  std::string value;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(x, xcb_get_property(x, 0, window, name, type, 0, 1024), nullptr);
  if (reply == nullptr) return value;  // the window has gone
  if (reply->format == 8) {
    value.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
  }
  free(reply);
  return value;
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, strlen(name), name), nullptr);
  xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  free(reply);
  return atom;
}

struct Titles {
  xcb_atom_t netName;
  xcb_atom_t utf8;
};

// The title as a window manager shows it: SDL's UTF-8 _NET_WM_NAME, or else
// the Latin-1 WM_NAME.
bool HasTitle(xcb_connection_t* x, const Titles& atoms, xcb_window_t window, const std::string& title) {
  return Property(x, window, atoms.netName, atoms.utf8) == title ||
         Property(x, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == title;
}

xcb_window_t FindTitled(xcb_connection_t* x, const Titles& atoms, xcb_window_t parent, const std::string& title) {
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, parent), nullptr);
  if (tree == nullptr) return 0;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  const int count = xcb_query_tree_children_length(tree);
  xcb_window_t found = 0;
  for (int i = 0; i < count && found == 0; ++i) {
    found = HasTitle(x, atoms, children[i], title) ? children[i] : FindTitled(x, atoms, children[i], title);
  }
  free(tree);
  return found;
}

}  // namespace

// Asks the X server through XCB, whose errors come back with the request
// that caused them (a window may vanish while it is read), rather than
// starting xwininfo for every look.
unsigned long XWindowNamed(const std::string& title, int milliseconds) {
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x) != 0) {
    xcb_disconnect(x);
    return 0;
  }
  const Titles atoms{Atom(x, "_NET_WM_NAME"), Atom(x, "UTF8_STRING")};
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  xcb_window_t found = 0;
  for (int waited = 0; found == 0 && waited <= milliseconds; waited += 50) {
    found = FindTitled(x, atoms, root, title);
    if (found == 0 && waited < milliseconds) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  xcb_disconnect(x);
  return found;
}

}  // namespace platform_test
