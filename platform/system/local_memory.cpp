// LocalAlloc and LocalFree over the C library's heap.
//
// Implemented features:
//  [X] LMEM_FIXED blocks, with or without LMEM_ZEROINIT.
// Missing features:
//  [ ] LMEM_MOVEABLE blocks (and so LocalLock, LocalReAlloc, LocalSize).
#include <cstdlib>
#include <string>

#include "seam_hooks.h"
#include "system_state.h"
#include "winapi.h"

using namespace varngl_platform;

HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) {
  SeamCall call("LocalAlloc",
                [&] { return std::to_string(bytes) + ((flags & LMEM_ZEROINIT) != 0 ? " zeroed" : ""); });
  if (call.FailsWith(ERROR_NOT_ENOUGH_MEMORY)) return nullptr;
  void* block = nullptr;
  if ((flags & ~static_cast<UINT>(LMEM_ZEROINIT)) == LMEM_FIXED) {
    // A zero-byte fixed block is still a distinct, freeable block on Windows.
    size_t size = bytes != 0 ? bytes : 1;
    block = (flags & LMEM_ZEROINIT) != 0 ? calloc(1, size) : malloc(size);
  }
  if (block == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  call.Done(block, block == nullptr);
  return block;
}

HLOCAL WINAPI LocalFree(HLOCAL memory) {
  uintptr_t address = reinterpret_cast<uintptr_t>(memory);
  SeamCall call("LocalFree", [&] { return HexDetail(address); });
  // Windows reports failure by handing the block back.
  if (call.Fails()) return memory;
  free(memory);
  call.Done(address, false);
  return nullptr;
}
