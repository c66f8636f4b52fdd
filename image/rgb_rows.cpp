// The blue-red swap runs at memory speed: on x86 with SSSE3 one byte shuffle
// handles five pixels at a time; elsewhere, or with VARNGL_SIMD=portable in
// the environment, eight pixels at a time in three 64-bit words.
#include "rgb_rows.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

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

uint64_t Load64(const uint8_t* at) {
  uint64_t v;
  memcpy(&v, at, 8);
  return v;
}

void Store64(uint8_t* at, uint64_t v) { memcpy(at, &v, 8); }

// Eight pixels are three little-endian words; in each pixel the bytes at
// positions 0 and 2 trade places and the middle one stays.
size_t SwapPixelsWords(const uint8_t* from, uint8_t* to, size_t count) {
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    // a: b0 g0 r0 b1 g1 r1 b2 g2   b: r2 b3 g3 r3 b4 g4 r4 b5   c: g5 r5 b6 g6 r6 b7 g7 r7
    uint64_t a = Load64(from + 3 * i), b = Load64(from + 3 * i + 8), c = Load64(from + 3 * i + 16);
    uint64_t x = (a & 0xFF0000FF0000FF00u) | ((a >> 16) & 0x0000FF0000FFu) | ((a << 16) & 0x0000FF0000FF0000u) |
                 (b << 48 & 0x00FF000000000000u);
    uint64_t y = (a >> 48 & 0xFFu) | (b & 0x0000FF0000FF0000u) | ((b >> 16) & 0x000000FF0000FF00u) |
                 ((b << 16) & 0x00FF0000FF000000u) | ((c & 0xFF00u) << 48);
    uint64_t z = (c & 0x00FF0000FF0000FFu) | (b >> 48 & 0xFF00u) | ((c >> 16) & 0x0000FF0000FF0000u) |
                 ((c << 16) & 0xFF0000FF00000000u);
    Store64(to + 3 * i, x);
    Store64(to + 3 * i + 8, y);
    Store64(to + 3 * i + 16, z);
  }
  return i;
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

// Read once, like the conversion's switch of the same name.
bool UseSsse3() {
  static const bool use = [] {
    const char* simd = getenv("VARNGL_SIMD");
    return __builtin_cpu_supports("ssse3") && (simd == nullptr || strcmp(simd, "portable") != 0);
  }();
  return use;
}
#endif

void SwapRow(const uint8_t* from, uint8_t* to, size_t count) {
  size_t done = 0;
#ifdef VARNGL_SSSE3_SWAP
  if (UseSsse3()) done = SwapPixelsSsse3(from, to, count);
#endif
  done += SwapPixelsWords(from + 3 * done, to + 3 * done, count - done);
  SwapPixels(from + 3 * done, to + 3 * done, count - done);
}

}  // namespace

void CopySectionToRgb(const uint8_t* section, int width, int rows, uint8_t* rgb) {
  size_t rowBytes = 3 * static_cast<size_t>(width);
  // (width AND 3) is exactly the filler that rounds 3 * width up to 4 bytes.
  size_t stride = rowBytes + (static_cast<size_t>(width) & 3);
  for (int y = 0; y < rows; ++y) SwapRow(section + y * stride, rgb + y * rowBytes, static_cast<size_t>(width));
}
