// Memory for file views and DIB sections: the few large blocks one bitmap
// read needs, kept for the next read. Private to platform/.
#pragma once

#include <cstddef>

namespace varngl_platform {

// A block of at least `bytes` bytes, 64-byte aligned (so that copies into it
// from page-aligned memory stay fast), zero-filled when `zeroed`, else
// holding whatever it held before (a kept block, in the test builds, a
// pattern of 0xA5 bytes, so that a byte nobody writes shows in a test);
// null when there is no memory.
void* TakeBlock(size_t bytes, bool zeroed);
// Hands back a block from TakeBlock, with the size it was asked for.
void GiveBackBlock(void* block, size_t bytes);

}  // namespace varngl_platform
