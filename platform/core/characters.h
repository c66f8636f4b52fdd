// The characters TranslateMessage makes from key messages (characters.cpp).
// Private to platform/.
#pragma once

#include "winapi.h"

namespace varngl_platform {

// The character a key-down makes, or -1 for none.
int CharacterForKey(UINT virtualKey, bool shift, bool capsLock, bool control);

}  // namespace varngl_platform
