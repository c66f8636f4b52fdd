// The thread's message queue and the way to a window's procedure: what every
// other part of the window layer uses to send and post messages. It calls
// nothing above it.
#include <algorithm>

#include "platform_state.h"

namespace varngl_platform {

namespace {

POINT CursorPosition() {
  POINT pt{0, 0};
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    pt = POINT{x, y};
  }
  return pt;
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
  Platform().queue.push_back(MakeMessage(window, message, wParam, lParam));
}

void Deliver(Delivery how, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (how == Delivery::Send) {
    SendToProcedure(window, message, wParam, lParam);
  } else {
    PostToQueue(window, message, wParam, lParam);
  }
}

void DropMessagesFor(HWND window) {
  auto& queue = Platform().queue;
  queue.erase(std::remove_if(queue.begin(), queue.end(), [&](const MSG& m) { return m.hwnd == window; }),
              queue.end());
}

}  // namespace varngl_platform
