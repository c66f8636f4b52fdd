// Painting: InvalidateRect, ValidateRect, GetUpdateRect, UpdateWindow,
// BeginPaint and EndPaint over each window's update rectangle, and the
// WM_PAINT the queue hands out for it (TakePaint) once no posted message
// waits, until the window is painted. The back end invalidates what its
// window system exposes.
//
// Differences from Windows: what needs painting is one rectangle around all
// that was invalidated, not a region (BeginPaint's rcPaint is the same on
// both; a paint may cover more than Windows' would); no clipping to it.
#include "paint.h"

#include <algorithm>

#include "queue.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

RECT ClientRect(const WindowRecord& record) { return RECT{0, 0, record.clientWidth, record.clientHeight}; }

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersection(RECT a, RECT b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

RECT Union(RECT a, RECT b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool Covers(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

void Validate(WindowRecord* record, const RECT* rect) {
  if (!record->updatePending) return;
  // A rectangle that takes a whole strip off one side leaves the rest; one
  // inside it leaves all of it, as a rectangle cannot hold the hole.
  RECT& u = record->update;
  if (rect == nullptr || Covers(*rect, u)) {
    record->updatePending = false;
    record->erasePending = false;
    return;
  }
  const RECT& v = *rect;
  bool spansWidth = v.left <= u.left && v.right >= u.right;
  bool spansHeight = v.top <= u.top && v.bottom >= u.bottom;
  if (spansWidth && v.top <= u.top && v.bottom > u.top) u.top = v.bottom;
  else if (spansWidth && v.bottom >= u.bottom && v.top < u.bottom) u.bottom = v.top;
  else if (spansHeight && v.left <= u.left && v.right > u.left) u.left = v.right;
  else if (spansHeight && v.right >= u.right && v.left < u.right) u.right = v.left;
  if (Empty(u)) record->updatePending = record->erasePending = false;
}

// Sends WM_ERASEBKGND with the window's DC if an erase is pending; true when
// the procedure erased (a nonzero answer).
bool SendErase(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || !record->erasePending) return false;
  record->erasePending = false;
  HDC dc = OwnDeviceContext(record);
  return SendToProcedure(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
}

bool PaintFilterTakes(HWND filter, HWND window, UINT filterMin, UINT filterMax) {
  if (filter != nullptr && filter != window) return false;  // (HWND)-1 too: WM_PAINT has a window
  return (filterMin == 0 && filterMax == 0) || (WM_PAINT >= filterMin && WM_PAINT <= filterMax);
}

}  // namespace

namespace varngl_platform {

void Invalidate(WindowRecord* record, const RECT* rect, bool erase) {
  const RECT whole = ClientRect(*record);
  const RECT asked = rect != nullptr ? *rect : whole;
  const RECT part = Intersection(asked, whole);
  if (Empty(part)) return;
  if (record->updatePending) {
    record->update = Union(record->update, part);
  } else {
    record->update = part;
    record->updatePending = true;
  }
  record->erasePending = record->erasePending || erase;
}

bool TakePaint(MSG* out, HWND window, UINT filterMin, UINT filterMax) {
  for (auto& entry : Platform().windows) {
    WindowRecord& record = *entry.second;
    if (!record.updatePending || !record.visible || record.destroying) continue;
    if (!PaintFilterTakes(window, record.handle, filterMin, filterMax)) continue;
    *out = MakeMessage(record.handle, WM_PAINT, 0, 0);
    return true;
  }
  return false;
}

void InvalidateResized(WindowRecord* record, int oldWidth, int oldHeight) {
  if ((record->classStyle & (CS_HREDRAW | CS_VREDRAW)) != 0) {
    Invalidate(record, nullptr, true);
    return;
  }
  RECT right{oldWidth, 0, record->clientWidth, record->clientHeight};
  RECT bottom{0, oldHeight, record->clientWidth, record->clientHeight};
  Invalidate(record, &right, true);
  Invalidate(record, &bottom, true);
}

void EraseNow(HWND window) { SendErase(window); }

HDC BeginPainting(HWND window, PAINTSTRUCT* paint) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return nullptr;
  RECT area = record->updatePending ? record->update : RECT{0, 0, 0, 0};
  bool needsErase = record->erasePending;
  // The erase comes first, while the area is still invalid.
  bool erased = needsErase && SendErase(window);
  record = FindWindowRecord(window);  // the erase may have destroyed it
  if (record == nullptr) return nullptr;
  Validate(record, nullptr);
  *paint = PAINTSTRUCT{};
  paint->hdc = OwnDeviceContext(record);
  paint->fErase = needsErase && !erased;
  paint->rcPaint = area;
  return paint->hdc;
}

}  // namespace varngl_platform

BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  SeamCall call("InvalidateRect");
  if (call.Fails()) return FALSE;
  BOOL ok = TRUE;
  if (window == nullptr) {
    // Every window, as Windows repaints the whole desktop.
    for (auto& entry : Platform().windows) Invalidate(entry.second.get(), nullptr, erase != FALSE);
  } else if (WindowRecord* record = ValidWindow(window)) {
    Invalidate(record, rect, erase != FALSE);
  } else {
    ok = FALSE;
  }
  call.Done(window, !ok);
  return ok;
}

BOOL WINAPI ValidateRect(HWND window, const RECT* rect) {
  SeamCall call("ValidateRect");
  if (call.Fails()) return FALSE;
  BOOL ok = TRUE;
  if (window == nullptr) {
    for (auto& entry : Platform().windows) Validate(entry.second.get(), nullptr);
  } else if (WindowRecord* record = ValidWindow(window)) {
    Validate(record, rect);
  } else {
    ok = FALSE;
  }
  call.Done(window, !ok);
  return ok;
}

BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
  SeamCall call("GetUpdateRect");
  if (call.Fails()) return FALSE;
  WindowRecord* record = ValidWindow(window);
  BOOL pending = record != nullptr && record->updatePending;
  if (rect != nullptr) *rect = pending ? record->update : RECT{0, 0, 0, 0};
  if (pending && erase) SendErase(window);
  call.Done(window, record == nullptr);
  return pending;
}

BOOL WINAPI UpdateWindow(HWND window) {
  SeamCall call("UpdateWindow");
  if (call.Fails()) return FALSE;
  WindowRecord* record = ValidWindow(window);
  // A hidden window waits for its show; one with nothing to paint gets nothing.
  if (record != nullptr && record->visible && record->updatePending) {
    SendToProcedure(window, WM_PAINT, 0, 0);
  }
  call.Done(window, record == nullptr);
  return record != nullptr;
}

HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  SeamCall call("BeginPaint");
  if (call.Fails()) return nullptr;
  HDC dc = nullptr;
  if (ValidWindow(window) != nullptr) {
    if (paint != nullptr) {
      dc = BeginPainting(window, paint);
    } else {
      SetLastError(ERROR_INVALID_PARAMETER);
    }
  }
  call.Done(dc, dc == nullptr);
  return dc;
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint) {
  SeamCall call("EndPaint");
  if (call.Fails()) return FALSE;
  // Nothing to give back: BeginPaint hands out the window's own DC.
  (void)paint;
  call.Done(window, false);
  return TRUE;
}
