// What the desktop back end's files (SDL2 and X11) share, beside core's
// records, queue and focus. Private to platform/.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#include "back_end.h"
#include "focus.h"
#include "frame_model.h"
#include "queue.h"
#include "records.h"

namespace varngl_platform {

// ---- SDL's video subsystem (sdl_video.cpp)
// Starts SDL's video subsystem on first use.
bool EnsureVideo();
// Remembers the X connection of SDL's first window, which the exit handler
// looks at before it lets SDL take everything down.
void NoteXConnection(SDL_Window* window);
// SDL's X connection, once a window has shown it; null before.
Display* SdlDisplay();
// One way to report an SDL failure: the operation and SDL's text on stderr.
void ReportSdlError(const char* operation);
// The program's texts are ANSI (taken as Latin-1); SDL wants UTF-8.
std::string Utf8FromAnsi(const char* text);

// Moves pending SDL events into the posted-message queue (events.cpp); the
// back end's PumpEvents does that and posts a stop request.
void PumpSdlEvents();

// ---- the screen saver (screen_saver.cpp)
// The user did something in one of the program's windows.
void NoteInput();
// Keeps X's saver off while a window is active, and asks the active window
// (SC_SCREENSAVE) once the program has been idle for X's timeout.
void AskAboutScreenSaver();
// Milliseconds until that question is due; INFINITE when none is coming.
DWORD UntilScreenSaverAsk();

// Shows the window, making its SDL window if it has none, and sends what
// Windows sends (window_show.cpp), WM_SHOWWINDOW when `tellShow` (not for
// SetWindowPos); false when it cannot be shown, or its procedure destroyed
// it meanwhile.
bool ShowRecord(WindowRecord* record, bool activate, bool tellShow = true);
void Hide(WindowRecord* record, bool tellShow);

// ---- rectangles (window_rects.cpp)
// The window manager's frame around the client area, once the window is on
// the screen; the frame model's before.
RECT RealFrame(const WindowRecord& record);

// ---- the SDL window behind a record (sdl_windows.cpp)
// Creates the SDL window for a record with the current GL attributes,
// hidden, its outer corner at (x, y) in Windows' screen coordinates (on the
// primary monitor from (0, 0)): the window manager puts its frame
// there (the default north-west gravity), so the client lands inside it.
SDL_Window* CreateSdlWindow(const WindowRecord& record, int x, int y);
// The record's SDL window, made now with the current GL attributes if the
// window has none yet; null if SDL cannot make one.
SDL_Window* SdlWindowOf(WindowRecord* record);
WindowRecord* FindWindowBySdlId(Uint32 id);

// ---- icons (window_icons.cpp)
// Gives the SDL window the record's icon (core/back_end.h's ShowWindowIcon
// for a window still being made).
void ShowIconOn(SDL_Window* sdl, const WindowRecord& record);

// ---- screens and the display mode (display_mode.cpp)
// The display mode ChangeDisplaySettingsA put in force, or null while the
// desktop's own is.
const SDL_DisplayMode* ModeInForce();
// The depth that mode was asked at, in bits per pixel; 0 for the display's
// own (display_mode.cpp).
DWORD BitsInForce();
// SDL lists the primary monitor first: the one Windows switches for a
// fullscreen mode, and whose depth it reports.
const int kPrimaryDisplay = 0;
// Windows' screen coordinates have (0, 0) at the primary monitor's top-left
// corner, X's at the whole screen's: X's from Windows' and back.
POINT XFromScreen(int x, int y);
POINT ScreenFromX(int x, int y);
// Makes a fullscreen popup just shown fullscreen: the primary monitor is
// first switched to the mode in force, if it is not yet, over the window's
// X connection.
void ShowFullscreen(SDL_Window* sdl);
// Puts every shown fullscreen window back over the switched mode where the
// window manager has sized or placed it otherwise.
void KeepFullscreenOverTheMode();
// The desktop's mode back, if the layer switched it (also at exit).
void PutBackDisplayMode();

// A window going away takes its DC with it, and the context current on it
// (SDL_DestroyWindow releases it): then no context is current (wgl.cpp).
void ForgetDeviceContext(HDC deviceContext);

}  // namespace varngl_platform
