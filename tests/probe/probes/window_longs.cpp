// GetWindowLongPtrA and SetWindowLongPtrA: the user data, the window's own
// extra bytes, the style, the procedure (subclassing with CallWindowProcA),
// and the indexes that are not there.
#include "probe.h"

using namespace probe;

namespace {

WNDPROC original = nullptr;
int subclassCalls = 0;

LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1) {
    ++subclassCalls;
    return 5 + CallWindowProcA(original, window, message, wParam, lParam);
  }
  return CallWindowProcA(original, window, message, wParam, lParam);
}

bool AnswerUser(HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
  if (message != WM_USER + 1) return false;
  *result = 100;
  return true;
}

}  // namespace

PROBE(window_longs) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.cbWndExtra = 2 * static_cast<int>(sizeof(LONG_PTR));
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "ProbeLongs";
  Log("RegisterClassExA nonzero %d", RegisterClassExA(&windowClass) != 0);
  HWND window = CreateWindowExA(0, "ProbeLongs", "Longs", WS_OVERLAPPEDWINDOW, 10, 10, 200, 200, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  Clear();

  Log("GWLP_USERDATA at first %lld", static_cast<long long>(GetWindowLongPtrA(window, GWLP_USERDATA)));
  SetLastError(0);
  Log("SetWindowLongPtrA GWLP_USERDATA gives the old %s",
      Result(static_cast<long long>(SetWindowLongPtrA(window, GWLP_USERDATA, 1234))).c_str());
  Log("  then %lld", static_cast<long long>(GetWindowLongPtrA(window, GWLP_USERDATA)));
  Log("  and again gives %lld", static_cast<long long>(SetWindowLongPtrA(window, GWLP_USERDATA, 99)));

  Log("extra bytes at first %lld %lld", static_cast<long long>(GetWindowLongPtrA(window, 0)),
      static_cast<long long>(GetWindowLongPtrA(window, sizeof(LONG_PTR))));
  SetWindowLongPtrA(window, sizeof(LONG_PTR), 77);
  Log("  set the second: %lld", static_cast<long long>(GetWindowLongPtrA(window, sizeof(LONG_PTR))));
  SetLastError(0);
  Log("  past the end %s", Result(static_cast<long long>(GetWindowLongPtrA(window, 2 * sizeof(LONG_PTR)))).c_str());
  SetLastError(0);
  Log("  set past the end %s", Result(static_cast<long long>(SetWindowLongPtrA(window, 2 * sizeof(LONG_PTR), 1))).c_str());
  SetLastError(0);
  Log("  index -1000 %s", Result(static_cast<long long>(GetWindowLongPtrA(window, -1000))).c_str());

  Log("GWLP_HINSTANCE is the module %d",
      GetWindowLongPtrA(window, GWLP_HINSTANCE) == reinterpret_cast<LONG_PTR>(GetModuleHandleA(nullptr)));
  Log("GWLP_WNDPROC is the class's %d", GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(RecordingProc));
  Log("GWL_STYLE hidden 0x%08lx", static_cast<unsigned long>(GetWindowLongPtrA(window, GWL_STYLE)));
  ShowWindow(window, SW_SHOW);
  Log("GWL_STYLE shown 0x%08lx", static_cast<unsigned long>(GetWindowLongPtrA(window, GWL_STYLE)));
  Note("GWL_EXSTYLE 0x%08lx", static_cast<unsigned long>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
  Pump(100);
  Clear();
  LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  SetLastError(0);
  Log("SetWindowLongPtrA GWL_STYLE without the maximise box gives the old: %d",
      SetWindowLongPtrA(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_MAXIMIZEBOX)) == style);
  LogMessages("style", {WM_STYLECHANGING, WM_STYLECHANGED});
  Log("  now 0x%08lx", static_cast<unsigned long>(GetWindowLongPtrA(window, GWL_STYLE)));

  SetAnswer(AnswerUser);
  original = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
  Log("subclassed: the old procedure was the class's %d", original == RecordingProc);
  LRESULT result = SendMessageA(window, WM_USER + 1, 0, 0);
  Log("  WM_USER+1 gives %lld, subclass calls %d", static_cast<long long>(result), subclassCalls);
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
  Log("  restored: WM_USER+1 gives %lld", static_cast<long long>(SendMessageA(window, WM_USER + 1, 0, 0)));
  SetAnswer(nullptr);

  SetLastError(0);
  Log("GetWindowLongPtrA of a non-window %s",
      Result(static_cast<long long>(GetWindowLongPtrA(reinterpret_cast<HWND>(0x4321), GWLP_USERDATA))).c_str());
  SetLastError(0);
  Log("SetWindowLongPtrA of a non-window %s",
      Result(static_cast<long long>(SetWindowLongPtrA(reinterpret_cast<HWND>(0x4321), GWLP_USERDATA, 1))).c_str());
  DestroyWindow(window);

  windowClass.cbSize = 0;
  windowClass.lpszClassName = "ProbeLongsBad";
  SetLastError(0);
  Log("RegisterClassExA with cbSize 0 %s", Result(RegisterClassExA(&windowClass)).c_str());
}
