// The platform layer's own record of what it has made: classes, windows with
// their SDL windows and device contexts, GL contexts, focus and the display
// mode in force (the posted-message queue is queue.cpp's own). Private to
// platform/.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "system_state.h"
#include "winapi.h"

namespace varngl_platform {

struct ClassRecord {
  ATOM atom;
  std::string name;
  HINSTANCE instance;
  UINT style;
  WNDPROC procedure;
  int windowCount;  // UnregisterClassA refuses while windows of the class exist
};

struct WindowRecord {
  HWND handle;
  SDL_Window* sdl;   // made once the pixel format is known, or when first shown
  int x;             // outer position asked for at creation
  int y;
  bool placed;       // shown at least once: SDL knows where the window went
  ATOM classAtom;
  UINT classStyle;
  WNDPROC procedure;
  DWORD style;
  DWORD exStyle;
  std::string title;
  int clientWidth;   // last size reported to the procedure
  int clientHeight;
  bool visible;
  bool minimized;
  bool maximized;
  bool fullscreen;   // SDL fullscreen in the changed display mode
  bool destroying;   // inside DestroyWindow: no further messages
  HDC deviceContext; // the window's own DC, made on the first GetDC
  int pixelFormat;   // 0 until SetPixelFormat
  unsigned mouseButtons;  // MK_* buttons held, as our events saw them
};

struct ContextRecord {
  SDL_GLContext sdl;
  int pixelFormat;
};

struct PlatformState {
  std::map<ATOM, ClassRecord> classes;
  ATOM nextAtom = 0xC000;  // where Windows starts its string atoms

  // Records are heap-held so that a pointer stays valid while a window
  // procedure runs; always look the handle up again after sending a message.
  std::map<uintptr_t, std::unique_ptr<WindowRecord>> windows;
  std::map<uintptr_t, ContextRecord> contexts;

  HWND focus = nullptr;
  HWND active = nullptr;
  HGLRC currentContext = nullptr;
  HDC currentDc = nullptr;

  bool modeInForce = false;  // set by ChangeDisplaySettingsA(CDS_FULLSCREEN)
  SDL_DisplayMode mode{};
};

PlatformState& Platform();

WindowRecord* FindWindowRecord(HWND window);
// Like FindWindowRecord, but a non-window also sets ERROR_INVALID_WINDOW_HANDLE.
WindowRecord* ValidWindow(HWND window);
WindowRecord* FindWindowBySdlId(Uint32 id);
WindowRecord* FindWindowByDc(HDC deviceContext);
ClassRecord* FindClass(LPCSTR name, HINSTANCE instance);

// Starts SDL's video subsystem on first use.
bool EnsureVideo();
// Remembers the X connection of SDL's first window, which the exit handler
// looks at before it lets SDL take everything down.
void NoteXConnection(SDL_Window* window);
// One way to report an SDL failure: the operation and SDL's text on stderr.
void ReportSdlError(const char* operation);

// The program's texts are ANSI (taken as Latin-1); SDL wants UTF-8.
std::string Utf8FromAnsi(const char* text);

// ---- the queue and the procedures (queue.cpp)
// A message as the queue holds it, stamped with the time and the cursor.
MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure at once (a sent message); 0 for a non-window.
LRESULT SendToProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posted ahead of everything else, so that it is taken next.
void PostAhead(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Windows keeps only the latest of a run of mouse moves: one that follows
// another for the same window at the end of the queue takes its place.
void PostMouseMove(HWND window, WPARAM flags, LPARAM point);
// Sets the quit flag, which the queue hands out as WM_QUIT.
void PostQuit(int exitCode);
// Sent when a platform call makes the change, posted when SDL reports it.
enum class Delivery { Send, Post };
void Deliver(Delivery how, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Drops posted messages for a window that is going away, as Windows does.
void DropMessagesFor(HWND window);
// Finds the first message the filter takes, removing it when asked (and
// noting its key state); the quit flag is read only when nothing else is
// waiting, as Windows does.
bool TakeMessage(MSG* out, HWND window, UINT filterMin, UINT filterMax, bool remove);

// ---- activation and keyboard focus (focus.cpp), the only writers of
// PlatformState.active and .focus
// Makes the window the active one; the one that was active hears it first.
void Activate(HWND window, Delivery how);
// The window stops being the active one; it hears so (also when it was not
// active, with evenIfInactive: a minimised window always does).
void Deactivate(HWND window, Delivery how, bool evenIfInactive = false);
// Gives the window (or none) the keyboard focus.
void Focus(HWND window, Delivery how);
// The window loses the keyboard focus if it has it.
void Unfocus(HWND window, Delivery how);
// A window going away is neither active nor focused; nobody is told.
void ForgetWindow(HWND window);

// Moves pending SDL events into the posted-message queue.
void PumpSdlEvents();

// The frame the fixed frame model puts around a client area (frame_model.cpp).
RECT FrameFor(DWORD style, BOOL menu, DWORD exStyle);

// Shows the window, making its SDL window if it has none, and sends what
// Windows sends (window_show.cpp); false when it cannot be shown, or its
// procedure destroyed it meanwhile.
bool ShowRecord(WindowRecord* record, bool activate);

// ---- the SDL window behind a record (sdl_windows.cpp)
// Creates the SDL window for a record with the current GL attributes,
// hidden, its outer corner at (x, y): the window manager puts its frame
// there (the default north-west gravity), so the client lands inside it.
SDL_Window* CreateSdlWindow(const WindowRecord& record, int x, int y);
// The record's SDL window, made now with the current GL attributes if the
// window has none yet; null if SDL cannot make one.
SDL_Window* SdlWindowOf(WindowRecord* record);

}  // namespace varngl_platform
