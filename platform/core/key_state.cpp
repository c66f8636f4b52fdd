// The key state, twice: as of the last key or mouse message taken (what
// each one says of its key, the buttons a mouse message says are held, and
// each key's toggle, flipped by each fresh press of it, Caps Lock's too),
// for GetKeyState and TranslateMessage; and as the back end heard it, for
// GetAsyncKeyState. The left and right Shift, Ctrl and Alt are told apart by
// their scan codes, and each makes the generic key held as well.
//
// Differences from Windows: the asynchronous state is only what the
// program's own windows hear, so a key pressed while another program has
// the keyboard is not seen; the toggles start off, whatever the keyboard's
// lights say.
#include "key_state.h"

#include "back_end.h"
#include "seam_hooks.h"

namespace varngl_platform {

namespace {

struct KeyTable {
  bool held[256];
  bool toggled[256];
};

struct KeyState {
  KeyTable taken;      // as of the last message taken
  KeyTable heard;      // as the back end heard it
  bool pressedSince[256];  // pressed since the last GetAsyncKeyState of it
};

KeyState& Keys() {
  static KeyState state{};
  return state;
}

// The left or right key that a generic one with this scan code is.
UINT SidedKey(UINT virtualKey, WORD scanCode) {
  switch (virtualKey) {
    case VK_SHIFT: return (scanCode & 0xFF) == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL: return (scanCode & 0xFF00) == 0xE000 ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return (scanCode & 0xFF00) == 0xE000 ? VK_RMENU : VK_LMENU;
    default: return 0;
  }
}

void Set(KeyTable& table, UINT virtualKey, bool down) {
  if (virtualKey > 0xFF) return;
  if (down && !table.held[virtualKey]) table.toggled[virtualKey] = !table.toggled[virtualKey];
  table.held[virtualKey] = down;
}

// A key and, for a modifier, its side; the generic key stays held while
// either side is.
void SetKey(KeyTable& table, UINT virtualKey, WORD scanCode, bool down) {
  UINT sided = SidedKey(virtualKey, scanCode);
  if (sided == 0) {
    Set(table, virtualKey, down);
    return;
  }
  Set(table, sided, down);
  UINT left = SidedKey(virtualKey, 0x0000);
  UINT right = SidedKey(virtualKey, virtualKey == VK_SHIFT ? 0x0036 : 0xE000);
  Set(table, virtualKey, table.held[left] || table.held[right]);
}

struct ButtonFlag {
  UINT virtualKey;
  WPARAM flag;
};
const ButtonFlag kButtons[] = {{VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_MBUTTON, MK_MBUTTON}};

bool IsMouseMessage(UINT message) {
  return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEWHEEL;
}

SHORT StateOf(const KeyTable& table, int virtualKey) {
  if (virtualKey < 0 || virtualKey > 0xFF) return 0;
  // Windows sets the whole high byte of a held key, as Wine does.
  int state = (table.held[virtualKey] ? 0xFF80 : 0) | (table.toggled[virtualKey] ? 1 : 0);
  return static_cast<SHORT>(state);
}

}  // namespace

void NoteKeyState(const MSG& message) {
  KeyTable& keys = Keys().taken;
  if (IsMouseMessage(message.message)) {
    for (const ButtonFlag& button : kButtons) Set(keys, button.virtualKey, (message.wParam & button.flag) != 0);
    return;
  }
  bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
  if ((!down && !up) || message.wParam > 0xFF) return;
  const DWORD bits = static_cast<DWORD>(message.lParam);
  WORD scanCode = static_cast<WORD>(((bits >> 16) & 0xFF) | ((bits & (1u << 24)) != 0 ? 0xE000 : 0));
  SetKey(keys, static_cast<UINT>(message.wParam), scanCode, down);
}

bool KeyHeld(WPARAM virtualKey) { return virtualKey <= 0xFF && Keys().taken.held[virtualKey]; }

bool CapsLockOn() { return Keys().taken.toggled[VK_CAPITAL]; }

void NoteKeyEvent(UINT virtualKey, WORD scanCode, bool down) {
  KeyState& keys = Keys();
  if (virtualKey > 0xFF) return;
  if (down) {
    keys.pressedSince[virtualKey] = true;
    UINT sided = SidedKey(virtualKey, scanCode);
    if (sided != 0) keys.pressedSince[sided] = true;
  }
  SetKey(keys.heard, virtualKey, scanCode, down);
}

void NoteButtonEvent(UINT virtualKey, bool down) {
  KeyState& keys = Keys();
  if (virtualKey > 0xFF) return;
  if (down) keys.pressedSince[virtualKey] = true;
  Set(keys.heard, virtualKey, down);
}

}  // namespace varngl_platform

using namespace varngl_platform;

SHORT WINAPI GetKeyState(int virtualKey) {
  SeamCall call("GetKeyState", [&] { return std::to_string(virtualKey); });
  if (call.Fails()) return 0;
  SHORT state = StateOf(Keys().taken, virtualKey);
  call.Done(nullptr, false);
  return state;
}

// Held now (the high bit), and pressed since the last call for the key (the
// low bit, which Windows keeps for old programs).
SHORT WINAPI GetAsyncKeyState(int virtualKey) {
  SeamCall call("GetAsyncKeyState", [&] { return std::to_string(virtualKey); });
  if (call.Fails()) return 0;
  PumpEvents();  // what the window system has for us by now
  KeyState& keys = Keys();
  SHORT state = 0;
  if (virtualKey >= 0 && virtualKey <= 0xFF) {
    state = static_cast<SHORT>((keys.heard.held[virtualKey] ? 0x8000 : 0) | (keys.pressedSince[virtualKey] ? 1 : 0));
    keys.pressedSince[virtualKey] = false;
  }
  call.Done(nullptr, false);
  return state;
}
