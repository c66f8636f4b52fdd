// Window classes: RegisterClassA, RegisterClassExA and UnregisterClassA keep
// the layer's class records, with the icon, cursor and background brush
// that the windows of the class show (DefWindowProcA's WM_SETCURSOR and
// WM_ERASEBKGND, the back end's icon) and the bytes each window keeps for
// GetWindowLongPtrA. Differences from Windows: a class's menu is not used,
// nor its own extra bytes (cbClsExtra).
#include "records.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

ATOM Register(const WNDCLASSEXA& windowClass) {
  PlatformState& p = Platform();
  if (windowClass.lpfnWndProc == nullptr || windowClass.lpszClassName == nullptr ||
      reinterpret_cast<uintptr_t>(windowClass.lpszClassName) < 0x10000 || windowClass.lpszClassName[0] == 0 ||
      windowClass.cbWndExtra < 0 || windowClass.cbClsExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (FindClass(windowClass.lpszClassName, windowClass.hInstance) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  ATOM atom = p.nextAtom++;
  p.classes[atom] = ClassRecord{atom,
                                windowClass.lpszClassName,
                                windowClass.hInstance,
                                windowClass.style,
                                windowClass.lpfnWndProc,
                                0,
                                windowClass.hIcon,
                                windowClass.hIconSm,
                                windowClass.hCursor,
                                windowClass.hbrBackground,
                                windowClass.cbWndExtra};
  return atom;
}

}  // namespace

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass) {
  SeamCall call("RegisterClassA",
                [&] { return windowClass != nullptr ? NameDetail(windowClass->lpszClassName) : std::string(); });
  if (call.FailsWith(ERROR_NOT_ENOUGH_MEMORY)) return 0;
  ATOM atom = 0;
  if (windowClass == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
  } else {
    const WNDCLASSA& c = *windowClass;
    atom = Register(WNDCLASSEXA{sizeof(WNDCLASSEXA), c.style, c.lpfnWndProc, c.cbClsExtra, c.cbWndExtra,
                                c.hInstance, c.hIcon, c.hCursor, c.hbrBackground, c.lpszMenuName,
                                c.lpszClassName, nullptr});
  }
  call.Done(atom, atom == 0);
  return atom;
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
  SeamCall call("RegisterClassExA",
                [&] { return windowClass != nullptr ? NameDetail(windowClass->lpszClassName) : std::string(); });
  if (call.FailsWith(ERROR_NOT_ENOUGH_MEMORY)) return 0;
  ATOM atom = 0;
  if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
  } else {
    atom = Register(*windowClass);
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
