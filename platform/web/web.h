// What the browser back end's files share, beside core's records, queue and
// focus. Private to platform/.
#pragma once

#include "focus.h"
#include "frame_model.h"
#include "page.h"
#include "queue.h"
#include "records.h"

namespace varngl_platform {

// Moves the page's events into the posted-message queue (page_events.cpp).
void PumpPageEvents();

// Shows the window on the page and sends what Windows sends when a window
// shows (windows.cpp); false when its procedure destroyed it meanwhile.
bool ShowRecord(WindowRecord* record, bool activate);

// The display mode ChangeDisplaySettingsA put in force (display_mode.cpp);
// false while the page's own is.
bool ModeInForce(int* width, int* height);

// A frame was presented since the last call (wgl.cpp): PeekMessageA waits
// for the page only when the program loops without drawing.
bool TakeFramePresented();

// A window going away takes the context current on its DC with it (wgl.cpp).
void ForgetCurrentContextOf(HDC deviceContext);

}  // namespace varngl_platform
