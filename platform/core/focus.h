// Activation and the keyboard focus (focus.cpp), the only writers of
// PlatformState.active and .focus. Private to platform/.
#pragma once

#include "queue.h"
#include "winapi.h"

namespace varngl_platform {

// Makes the window the active one; the one that was active hears it first.
void Activate(HWND window, Delivery how);
// The window stops being the active one; it hears so (also when it was not
// active, with evenIfInactive: a minimised window always does).
void Deactivate(HWND window, Delivery how, bool evenIfInactive = false);
// Gives the window (or none) the keyboard focus.
void Focus(HWND window, Delivery how);
// The window loses the keyboard focus if it has it.
void Unfocus(HWND window, Delivery how);
// A window going away is neither active nor focused; nobody is told.
void ForgetWindow(HWND window);

}  // namespace varngl_platform
