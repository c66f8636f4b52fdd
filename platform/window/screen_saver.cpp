// The screen saver as Windows runs it, on X: while one of the program's
// windows is active the layer keeps X's saver from starting by itself (as
// SDL does), and when the user has left the program's windows alone for X's
// saver timeout (xset s), the active window is asked with a posted
// WM_SYSCOMMAND SC_SCREENSAVE, as Windows asks the foreground window. A
// procedure that returns without calling DefWindowProcA refuses, and is
// asked again after another timeout; DefWindowProcA starts X's saver at once
// (StartScreenSaver), until the next input. While no window of the program
// is active, X's saver runs as it would without the program.
//
// Differences from Windows: the idle time is the program's own windows'
// (input to other programs is not seen); a desktop whose saver is its own
// (GNOME's, KDE's: X's timeout is 0 there) is never asked through X, and
// SDL's inhibition through D-Bus holds while a window is active; the
// monitor's power saving (SC_MONITORPOWER) is not asked.
#include "desktop.h"

namespace varngl_platform {

namespace {

constexpr DWORD kTimeoutReread = 5000;  // ms between readings of X's timeout

struct SaverState {
  DWORD lastInput = TicksSinceBoot();
  bool started = false;     // DefWindowProcA let the saver start
  DWORD timeout = 0;        // X's saver timeout, ms; 0: no saver
  DWORD timeoutRead = 0;    // when it was read
  bool timeoutKnown = false;
};

SaverState& Saver() {
  static SaverState state;
  return state;
}

DWORD Timeout() {
  SaverState& s = Saver();
  Display* display = SdlDisplay();
  const DWORD now = TicksSinceBoot();
  if (display != nullptr && (!s.timeoutKnown || now - s.timeoutRead >= kTimeoutReread)) {
    int timeout = 0;
    int interval = 0;
    int blanking = 0;
    int exposures = 0;
    XGetScreenSaver(display, &timeout, &interval, &blanking, &exposures);
    s.timeout = timeout > 0 ? static_cast<DWORD>(timeout) * 1000u : 0;
    s.timeoutRead = now;
    s.timeoutKnown = true;
  }
  return display != nullptr ? s.timeout : 0;
}

}  // namespace

void NoteInput() {
  SaverState& s = Saver();
  s.lastInput = TicksSinceBoot();
  s.started = false;
}

void AskAboutScreenSaver() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SaverState& s = Saver();
  HWND active = Platform().active;
  // X's own saver may run while the program is not in front, or once let.
  const bool inhibit = active != nullptr && !s.started;
  if ((SDL_IsScreenSaverEnabled() == SDL_FALSE) != inhibit) {
    if (inhibit) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }
  const DWORD timeout = Timeout();
  if (active == nullptr || timeout == 0 || s.started) return;
  const DWORD now = TicksSinceBoot();
  if (now - s.lastInput < timeout) return;
  s.lastInput = now;  // a refusal is asked again after another timeout
  PostToQueue(active, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
}

DWORD UntilScreenSaverAsk() {
  SaverState& s = Saver();
  const DWORD timeout = Timeout();
  if (Platform().active == nullptr || timeout == 0 || s.started) return INFINITE;
  const DWORD idle = TicksSinceBoot() - s.lastInput;
  return idle >= timeout ? 0 : timeout - idle;
}

void StartScreenSaver() {
  Display* display = SdlDisplay();
  if (display == nullptr) return;
  Saver().started = true;
  SDL_EnableScreenSaver();
  XActivateScreenSaver(display);
  XFlush(display);
}

}  // namespace varngl_platform
