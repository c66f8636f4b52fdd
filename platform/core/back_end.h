// What a back end supplies to core/: the few things only its window system
// knows. The desktop back end's are in platform/window/; a browser back end
// brings its own. Private to platform/.
#pragma once

#include "records.h"
#include "winapi.h"

namespace varngl_platform {

// The cursor's position on the screen, for a message's pt; (0, 0) before
// there is a display.
POINT CursorPosition();

// Moves what the window system has reported since the last call (input,
// sizes, focus, exposures, close requests, a stop request) into the queue.
// Called by PeekMessageA and GetMessageA on entry.
void PumpEvents();

// Waits, without using the processor, until the window system has
// something to report, a stop signal comes, or `milliseconds` pass
// (INFINITE: no limit). May return early; the caller pumps and looks again.
void WaitForEvents(DWORD milliseconds);

// DefWindowProcA's system commands that the window system carries out
// (minimise, maximise, restore), for a window that is on the screen; the
// others are core's.
void CarryOutSystemCommand(WindowRecord* record, UINT command);
// DefWindowProcA's SC_SCREENSAVE: the screen saver starts now.
void StartScreenSaver();

// The screens as GetSystemMetrics reports them: the primary display's size
// in the mode in force, the rectangle around every display, how many there
// are. Before there is a display: 0 x 0, none.
struct ScreenLayout {
  SIZE primary;
  RECT all;
  int count;
};
ScreenLayout Screens();
// Where the client area's top left corner is on the screen.
POINT ClientOrigin(const WindowRecord& record);

// Fills the rectangle of a window's DC with the brush (DefWindowProcA's
// WM_ERASEBKGND, FillRect); false when either handle is not one.
bool FillWithBrush(HDC deviceContext, const RECT& rect, HBRUSH brush);
// Shows the cursor over the program's windows (SetCursor; null hides it).
void ShowCursorShape(HCURSOR cursor);
// Shows the window's title as its record has it now (SetWindowTextA).
void ShowWindowTitle(WindowRecord* record);
// Shows the window's icon as it is now (DefWindowProcA's WM_SETICON, a
// class's icon changed): its own, else its class's.
void ShowWindowIcon(WindowRecord* record);

}  // namespace varngl_platform
