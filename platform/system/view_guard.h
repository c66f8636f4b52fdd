// Views that map a file, kept safe from the file shrinking under them.
// Private to platform/.
#pragma once

#include <cstddef>

namespace varngl_platform {

// Watches `length` bytes at `view`, a mapping of a file. Reading a page the
// file no longer holds would raise SIGBUS; while the view is watched, zero
// pages take the place of the lost ones and the view is marked damaged.
// False when no more views can be watched.
bool GuardView(const void* view, size_t length);
// Stops watching the view that starts at `view`.
void UnguardView(const void* view);
// True when the watched view holding `address` has lost pages to a shrinking
// file; false for addresses outside watched views.
bool ViewDamaged(const void* address);

}  // namespace varngl_platform
