// The conversion behind SetDIBits: any device-independent bitmap the layer
// understands, rendered into 24-bit blue-green-red rows. Private to platform/.
#pragma once

#include <cstddef>
#include <cstdint>

#include "winapi.h"

namespace varngl_platform {

// Where the converted rows go: 3-byte blue-green-red pixels, each row
// |rowStep| bytes, the bytes after its `width` pixels filler.
struct DibTarget {
  uint8_t* bottomRow;  // first byte of the picture's bottom row
  ptrdiff_t rowStep;   // bytes from a row to the one above it (negative for top-down memory)
  int width;           // pixels per row, > 0
  int height;          // rows, > 0
  bool blank;          // the memory holds no picture yet: every byte not converted is zeroed
};

// Converts the source rows startScan .. startScan + scanLines - 1 (counted
// from the bottom) described by `info` with pixels at `bits` into `target`.
// Uncompressed sources hold exactly those rows, each rounded up to 4 bytes;
// RLE sources hold at most info->bmiHeader.biSizeImage bytes, and every
// pixel of their rows that the stream does not set is made black. Colour
// entries are read only as far as biClrUsed (or 2^bitCount when it is 0)
// says. Returns the number of rows converted, or 0 when the source is not
// one of the encodings handled; then nothing was written, blank or not.
int ConvertDib(const BITMAPINFO* info, const void* bits, UINT startScan, UINT scanLines, const DibTarget& target);

}  // namespace varngl_platform
