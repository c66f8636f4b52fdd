// The message calls that every back end shares, over core's queue: waiting
// for and getting a message (over the back end's pump and wait,
// back_end.h), translating, dispatching (to a timer's procedure too),
// sending and posting for a caller; PeekMessageA is each back end's.
//
// Differences from Windows:
// - TranslateMessage makes characters from the key and the modifiers held
//   as of the last key message retrieved (US layout, no dead keys or input
//   methods).
// - One thread: nothing posts to the queue while GetMessageA waits but the
//   window system, the timers and the stop signals.
#include "back_end.h"
#include "characters.h"
#include "key_state.h"
#include "queue.h"
#include "records.h"
#include "seam_hooks.h"
#include "timers.h"

using namespace varngl_platform;

namespace {

// The trace names a message by its number.
std::string MessageDetail(const MSG* message) {
  return message != nullptr ? std::to_string(message->message) : std::string();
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

BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
  SeamCall call("GetMessageA");
  if (call.Fails()) return -1;
  BOOL result = -1;
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
  } else if (window != nullptr && window != reinterpret_cast<HWND>(-1) && ValidWindow(window) == nullptr) {
    // ValidWindow set the error.
  } else {
    for (;;) {
      PumpEvents();
      SeamRunPeekHook();
      if (TakeMessage(message, window, filterMin, filterMax, true)) break;
      SeamNoteIdle();
      WaitForEvents(UntilNextTimer(window, filterMin, filterMax));
    }
    result = message->message != WM_QUIT;
  }
  call.Done(result > 0 ? message->hwnd : nullptr, result < 0,
            [&] { return result >= 0 ? std::to_string(message->message) : std::string(); });
  return result;
}

// Returns once a message waits, at once when one does already.
BOOL WINAPI WaitMessage(void) {
  SeamCall call("WaitMessage");
  if (call.Fails()) return FALSE;
  MSG message;
  for (;;) {
    PumpEvents();
    if (TakeMessage(&message, nullptr, 0, 0, false)) break;
    WaitForEvents(UntilNextTimer(nullptr, 0, 0));
  }
  call.Done(nullptr, false);
  return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* message) {
  SeamCall call("DispatchMessageA", [&] { return MessageDetail(message); });
  if (call.Fails()) return 0;
  LRESULT result = 0;
  bool ok = message != nullptr && (message->hwnd == nullptr || ValidWindow(message->hwnd) != nullptr);
  TIMERPROC timerProcedure = ok ? TimerProcedureFor(*message) : nullptr;
  if (timerProcedure != nullptr) {
    // A timer set with a procedure calls it instead of the window's.
    timerProcedure(message->hwnd, WM_TIMER, message->wParam, TicksSinceBoot());
  } else if (ok && message->hwnd != nullptr) {
    // A thread message (no window) has no procedure to go to.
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

LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SeamCall call("CallWindowProcA", [&] { return std::to_string(message); });
  if (call.Fails()) return 0;
  LRESULT result = 0;
  if (procedure != nullptr) {
    result = procedure(window, message, wParam, lParam);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
  }
  call.Done(window, procedure == nullptr);
  return result;
}

void WINAPI PostQuitMessage(int exitCode) {
  SeamCall call("PostQuitMessage", [&] { return std::to_string(exitCode); });
  if (call.Fails()) return;
  PostQuit(exitCode);
  call.Done(nullptr, false);
}
