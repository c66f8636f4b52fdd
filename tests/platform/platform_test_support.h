// Helpers for the platform layer's tests: a window procedure that records
// what it is sent, a bounded message pump, display-mode requests; the X
// session helpers (x_session.h) come with it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "winapi_extras.h"
#include "x_session.h"

namespace platform_test {

struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Everything RecordingProc has been called with, in order.
std::vector<Received>& Log();
std::vector<UINT> LoggedMessages();
// The logged messages of one kind.
std::vector<Received> Logged(UINT message);

// When set, RecordingProc asks it first; a true result is returned as is
// (the value in *result), otherwise the message goes to DefWindowProcA.
using Override = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT* result)>;
void SetOverride(Override handler);

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

extern const char* const testClass;
// Registers testClass with RecordingProc and the given class style.
bool RegisterTestClass(UINT style = CS_OWNDC);
// An overlapped window whose client area is width x height, at (x, y).
HWND CreateTestWindow(const char* title, int width = 640, int height = 480, int x = 0, int y = 0);
// Shows the window, brings it in front and gives it the keyboard focus,
// then lets the window system settle.
void ShowAndFocus(HWND window);
// Destroys what is left, unregisters testClass, clears the log.
void TearDownWindows(HWND window);

// Peeks, translates and dispatches until `done` holds or `milliseconds`
// pass; true when `done` held.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000);
// Pumps for a fixed time.
void PumpFor(int milliseconds);

// A display-mode request as the program makes it: size and depth only.
DEVMODEA DisplayMode(DWORD width, DWORD height, DWORD bits);

// A pixel-format request as programs of this kind make it: RGBA,
// double-buffered, a window's, with OpenGL.
PIXELFORMATDESCRIPTOR PixelFormatRequest(BYTE colourBits, BYTE depthBits);

}  // namespace platform_test
