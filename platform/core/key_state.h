// The keys and mouse buttons held (key_state.cpp): as of the last message
// taken from the queue (Windows' GetKeyState view, which TranslateMessage
// reads), and as the back end last heard from its window system
// (GetAsyncKeyState's). Private to platform/.
#pragma once

#include "winapi.h"

namespace varngl_platform {

// Notes a key or mouse message as it leaves the queue; other messages change
// nothing.
void NoteKeyState(const MSG& message);
// False for keys outside 0..255.
bool KeyHeld(WPARAM virtualKey);
bool CapsLockOn();

// The back end tells of a key (its generic virtual key and set-1 scan
// code, 0xE0xx for an extended key) or a mouse button (VK_LBUTTON ...)
// going down or up, as its window system reports it.
void NoteKeyEvent(UINT virtualKey, WORD scanCode, bool down);
void NoteButtonEvent(UINT virtualKey, bool down);

}  // namespace varngl_platform
