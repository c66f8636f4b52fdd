// What needs painting (paint.cpp): each window's update rectangle, which
// invalidation grows, painting empties, and the queue turns into WM_PAINT.
// Private to platform/.
#pragma once

#include "records.h"
#include "winapi.h"

namespace varngl_platform {

// Adds the rectangle (the whole client area for null) to what needs
// painting, with the background to erase first when `erase`.
void Invalidate(WindowRecord* record, const RECT* rect, bool erase);
// A WM_PAINT for the first visible window that needs painting and that the
// filter takes; it stays until the window is painted or validated.
bool TakePaint(MSG* out, HWND window, UINT filterMin, UINT filterMax);
// A size change leaves what it uncovered to paint; all of the client area
// when the class asks for that (CS_HREDRAW, CS_VREDRAW).
void InvalidateResized(WindowRecord* record, int oldWidth, int oldHeight);
// Sends WM_ERASEBKGND now for what needs it (a window being shown).
void EraseNow(HWND window);
// BeginPaint without the seam's trace, for DefWindowProcA too: the erase if
// one is pending, the window validated, the paint's record filled in.
HDC BeginPainting(HWND window, PAINTSTRUCT* paint);

}  // namespace varngl_platform
