// The page's events turned into posted window messages, shaped as Windows
// shapes them, for the window the page shows: keys through the one key table
// (platform/window/keyboard.cpp, by the key's USB HID usage, which SDL's
// scancodes are too) with repeat, scan code and transition bits in lParam;
// mouse buttons and moves in the canvas's pixels with MK_* flags; the page's
// focus as activation and keyboard focus; the page hidden as the window
// minimised, shown again as restored.
#include <SDL_scancode.h>

#include "keyboard.h"
#include "web.h"

namespace varngl_platform {

POINT lastMousePosition = {0, 0};

namespace {

WindowRecord* PageWindow() {
  for (auto& entry : Platform().windows) {
    WindowRecord* record = entry.second.get();
    if (record->native.onPage && !record->destroying) return record;
  }
  return nullptr;
}

// numbers: usage, repeat, Num Lock, Alt, Ctrl, Shift.
void TranslateKey(WindowRecord* record, const PageEventRecord& e) {
  KeyCode code{};
  if (!KeyCodeFor(static_cast<SDL_Scancode>(e.numbers[0]), e.numbers[2] != 0, &code)) return;
  const bool down = e.kind == PageEvent::KeyDown;
  const bool alt = e.numbers[3] != 0 || code.virtualKey == VK_MENU;
  const bool control = e.numbers[4] != 0;
  // Windows makes system keys of Alt combinations (not with Ctrl, which is
  // AltGr's disguise) and of F10, which opens the menu bar.
  const bool system = (alt && !control) || code.virtualKey == VK_F10;
  DWORD bits = 1;  // repeat count
  bits |= static_cast<DWORD>(code.scanCode & 0xFF) << 16;
  if ((code.scanCode & 0xFF00) == 0xE000) bits |= 1u << 24;  // extended key
  if (alt) bits |= 1u << 29;                                 // context code
  if (!down || e.numbers[1] != 0) bits |= 1u << 30;          // previous key state
  if (!down) bits |= 1u << 31;                               // transition state
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  PostToQueue(record->handle, message, code.virtualKey, static_cast<LPARAM>(bits));
}

struct ButtonMessages {
  int button;  // MouseEvent.button
  unsigned flag;
  UINT down;
  UINT up;
};

const ButtonMessages buttonMessages[] = {
    {0, MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP},
    {1, MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP},
    {2, MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP},
};

LPARAM Point(int x, int y) {
  lastMousePosition = POINT{x, y};
  return MAKELPARAM(x, y);
}

// numbers: button, x, y.
void TranslateButton(WindowRecord* record, const PageEventRecord& e) {
  for (const ButtonMessages& entry : buttonMessages) {
    if (entry.button != e.numbers[0]) continue;
    const bool down = e.kind == PageEvent::ButtonDown;
    // A release elsewhere on the page reaches only a window that saw the press.
    if (!down && (record->mouseButtons & entry.flag) == 0) return;
    if (down) {
      record->mouseButtons |= entry.flag;
    } else {
      record->mouseButtons &= ~entry.flag;
    }
    PostToQueue(record->handle, down ? entry.down : entry.up, record->mouseButtons, Point(e.numbers[1], e.numbers[2]));
    return;
  }
}

void Minimise(WindowRecord* record, bool minimised) {
  if (record->minimized == minimised) return;
  record->minimized = minimised;
  if (minimised) {
    // Windows reports a minimised window as 0 x 0 and inactive.
    PostToQueue(record->handle, WM_SIZE, SIZE_MINIMIZED, 0);
    Deactivate(record->handle, Delivery::Post, true);
  } else {
    PostToQueue(record->handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(record->clientWidth, record->clientHeight));
    if (PageHasFocus()) Activate(record->handle, Delivery::Post);
  }
}

}  // namespace

POINT CursorPosition() { return lastMousePosition; }

void PumpPageEvents() {
  for (;;) {
    PageEventRecord e = TakePageEvent();
    if (e.kind == PageEvent::None) return;
    WindowRecord* record = PageWindow();
    if (record == nullptr) continue;  // nothing on the page hears it
    switch (e.kind) {
      case PageEvent::KeyDown:
      case PageEvent::KeyUp:
        TranslateKey(record, e);
        break;
      case PageEvent::ButtonDown:
      case PageEvent::ButtonUp:
        TranslateButton(record, e);
        break;
      case PageEvent::MouseMove:
        PostMouseMove(record->handle, record->mouseButtons, Point(e.numbers[0], e.numbers[1]));
        break;
      case PageEvent::Focus:
        Activate(record->handle, Delivery::Post);
        Focus(record->handle, Delivery::Post);
        break;
      case PageEvent::Blur:
        Unfocus(record->handle, Delivery::Post);
        Deactivate(record->handle, Delivery::Post);
        break;
      case PageEvent::Hidden:
        Minimise(record, true);
        break;
      case PageEvent::Shown:
        Minimise(record, false);
        break;
      default:
        break;
    }
  }
}

}  // namespace varngl_platform
