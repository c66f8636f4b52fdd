// What the page supplies to core/ (core/back_end.h): its events pumped, the
// wait for the next one (to the next animation frame at most, so that the
// page keeps drawing), the screen as the page has it, the client area's
// place.
//
// Differences from Windows: the page cannot minimise, maximise or restore
// a window, start a screen saver, show its icon, fill a window with a brush (its canvas is
// WebGL's: WM_ERASEBKGND's default erases nothing) or change the shape of
// its cursor; the screen is the browser's, or the display mode in force.
#include <emscripten/html5.h>

#include "back_end.h"
#include "web.h"

namespace varngl_platform {

void PumpEvents() { PumpPageEvents(); }

void WaitForEvents(DWORD milliseconds) {
  if (milliseconds != 0) AwaitEventOrFrame();
}

void CarryOutSystemCommand(WindowRecord*, UINT) {}

void StartScreenSaver() {}

ScreenLayout Screens() {
  int width = 0;
  int height = 0;
  if (!ModeInForce(&width, &height)) emscripten_get_screen_size(&width, &height);
  return ScreenLayout{SIZE{width, height}, RECT{0, 0, width, height}, 1};
}

POINT ClientOrigin(const WindowRecord& record) {
  RECT frame = FrameFor(record.style, FALSE, record.exStyle);
  return POINT{record.x + frame.left, record.y + frame.top};
}

bool FillWithBrush(HDC, const RECT&, HBRUSH) { return false; }

void ShowCursorShape(HCURSOR) {}

void ShowWindowIcon(WindowRecord*) {}

void ShowWindowTitle(WindowRecord* record) {
  if (record->native.onPage) SetPageTitle(record->title.c_str());
}

}  // namespace varngl_platform
