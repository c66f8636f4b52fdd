// What the GDI asks of the views files.cpp makes, when it reads pixels from
// one. Private to platform/.
#pragma once

#include <cstddef>

namespace varngl_platform {

// Brings in the pages of the `bytes` bytes from `from` in one go when they
// lie in a view that maps its file (a view is mapped without reading
// anything, so that a large file costs only what is read of it); does
// nothing for copies and other memory.
void PrefetchView(const void* from, size_t bytes);

// How a view that maps its file stands against the file since the view was
// made (or last taken again). Copies, which nothing can change, and memory
// outside views are Intact.
enum class ViewCheck {
  Intact,
  Touched,  // only the file's change time moved: renamed over, a link made or removed, chmod, an access time set
  Changed,  // written, cut or grown, or pages lost (see view_guard.h): what was read may mix two versions
};
ViewCheck CheckView(const void* address);

// Takes the view holding `address` again: from now on it is checked against
// the file as it is now, once no change can be under way unseen. False when
// the file is changing still (see file_stamps.h). Nothing to do for copies
// and memory outside views.
bool RetakeView(const void* address);

}  // namespace varngl_platform
