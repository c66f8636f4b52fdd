#include "platform_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <thread>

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

// xwininfo shows every window with its title, UTF-8 ones too (which
// `xdotool search --name` misses), as `0x1200007 "title": ...`.
unsigned long XWindowNamed(const std::string& title, int milliseconds) {
  std::string pattern = "(0x[0-9a-f]+) \"" + title + "\"";
  std::regex line(pattern);
  for (int waited = 0; waited <= milliseconds; waited += 50) {
    std::string tree = Output("xwininfo -root -tree 2>/dev/null");
    std::smatch match;
    if (std::regex_search(tree, match, line)) return std::stoul(match[1].str(), nullptr, 16);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

}  // namespace platform_test
