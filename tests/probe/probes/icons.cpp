// What DefWindowProcA does with a window's own icons (WM_SETICON answers
// the one before, WM_GETICON the one set, never the class's), and
// CreateIcon's and DestroyIcon's answers for a program's icon and a stock one.
#include "probe.h"

using namespace probe;

namespace {

LRESULT SetIcon(HWND window, WPARAM which, HICON icon) {
  return SendMessageA(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
}

HICON GetIcon(HWND window, WPARAM which) {
  return reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, which, 0));
}

}  // namespace

PROBE(icons) {
  RegisterProbeClass();
  HWND window = MakeWindow("Icons");
  Pump(100);
  HICON warning = LoadIconA(nullptr, IDI_WARNING);
  HICON error = LoadIconA(nullptr, IDI_ERROR);
  Log("stock icons load %d, each its own %d, the same each time %d", warning != nullptr && error != nullptr,
      warning != error, LoadIconA(nullptr, IDI_EXCLAMATION) == warning);
  Log("IDI_SHIELD loads %d", LoadIconA(nullptr, IDI_SHIELD) != nullptr);

  Log("ICON_BIG before any: null %d", GetIcon(window, ICON_BIG) == nullptr);
  Log("WM_SETICON ICON_BIG first: null before %d", SetIcon(window, ICON_BIG, warning) == 0);
  Log("ICON_BIG: the one set %d", GetIcon(window, ICON_BIG) == warning);
  Log("WM_SETICON ICON_BIG again: the one before %d",
      SetIcon(window, ICON_BIG, error) == reinterpret_cast<LRESULT>(warning));
  Log("ICON_SMALL without one: null %d", GetIcon(window, ICON_SMALL) == nullptr);
  Note("ICON_SMALL2 without a small one: null %d, the big %d", GetIcon(window, ICON_SMALL2) == nullptr,
       GetIcon(window, ICON_SMALL2) == error);
  Log("WM_SETICON ICON_SMALL first: null before %d", SetIcon(window, ICON_SMALL, warning) == 0);
  Log("ICON_SMALL: the one set %d, ICON_SMALL2 it too %d", GetIcon(window, ICON_SMALL) == warning,
      GetIcon(window, ICON_SMALL2) == warning);
  Log("WM_SETICON ICON_BIG null: the one before %d",
      SetIcon(window, ICON_BIG, nullptr) == reinterpret_cast<LRESULT>(error));
  Log("ICON_BIG after: null %d", GetIcon(window, ICON_BIG) == nullptr);

  BYTE mask[16 * 2] = {};
  BYTE colour[16 * 16 * 4] = {};
  for (int i = 0; i < 16 * 16; ++i) colour[i * 4 + 2] = 0xC0;  // red
  SetLastError(0);
  HICON own = CreateIcon(GetModuleHandleA(nullptr), 16, 16, 1, 32, mask, colour);
  Log("CreateIcon 16x16x32: made %d", own != nullptr);
  Log("WM_SETICON the program's own: the one before %d",
      SetIcon(window, ICON_SMALL, own) == reinterpret_cast<LRESULT>(warning));
  SetIcon(window, ICON_SMALL, nullptr);
  SetLastError(0);
  Log("DestroyIcon the program's own: %s", Result(DestroyIcon(own)).c_str());
  SetLastError(0);
  Log("DestroyIcon a stock one: %s", Result(DestroyIcon(warning)).c_str());
  Log("  still loads as before %d", LoadIconA(nullptr, IDI_WARNING) == warning);
  // Wine sets no last error for a handle that is not an icon; the layer
  // sets ERROR_INVALID_CURSOR_HANDLE, Windows' error for an icon or cursor
  // handle that is none (SetCursor's too).
  SetLastError(0);
  Log("DestroyIcon null: %d", DestroyIcon(nullptr));
  Note("  last error %s", ErrorName(GetLastError()).c_str());
  SetLastError(0);
  Log("DestroyIcon again: %d", DestroyIcon(own));
  // Wine makes an icon of no width; the layer refuses one.
  SetLastError(0);
  Note("CreateIcon no width: %s", Result(CreateIcon(nullptr, 0, 16, 1, 32, mask, colour) != nullptr).c_str());
  DestroyWindow(window);
}
