// The thread's message queue and the way to a window's procedure: every
// operation on the queue is here, and every other part of the layer sends
// and posts through it. It calls nothing above core/ but the back end's
// CursorPosition (back_end.h).
#include "queue.h"

#include <algorithm>
#include <deque>

#include "back_end.h"
#include "key_state.h"
#include "paint.h"
#include "records.h"
#include "timers.h"

namespace varngl_platform {

namespace {

struct QueueState {
  std::deque<MSG> posted;
  // WM_QUIT is a flag, not a message in the queue, as on Windows.
  bool quitPosted = false;
  int quitCode = 0;
};

QueueState& Queue() {
  static QueueState state;
  return state;
}

bool Matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax) {
  // (HWND)-1 asks for thread messages only, as on Windows.
  if (window == reinterpret_cast<HWND>(-1)) {
    if (message.hwnd != nullptr) return false;
  } else if (window != nullptr && message.hwnd != window) {
    return false;
  }
  return (filterMin == 0 && filterMax == 0) || (message.message >= filterMin && message.message <= filterMax);
}

// Windows asks the window under the pointer for its cursor as it takes a
// mouse move or a click (WM_SETCURSOR), except while a window has the
// capture.
void AskForCursor(const MSG& message) {
  bool mouse = message.message == WM_MOUSEMOVE || message.message == WM_LBUTTONDOWN ||
               message.message == WM_RBUTTONDOWN || message.message == WM_MBUTTONDOWN;
  if (!mouse || message.hwnd == nullptr || Platform().capture != nullptr) return;
  SendToProcedure(message.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(message.hwnd),
                  MAKELPARAM(HTCLIENT, message.message));
}

}  // namespace

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{window, message, wParam, lParam, TicksSinceBoot(), CursorPosition()};
}

LRESULT SendToProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return 0;
  // Copied first: the procedure may destroy the window and its record.
  WNDPROC procedure = record->procedure;
  return procedure(window, message, wParam, lParam);
}

void PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Queue().posted.push_back(MakeMessage(window, message, wParam, lParam));
}

void PostAhead(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Queue().posted.push_front(MakeMessage(window, message, wParam, lParam));
}

void PostMouseMove(HWND window, WPARAM flags, LPARAM point) {
  std::deque<MSG>& posted = Queue().posted;
  if (!posted.empty() && posted.back().message == WM_MOUSEMOVE && posted.back().hwnd == window) {
    posted.back().wParam = flags;
    posted.back().lParam = point;
    return;
  }
  PostToQueue(window, WM_MOUSEMOVE, flags, point);
}

void PostQuit(int exitCode) {
  Queue().quitPosted = true;
  Queue().quitCode = exitCode;
}

void Deliver(Delivery how, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (how == Delivery::Send) {
    SendToProcedure(window, message, wParam, lParam);
  } else {
    PostToQueue(window, message, wParam, lParam);
  }
}

bool TakeMessage(MSG* out, HWND window, UINT filterMin, UINT filterMax, bool remove) {
  QueueState& q = Queue();
  auto found = std::find_if(q.posted.begin(), q.posted.end(),
                            [&](const MSG& m) { return Matches(m, window, filterMin, filterMax); });
  if (found != q.posted.end()) {
    *out = *found;
    if (remove) {
      q.posted.erase(found);
      NoteKeyState(*out);
      AskForCursor(*out);
    }
    return true;
  }
  // WM_QUIT whatever the filter, as Windows hands it out.
  if (q.quitPosted) {
    *out = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
    if (remove) q.quitPosted = false;
    return true;
  }
  return TakePaint(out, window, filterMin, filterMax) || TakeTimer(out, window, filterMin, filterMax, remove);
}


void DropMessagesFor(HWND window) {
  std::deque<MSG>& posted = Queue().posted;
  posted.erase(std::remove_if(posted.begin(), posted.end(), [&](const MSG& m) { return m.hwnd == window; }),
               posted.end());
}

}  // namespace varngl_platform
