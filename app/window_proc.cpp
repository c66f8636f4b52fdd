// The window procedure: turns window messages into AppState flags and
// forwards size changes to the scene. It alone sets keyDown entries (the
// main loop clears each one it acts on) and writes active and
// leftButtonDown.
#include "app_state.h"
#include "display_window.h"
#include "scene.h"

static const WPARAM kKeyCount = sizeof(AppState.keyDown) / sizeof(AppState.keyDown[0]);

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      // The high word is the minimised flag; the activation state is not looked at.
      AppState.active = HIWORD(wParam) == 0;
      // A button released while the window is away (minimised, or another
      // window in front) never reaches it: forget the held button, or the
      // light would go on sinking until the next click.
      if (LOWORD(wParam) == WA_INACTIVE || HIWORD(wParam) != 0) AppState.leftButtonDown = false;
      return 0;
    case WM_SYSCOMMAND:
      // Keep the screen saver and monitor power-down from starting while we draw.
      if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
      break;
    case WM_CLOSE:
      PostQuitMessage(0);  // the loop ends and closes the window itself
      return 0;
    case WM_KEYDOWN:
      if (wParam < kKeyCount) AppState.keyDown[wParam] = true;  // no virtual key is 256 or more
      return 0;
    case WM_KEYUP:
      if (wParam < kKeyCount) AppState.keyDown[wParam] = false;
      return 0;
    case WM_SIZE:
      // Minimising reports 0 x 0, which is passed on as it is.
      ResizeScene(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      AppState.leftButtonDown = true;
      return 0;
    case WM_LBUTTONUP:
      AppState.leftButtonDown = false;
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
