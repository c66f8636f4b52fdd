// SDL events turned into posted window messages, shaped as Windows shapes
// them: key messages with repeat count, scancode and transition bits in
// lParam (and the keys held noted for GetAsyncKeyState), mouse messages with
// client coordinates and MK_* flags (to the capture's window while one has
// it), WM_SIZE and WM_ACTIVATE for minimise/restore, focus changes, the
// close button as WM_SYSCOMMAND SC_CLOSE, and what X exposes as needing
// paint. SDL_QUIT is ignored: every window's close request has already
// arrived as its own event. Also the cursor's position, which the queue
// stamps on every message, and the pump the message calls call
// (back_end.h), which posts the stop signals' close request too.
//
// The real client size is authoritative: after each pump a window whose size
// differs from the one its procedure last heard gets a WM_SIZE with the real
// one, whatever changed it (the window manager or compositor, a maximise, a
// fullscreen request) and whenever that happened, also before ShowWindow
// returned.
#include "desktop.h"
#include "key_state.h"
#include "keyboard.h"
#include "paint.h"
#include "stop_signals.h"

namespace varngl_platform {
namespace {

LPARAM PointParam(int x, int y) { return MAKELPARAM(x, y); }

WindowRecord* WindowForEvent(Uint32 windowId) {
  WindowRecord* record = FindWindowBySdlId(windowId);
  // Synthetic key events may come without a window: they go to the focus.
  if (record == nullptr && windowId == 0) record = FindWindowRecord(Platform().focus);
  return record != nullptr && !record->destroying ? record : nullptr;
}

WPARAM ModifierFlags(unsigned buttons) {
  SDL_Keymod mods = SDL_GetModState();
  WPARAM flags = buttons;
  if ((mods & KMOD_SHIFT) != 0) flags |= MK_SHIFT;
  if ((mods & KMOD_CTRL) != 0) flags |= MK_CONTROL;
  return flags;
}

void TranslateKey(const SDL_KeyboardEvent& key) {
  KeyCode code{};
  bool numLock = (key.keysym.mod & KMOD_NUM) != 0;
  if (!KeyCodeFor(key.keysym.scancode, numLock, &code)) return;  // unmapped keys are dropped
  bool down = key.type == SDL_KEYDOWN;
  // The keyboard's state, whichever window (if any still) it was for.
  NoteKeyEvent(code.virtualKey, code.scanCode, down);
  WindowRecord* record = WindowForEvent(key.windowID);
  if (record == nullptr) return;
  bool altKey = code.virtualKey == VK_MENU;
  bool alt = (key.keysym.mod & KMOD_ALT) != 0 || altKey;
  bool control = (key.keysym.mod & KMOD_CTRL) != 0;
  // Windows makes system keys of Alt combinations (not with Ctrl, which is
  // AltGr's disguise) and of F10, which opens the menu bar.
  bool system = (alt && !control) || code.virtualKey == VK_F10;
  DWORD bits = 1;                                   // repeat count
  bits |= static_cast<DWORD>(code.scanCode & 0xFF) << 16;
  if ((code.scanCode & 0xFF00) == 0xE000) bits |= 1u << 24;  // extended key
  if (alt) bits |= 1u << 29;                         // context code
  if (!down || key.repeat != 0) bits |= 1u << 30;    // previous key state
  if (!down) bits |= 1u << 31;                       // transition state
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  PostToQueue(record->handle, message, code.virtualKey, static_cast<LPARAM>(bits));
}

struct ButtonMessages {
  Uint8 button;
  unsigned flag;
  UINT virtualKey;
  UINT down;
  UINT up;
  UINT doubleClick;
};

const ButtonMessages buttonMessages[] = {
    {SDL_BUTTON_LEFT, MK_LBUTTON, VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
    {SDL_BUTTON_RIGHT, MK_RBUTTON, VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
    {SDL_BUTTON_MIDDLE, MK_MBUTTON, VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
};

// The capture's window gets every mouse message while it holds it.
WindowRecord* WindowForMouse(Uint32 windowId) {
  WindowRecord* capture = FindWindowRecord(Platform().capture);
  return capture != nullptr && !capture->destroying ? capture : WindowForEvent(windowId);
}

// A point SDL gives relative to its window, relative to the record's client
// area (the capture's window may not be the one under the pointer).
LPARAM ClientPoint(WindowRecord* record, Uint32 windowId, int x, int y) {
  WindowRecord* under = FindWindowBySdlId(windowId);
  if (under != nullptr && under != record) {
    POINT from = ClientOrigin(*under);
    POINT to = ClientOrigin(*record);
    x += from.x - to.x;
    y += from.y - to.y;
  }
  return PointParam(x, y);
}

void TranslateButton(const SDL_MouseButtonEvent& button) {
  WindowRecord* record = WindowForMouse(button.windowID);
  for (const ButtonMessages& entry : buttonMessages) {
    if (entry.button != button.button) continue;
    bool down = button.type == SDL_MOUSEBUTTONDOWN;
    NoteButtonEvent(entry.virtualKey, down);
    if (record == nullptr) return;
    if (down) {
      record->mouseButtons |= entry.flag;
    } else {
      record->mouseButtons &= ~entry.flag;
    }
    UINT message = down ? entry.down : entry.up;
    // Only classes that ask for double clicks get them; SDL counts the
    // clicks, so every second one of a quick series is the double click.
    if (down && button.clicks >= 2 && button.clicks % 2 == 0 && (record->classStyle & CS_DBLCLKS) != 0) {
      message = entry.doubleClick;
    }
    PostToQueue(record->handle, message, ModifierFlags(record->mouseButtons),
                ClientPoint(record, button.windowID, button.x, button.y));
    return;
  }
}

void TranslateMotion(const SDL_MouseMotionEvent& motion) {
  WindowRecord* record = WindowForMouse(motion.windowID);
  if (record == nullptr) return;
  PostMouseMove(record->handle, ModifierFlags(record->mouseButtons),
                ClientPoint(record, motion.windowID, motion.x, motion.y));
}

void TranslateWheel(const SDL_MouseWheelEvent& wheel) {
  WindowRecord* record = WindowForEvent(wheel.windowID);
  if (record == nullptr || wheel.y == 0) return;
  int x = 0;
  int y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  const POINT at = ScreenFromX(x, y);
  // Away from the user is positive on both, unless the system flips it.
  const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  PostToQueue(record->handle, WM_MOUSEWHEEL,
              MAKEWPARAM(ModifierFlags(record->mouseButtons), notches * WHEEL_DELTA), PointParam(at.x, at.y));
}

void PostSize(WindowRecord* record, WPARAM kind) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(record->native.sdl, &width, &height);
  const int oldWidth = record->clientWidth;
  const int oldHeight = record->clientHeight;
  record->clientWidth = width;
  record->clientHeight = height;
  InvalidateResized(record, oldWidth, oldHeight);
  PostToQueue(record->handle, WM_SIZE, kind, MAKELPARAM(width, height));
}

// A size SDL knows and the procedure has not heard. Not only an event's: a
// compositor may give a fullscreen window its output's size before the show
// returns, and the program then sets up its view for the size it asked for.
// SDL reports no maximise that it asked for itself (SW_MAXIMIZE): its flags do.
void PostUnheardSizes() {
  for (auto& entry : Platform().windows) {
    WindowRecord* record = entry.second.get();
    if (record->native.sdl == nullptr || !record->visible || record->minimized || record->destroying) {
      continue;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(record->native.sdl, &width, &height);
    if (width != record->clientWidth || height != record->clientHeight) {
      record->maximized = (SDL_GetWindowFlags(record->native.sdl) & SDL_WINDOW_MAXIMIZED) != 0;
      PostSize(record, record->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
    }
  }
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
  WindowRecord* record = WindowForEvent(event.windowID);
  if (record == nullptr) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_MOVED: {
      record->native.placeUnchecked = true;
      const POINT at = ScreenFromX(event.data1, event.data2);
      PostToQueue(record->handle, WM_MOVE, 0, PointParam(at.x, at.y));
      break;
    }
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      record->native.placeUnchecked = true;  // the size itself: PostUnheardSizes
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (!record->minimized) {
        // Windows reports a minimised window as 0 x 0 and inactive.
        record->minimized = true;
        PostToQueue(record->handle, WM_SIZE, SIZE_MINIMIZED, 0);
        Deactivate(record->handle, Delivery::Post, true);
      }
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      record->minimized = false;
      record->maximized = true;
      PostSize(record, SIZE_MAXIMIZED);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (record->minimized || record->maximized) {
        bool wasMinimized = record->minimized;
        record->minimized = false;
        record->maximized = false;
        PostSize(record, SIZE_RESTORED);
        if (wasMinimized) Activate(record->handle, Delivery::Post);
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Activate(record->handle, Delivery::Post);
      Focus(record->handle, Delivery::Post);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Unfocus(record->handle, Delivery::Post);
      Deactivate(record->handle, Delivery::Post);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      PostToQueue(record->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // X says only that something was exposed: all of it is to paint.
      Invalidate(record, nullptr, true);
      break;
    default:
      break;  // size changes (PostUnheardSizes), shown, hidden, enter, leave
  }
}

}  // namespace

POINT CursorPosition() {
  POINT pt{0, 0};
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    pt = ScreenFromX(x, y);
  }
  return pt;
}

void PumpSdlEvents() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // no window yet: nothing can arrive
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        NoteInput();
        TranslateKey(event.key);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        NoteInput();
        TranslateButton(event.button);
        break;
      case SDL_MOUSEMOTION:
        NoteInput();
        TranslateMotion(event.motion);
        break;
      case SDL_MOUSEWHEEL:
        NoteInput();
        TranslateWheel(event.wheel);
        break;
      case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
      default:
        break;  // SDL_QUIT and the rest
    }
  }
  KeepFullscreenOverTheMode();
  PostUnheardSizes();
}

void PumpEvents() {
  PumpSdlEvents();
  PostStopRequest();
  AskAboutScreenSaver();
}

}  // namespace varngl_platform
