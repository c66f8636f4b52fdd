// The blue-red swap runs at memory speed: on x86 with SSSE3 byte shuffles
// handle sixteen pixels (three 16-byte blocks) at a time; elsewhere, or with
// VARNGL_SIMD=portable in the environment, eight pixels at a time in three
// 64-bit words.
#include "rgb_rows.h"

#include <cstddef>
#include <cstring>

#include "simd_level.h"

// 32-bit x86 only where the target's baseline has SSE2 (i686 has not): the
// lambda inside the SSSE3 function and the store fence are compiled for the
// baseline, not for the function's own target.
#if defined(__GNUC__) && (defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__)))
#include <emmintrin.h>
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
// Byte j of sixteen pixels' 48 takes byte j + 2, j or j - 2 as j % 3 is 0, 1
// or 2, so each 16-byte block of the output draws on its own block of the
// input and a byte or two of its neighbours: from[out][in] picks them.
struct SwapMasks {
  int8_t from[3][3][16];
};

constexpr SwapMasks MakeSwapMasks() {
  SwapMasks masks{};
  for (int out = 0; out < 3; ++out) {
    for (int in = 0; in < 3; ++in) {
      for (int b = 0; b < 16; ++b) {
        int j = 16 * out + b;
        int source = j + (j % 3 == 0 ? 2 : j % 3 == 1 ? 0 : -2);
        masks.from[out][in][b] = static_cast<int8_t>(source / 16 == in ? source % 16 : -1);  // -1: a zero byte
      }
    }
  }
  return masks;
}

constexpr SwapMasks kSwapMasks = MakeSwapMasks();

// Outputs of 4 MiB and more are stored past the caches (where the row allows
// aligned stores): they would not stay there, and stores that bypass them
// need not read the target's old bytes first.
constexpr size_t kStreamedBytes = size_t{4} << 20;

template <bool kStream>
__attribute__((target("ssse3"))) size_t SwapPixelsSsse3(const uint8_t* from, uint8_t* to, size_t count) {
  const auto mask = [](int out, int in) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSwapMasks.from[out][in]));
  };
  const __m128i m00 = mask(0, 0), m01 = mask(0, 1);
  const __m128i m10 = mask(1, 0), m11 = mask(1, 1), m12 = mask(1, 2);
  const __m128i m21 = mask(2, 1), m22 = mask(2, 2);
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i* in = reinterpret_cast<const __m128i*>(from + 3 * i);
    __m128i a = _mm_loadu_si128(in), b = _mm_loadu_si128(in + 1), c = _mm_loadu_si128(in + 2);
    __m128i out0 = _mm_or_si128(_mm_shuffle_epi8(a, m00), _mm_shuffle_epi8(b, m01));
    __m128i out1 = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, m10), _mm_shuffle_epi8(b, m11)),
                                _mm_shuffle_epi8(c, m12));
    __m128i out2 = _mm_or_si128(_mm_shuffle_epi8(b, m21), _mm_shuffle_epi8(c, m22));
    __m128i* target = reinterpret_cast<__m128i*>(to + 3 * i);
    if constexpr (kStream) {
      _mm_stream_si128(target, out0);
      _mm_stream_si128(target + 1, out1);
      _mm_stream_si128(target + 2, out2);
    } else {
      _mm_storeu_si128(target, out0);
      _mm_storeu_si128(target + 1, out1);
      _mm_storeu_si128(target + 2, out2);
    }
  }
  return i;
}
#endif

void SwapRow(const uint8_t* from, uint8_t* to, size_t count, bool stream) {
  size_t done = 0;
#ifdef VARNGL_SSSE3_SWAP
  if (SimdLevel() >= Simd::Ssse3) {
    bool aligned = (reinterpret_cast<uintptr_t>(to) & 15) == 0;
    done = stream && aligned ? SwapPixelsSsse3<true>(from, to, count) : SwapPixelsSsse3<false>(from, to, count);
  }
#else
  (void)stream;
#endif
  done += SwapPixelsWords(from + 3 * done, to + 3 * done, count - done);
  SwapPixels(from + 3 * done, to + 3 * done, count - done);
}

}  // namespace

void CopySectionToRgb(const uint8_t* section, int width, int rows, uint8_t* rgb) {
  size_t rowBytes = 3 * static_cast<size_t>(width);
  // (width AND 3) is exactly the filler that rounds 3 * width up to 4 bytes.
  size_t stride = rowBytes + (static_cast<size_t>(width) & 3);
  bool stream = false;
#ifdef VARNGL_SSSE3_SWAP
  stream = rowBytes * static_cast<size_t>(rows) >= kStreamedBytes;
#endif
  for (int y = 0; y < rows; ++y) {
    SwapRow(section + y * stride, rgb + y * rowBytes, static_cast<size_t>(width), stream);
  }
#ifdef VARNGL_SSSE3_SWAP
  if (stream) _mm_sfence();  // the streamed stores are seen before the output is handed over
#endif
}
