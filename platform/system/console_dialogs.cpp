// MessageBoxA and GetFocus for programs that have no windows (bmpcheck, the
// reader's tests): a box becomes its text on standard error, answered at once
// with its default button, and no window ever has the focus. A program links
// either this or the window layer, which has the real boxes.
#include "seam_hooks.h"
#include "system_state.h"

using namespace varngl_platform;

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return RunMessageBox(owner, text, caption, type, ShowBoxOnConsole);
}

HWND WINAPI GetFocus(void) {
  SeamCall call("GetFocus");
  if (call.Fails()) return nullptr;
  call.Done(nullptr, false);
  return nullptr;
}
