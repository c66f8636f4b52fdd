// The thread's message queue and the way to a window's procedure
// (queue.cpp): what every part of the layer sends and posts through.
// Private to platform/.
#pragma once

#include "winapi.h"

namespace varngl_platform {

// A message as the queue holds it, stamped with the time and the cursor.
MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure at once (a sent message); 0 for a non-window.
LRESULT SendToProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posted ahead of everything else, so that it is taken next.
void PostAhead(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Windows keeps only the latest of a run of mouse moves: one that follows
// another for the same window at the end of the queue takes its place.
void PostMouseMove(HWND window, WPARAM flags, LPARAM point);
// Sets the quit flag, which the queue hands out as WM_QUIT.
void PostQuit(int exitCode);
// Sent when a platform call makes the change, posted when the back end's
// system reports it.
enum class Delivery { Send, Post };
void Deliver(Delivery how, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Drops posted messages for a window that is going away, as Windows does.
void DropMessagesFor(HWND window);
// Finds the first message the filter takes, removing it when asked (and
// noting its key state), in Windows' order: the posted messages, then the
// quit flag (whatever the filter), then a WM_PAINT (never removed: it comes
// until the window is painted), then a timer's WM_TIMER.
bool TakeMessage(MSG* out, HWND window, UINT filterMin, UINT filterMax, bool remove);

}  // namespace varngl_platform
