// The keys held as of the last key message taken from the queue (Windows'
// GetKeyState view, which TranslateMessage reads), and Caps Lock's toggle.
// Private to platform/.
#pragma once

#include "winapi.h"

namespace varngl_platform {

// Notes a key message as it leaves the queue; other messages change nothing.
void NoteKeyState(const MSG& message);
// False for keys outside 0..255.
bool KeyHeld(WPARAM virtualKey);
bool CapsLockOn();

}  // namespace varngl_platform
