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

// False when `address` lies in a view that maps its file and that file has
// been changed by another program since the view was made (it was written,
// cut or grown; or pages were lost, see view_guard.h): what was read from
// the view may mix two versions of the file. True for copies, which nothing
// can change, and for memory outside views.
bool ViewIntact(const void* address);

}  // namespace varngl_platform
