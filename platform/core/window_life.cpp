// The messages of a window's life (window_life.h), the same for every back
// end: the back end makes and frees the window's own part.
#include "window_life.h"

#include "focus.h"
#include "queue.h"

namespace varngl_platform {

void FreeWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return;
  FreeNativeWindow(record);
  RemoveWindowRecord(window);
}

BOOL DestroyWindowRecord(HWND window) {
  WindowRecord* record = ValidWindow(window);
  if (record == nullptr) return FALSE;
  if (record->destroying) return TRUE;  // asked again from WM_DESTROY
  record->destroying = true;
  if (record->visible) {
    HideNativeWindow(record);
    record->visible = false;
  }
  // Windows deactivates and unfocuses a window before destroying it.
  Deactivate(window, Delivery::Send);
  Unfocus(window, Delivery::Send);
  SendToProcedure(window, WM_DESTROY, 0, 0);
  SendToProcedure(window, WM_NCDESTROY, 0, 0);
  FreeWindow(window);
  return TRUE;
}

bool SendCreation(HWND window, CREATESTRUCTA* create, const RECT& client) {
  LPARAM createParam = reinterpret_cast<LPARAM>(create);
  if (SendToProcedure(window, WM_NCCREATE, 0, createParam) == FALSE) {
    SendToProcedure(window, WM_NCDESTROY, 0, 0);
    FreeWindow(window);
    return false;
  }
  if (FindWindowRecord(window) == nullptr) return false;
  if (SendToProcedure(window, WM_CREATE, 0, createParam) == -1) {
    DestroyWindowRecord(window);
    return false;
  }
  if (FindWindowRecord(window) == nullptr) return false;
  SendToProcedure(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  SendToProcedure(window, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
  return FindWindowRecord(window) != nullptr;
}

}  // namespace varngl_platform
