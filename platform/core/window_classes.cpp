// Window classes: RegisterClassA and UnregisterClassA keep the layer's class
// records. Differences from Windows: a class's icon, cursor, background and
// menu are not used, nor its extra bytes.
#include "records.h"
#include "seam_hooks.h"

using namespace varngl_platform;

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass) {
  SeamCall call("RegisterClassA",
                [&] { return windowClass != nullptr ? NameDetail(windowClass->lpszClassName) : std::string(); });
  if (call.FailsWith(ERROR_NOT_ENOUGH_MEMORY)) return 0;
  ATOM atom = 0;
  PlatformState& p = Platform();
  if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr || windowClass->lpszClassName == nullptr ||
      reinterpret_cast<uintptr_t>(windowClass->lpszClassName) < 0x10000 || windowClass->lpszClassName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
  } else if (FindClass(windowClass->lpszClassName, windowClass->hInstance) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
  } else {
    atom = p.nextAtom++;
    p.classes[atom] = ClassRecord{atom, windowClass->lpszClassName, windowClass->hInstance, windowClass->style,
                                  windowClass->lpfnWndProc, 0};
  }
  call.Done(atom, atom == 0);
  return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  SeamCall call("UnregisterClassA", [&] { return NameDetail(className); });
  if (call.FailsWith(ERROR_CLASS_DOES_NOT_EXIST)) return FALSE;
  BOOL ok = FALSE;
  ATOM atom = 0;
  ClassRecord* windowClass = FindClass(className, instance);
  if (windowClass == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  } else if (windowClass->windowCount > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
  } else {
    atom = windowClass->atom;
    Platform().classes.erase(atom);
    ok = TRUE;
  }
  call.Done(atom, !ok);
  return ok;
}
