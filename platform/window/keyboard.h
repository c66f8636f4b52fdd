// SDL scancodes to Windows virtual keys and set-1 scancodes, and the
// characters TranslateMessage makes from keys. Private to platform/.
#pragma once

#include <SDL_scancode.h>

#include "winapi.h"

namespace varngl_platform {

struct KeyCode {
  BYTE virtualKey;  // VK_*
  WORD scanCode;    // PC set-1 make code; 0xE0xx marks an extended key
};

// False for keys the table does not map: those are dropped. The keypad's
// digits depend on `numLock`.
bool KeyCodeFor(SDL_Scancode scancode, bool numLock, KeyCode* code);

// The character a key-down makes, or -1 for none.
int CharacterForKey(UINT virtualKey, bool shift, bool capsLock, bool control);

}  // namespace varngl_platform
