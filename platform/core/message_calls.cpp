// The message calls that every back end shares, over core's queue:
// translating, dispatching, sending and posting for a caller.
//
// Differences from Windows: TranslateMessage makes characters from the key
// and the modifiers held as of the last key message retrieved (US layout for
// letters and digits, no dead keys or input methods).
#include "key_state.h"
#include "queue.h"
#include "records.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

// The trace names a message by its number.
std::string MessageDetail(const MSG* message) {
  return message != nullptr ? std::to_string(message->message) : std::string();
}

// Keys whose character does not depend on the keyboard layout.
struct CharacterEntry {
  UINT virtualKey;
  char character;
};

const CharacterEntry fixedCharacters[] = {
    {VK_BACK, '\b'}, {VK_TAB, '\t'}, {VK_RETURN, '\r'}, {VK_ESCAPE, 0x1B}, {VK_SPACE, ' '},
    {VK_MULTIPLY, '*'}, {VK_ADD, '+'}, {VK_SUBTRACT, '-'}, {VK_DECIMAL, '.'}, {VK_DIVIDE, '/'},
};

// The character a key-down makes, or -1 for none.
int CharacterForKey(UINT virtualKey, bool shift, bool capsLock, bool control) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    if (control) return static_cast<int>(virtualKey - 'A' + 1);  // Ctrl+A is 0x01
    return static_cast<int>(shift != capsLock ? virtualKey : virtualKey - 'A' + 'a');
  }
  if (control) return -1;
  if (virtualKey >= '0' && virtualKey <= '9') return shift ? -1 : static_cast<int>(virtualKey);
  if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) return static_cast<int>('0' + virtualKey - VK_NUMPAD0);
  for (const CharacterEntry& entry : fixedCharacters) {
    if (entry.virtualKey == virtualKey) return entry.character;
  }
  return -1;
}

}  // namespace

BOOL WINAPI TranslateMessage(const MSG* message) {
  SeamCall call("TranslateMessage");
  if (call.Fails()) return FALSE;
  bool translated = false;
  if (message != nullptr && (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN)) {
    int character = CharacterForKey(static_cast<UINT>(message->wParam), KeyHeld(VK_SHIFT), CapsLockOn(),
                                    KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU));
    if (character >= 0) {
      // Posted ahead of everything else, so the character is read next.
      UINT kind = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
      PostAhead(message->hwnd, kind, static_cast<WPARAM>(character), message->lParam);
      translated = true;
    }
  }
  call.Done(message != nullptr ? message->hwnd : nullptr, false, [&] { return MessageDetail(message); });
  return translated;
}

LRESULT WINAPI DispatchMessageA(const MSG* message) {
  SeamCall call("DispatchMessageA", [&] { return MessageDetail(message); });
  if (call.Fails()) return 0;
  LRESULT result = 0;
  bool ok = message != nullptr && (message->hwnd == nullptr || ValidWindow(message->hwnd) != nullptr);
  // A thread message (no window) has no procedure to go to.
  if (ok && message->hwnd != nullptr) {
    result = SendToProcedure(message->hwnd, message->message, message->wParam, message->lParam);
  }
  call.Done(message != nullptr ? message->hwnd : nullptr, !ok);
  return result;
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SeamCall call("SendMessageA", [&] { return std::to_string(message); });
  if (call.Fails()) return 0;
  bool ok = ValidWindow(window) != nullptr;
  LRESULT result = ok ? SendToProcedure(window, message, wParam, lParam) : 0;
  call.Done(window, !ok);
  return result;
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SeamCall call("PostMessageA", [&] { return std::to_string(message); });
  if (call.FailsWith(ERROR_NOT_ENOUGH_MEMORY)) return FALSE;
  bool ok = window == nullptr || ValidWindow(window) != nullptr;
  if (ok) PostToQueue(window, message, wParam, lParam);
  call.Done(window, !ok);
  return ok;
}

void WINAPI PostQuitMessage(int exitCode) {
  SeamCall call("PostQuitMessage", [&] { return std::to_string(exitCode); });
  if (call.Fails()) return;
  PostQuit(exitCode);
  call.Done(nullptr, false);
}
