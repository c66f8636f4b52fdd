// SDL scancodes (the USB HID usages, which the browser's key codes name as
// well) to Windows virtual keys and set-1 scancodes. Private to platform/.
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

}  // namespace varngl_platform
