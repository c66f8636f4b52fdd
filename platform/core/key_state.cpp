// The key state as of the last key message taken: what each key message
// taken says of its key, and Caps Lock toggled by each fresh press of it.
#include "key_state.h"

namespace varngl_platform {

namespace {

struct KeyState {
  bool held[256];
  bool capsLock;
};

KeyState& Keys() {
  static KeyState state{};
  return state;
}

}  // namespace

void NoteKeyState(const MSG& message) {
  KeyState& keys = Keys();
  if (message.wParam > 0xFF) return;
  bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
  if (!down && !up) return;
  bool repeat = (static_cast<DWORD>(message.lParam) & (1u << 30)) != 0;
  if (down && !repeat && message.wParam == VK_CAPITAL) keys.capsLock = !keys.capsLock;
  keys.held[message.wParam] = down;
}

bool KeyHeld(WPARAM virtualKey) { return virtualKey <= 0xFF && Keys().held[virtualKey]; }

bool CapsLockOn() { return Keys().capsLock; }

}  // namespace varngl_platform
