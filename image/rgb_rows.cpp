// Written as a plain per-pixel loop over whole rows so that the compiler
// turns the blue-red swap into vector shuffles.
#include "rgb_rows.h"

#include <cstddef>

namespace {

void SwapRow(const uint8_t* __restrict from, uint8_t* __restrict to, size_t width) {
  for (size_t i = 0; i < width; ++i) {
    to[3 * i] = from[3 * i + 2];
    to[3 * i + 1] = from[3 * i + 1];
    to[3 * i + 2] = from[3 * i];
  }
}

}  // namespace

void CopySectionToRgb(const uint8_t* section, int width, int rows, uint8_t* rgb) {
  size_t rowBytes = 3 * static_cast<size_t>(width);
  // (width AND 3) is exactly the filler that rounds 3 * width up to 4 bytes.
  size_t stride = rowBytes + (static_cast<size_t>(width) & 3);
  for (int y = 0; y < rows; ++y) SwapRow(section + y * stride, rgb + y * rowBytes, static_cast<size_t>(width));
}
