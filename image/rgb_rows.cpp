// The blue-red swap runs at memory speed: on x86 with SSSE3 one byte shuffle
// handles five pixels at a time; elsewhere a plain loop the compiler may
// vectorise.
#include "rgb_rows.h"

#include <cstddef>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <tmmintrin.h>
#define VARNGL_SSSE3_SWAP 1
#endif

namespace {

void SwapPixels(const uint8_t* from, uint8_t* to, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    to[3 * i] = from[3 * i + 2];
    to[3 * i + 1] = from[3 * i + 1];
    to[3 * i + 2] = from[3 * i];
  }
}

#ifdef VARNGL_SSSE3_SWAP
// 16 bytes in and out per step, of which the first 15 (five pixels) are
// final; the 16th is written again by the next step, so a row needs six
// pixels beyond the last step's start.
__attribute__((target("ssse3"))) size_t SwapPixelsSsse3(const uint8_t* from, uint8_t* to, size_t count) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  size_t i = 0;
  for (; i + 6 <= count; i += 5) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 3 * i), _mm_shuffle_epi8(v, order));
  }
  return i;
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

void SwapRow(const uint8_t* from, uint8_t* to, size_t count) {
  size_t done = 0;
#ifdef VARNGL_SSSE3_SWAP
  if (HasSsse3()) done = SwapPixelsSsse3(from, to, count);
#endif
  SwapPixels(from + 3 * done, to + 3 * done, count - done);
}

}  // namespace

void CopySectionToRgb(const uint8_t* section, int width, int rows, uint8_t* rgb) {
  size_t rowBytes = 3 * static_cast<size_t>(width);
  // (width AND 3) is exactly the filler that rounds 3 * width up to 4 bytes.
  size_t stride = rowBytes + (static_cast<size_t>(width) & 3);
  for (int y = 0; y < rows; ++y) SwapRow(section + y * stride, rgb + y * rowBytes, static_cast<size_t>(width));
}
