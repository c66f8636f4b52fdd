// The message loop's calls: peeking, translating, dispatching, sending and
// posting for a caller, the default window procedure. Each works on the
// queue through queue.cpp, which alone holds it.
//
// Differences from Windows:
// - Everything SDL reports (input, size, focus, close) is posted, so it
//   reaches the procedure through PeekMessageA/DispatchMessageA rather than
//   being sent from inside PeekMessageA; the procedure sees the same messages.
// - TranslateMessage makes characters from the key and the modifiers held
//   as of the last key message retrieved (US layout for letters and digits,
//   no dead keys or input methods).
// - DefWindowProcA handles only what the program relies on; every other
//   message gives 0.
#include "desktop.h"
#include "key_state.h"
#include "keyboard.h"
#include "seam_hooks.h"
#include "stop_signals.h"

using namespace varngl_platform;

namespace {

// The trace names a message by its number.
std::string MessageDetail(const MSG* message) {
  return message != nullptr ? std::to_string(message->message) : std::string();
}

}  // namespace

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  SeamCall call("PeekMessageA");
  if (call.Fails()) return FALSE;
  PumpSdlEvents();
  PostStopRequest();
  SeamRunPeekHook();
  bool found = message != nullptr &&
               TakeMessage(message, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0);
  if (message == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
  if (!found) SeamNoteIdle();
  call.Done(found ? message->hwnd : nullptr, false,
            [&] { return found ? std::to_string(message->message) : std::string(); });
  return found;
}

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

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SeamCall call("DefWindowProcA", [&] { return std::to_string(message); });
  if (call.Fails()) return 0;
  LRESULT result = 0;
  WindowRecord* record = FindWindowRecord(window);
  switch (message) {
    case WM_NCCREATE:
      result = TRUE;
      break;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the window; bit 29 of lParam says Alt was held.
      if (wParam == VK_F4 && (lParam & (1L << 29)) != 0) SendToProcedure(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are Windows' own. A window
      // never shown has nothing on the screen to minimise or restore yet.
      if (record != nullptr) {
        switch (wParam & 0xFFF0) {
          case SC_CLOSE:
            SendToProcedure(window, WM_CLOSE, 0, 0);
            break;
          case SC_MINIMIZE:
            if (record->native.sdl != nullptr) SDL_MinimizeWindow(record->native.sdl);
            break;
          case SC_MAXIMIZE:
            if (record->native.sdl != nullptr) SDL_MaximizeWindow(record->native.sdl);
            break;
          case SC_RESTORE:
            if (record->native.sdl != nullptr) SDL_RestoreWindow(record->native.sdl);
            break;
          default:
            break;
        }
      }
      break;
    case WM_CLOSE:
      DestroyWindow(window);
      break;
    default:
      break;
  }
  call.Done(window, false);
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
