// Which window is active and which has the keyboard focus: every change of
// either happens here, and tells the windows concerned as Windows does
// (WM_ACTIVATEAPP when the program becomes active or stops being so,
// WM_ACTIVATE, whose high word says minimised, and WM_KILLFOCUS before
// WM_SETFOCUS). Difference from Windows: going from one of the program's
// windows to another through the window manager (one loses the focus, then
// the other gets it) tells both WM_ACTIVATEAPP too. Platform calls send the messages; what the back end's system
// reports (SDL's events, on the desktop) is posted.
#include "focus.h"

#include "records.h"

namespace varngl_platform {

namespace {

WPARAM ActivateParam(HWND window, WORD state) {
  const WindowRecord* record = FindWindowRecord(window);
  return MAKEWPARAM(state, record != nullptr && record->minimized ? 1 : 0);
}

}  // namespace

void Activate(HWND window, Delivery how) {
  PlatformState& p = Platform();
  if (FindWindowRecord(window) == nullptr || p.active == window) return;
  HWND previous = p.active;
  p.active = window;
  if (previous != nullptr) {
    Deliver(how, previous, WM_ACTIVATE, ActivateParam(previous, WA_INACTIVE), reinterpret_cast<LPARAM>(window));
  }
  if (FindWindowRecord(window) == nullptr) return;  // the previous one's procedure may have destroyed it
  if (previous == nullptr) Deliver(how, window, WM_ACTIVATEAPP, TRUE, 0);
  if (FindWindowRecord(window) == nullptr) return;
  Deliver(how, window, WM_ACTIVATE, ActivateParam(window, WA_ACTIVE), reinterpret_cast<LPARAM>(previous));
}

void Deactivate(HWND window, Delivery how, bool evenIfInactive) {
  PlatformState& p = Platform();
  const bool wasActive = p.active == window;
  if (wasActive) p.active = nullptr;
  if (wasActive || evenIfInactive) Deliver(how, window, WM_ACTIVATE, ActivateParam(window, WA_INACTIVE), 0);
  if (wasActive && FindWindowRecord(window) != nullptr) Deliver(how, window, WM_ACTIVATEAPP, FALSE, 0);
}

void Focus(HWND window, Delivery how) {
  PlatformState& p = Platform();
  HWND previous = p.focus;
  if (window == previous) return;
  p.focus = window;
  if (previous != nullptr) Deliver(how, previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window != nullptr) Deliver(how, window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
}

void Unfocus(HWND window, Delivery how) {
  PlatformState& p = Platform();
  if (p.focus != window) return;
  p.focus = nullptr;
  Deliver(how, window, WM_KILLFOCUS, 0, 0);
}

void ForgetWindow(HWND window) {
  PlatformState& p = Platform();
  if (p.focus == window) p.focus = nullptr;
  if (p.active == window) p.active = nullptr;
}

}  // namespace varngl_platform
