// Hooks for command-line tools built on the platform layer (not for the
// program itself, and not part of the Windows API).
#pragma once

#include "winapi.h"

namespace varngl_platform {

// When set, MessageBoxA hands its text to `sink` and returns what it returns,
// instead of showing a box; a console tool uses it to print messages on
// standard error. nullptr restores real boxes.
typedef int (*MessageBoxSink)(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
void SetMessageBoxSink(MessageBoxSink sink);

}  // namespace varngl_platform
