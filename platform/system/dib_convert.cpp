// The DIB conversion of SetDIBits, written for speed: whole rows at a time,
// palettes and channel masks turned into lookup tables, 24-bit rows copied
// as they are.
//
// Implemented features:
//  [X] BI_RGB with 1, 4 and 8 bits (palette), 16 bits (5-5-5), 24 and 32 bits.
//  [X] BI_BITFIELDS with 16 and 32 bits: any contiguous, non-empty masks.
//  [X] BI_RLE8 and BI_RLE4 with every escape; runs past the row or the
//      picture are clipped, and pixels the stream never sets are black
//      (written as the stream passes them, so each pixel is written once).
//  [X] A blank target (a new section) gets zeros wherever no pixel lands.
//  [X] Top-down sources (negative height), uncompressed only.
//  [X] Channels narrower than 8 bits are widened by bit replication (31 -> 255).
//  [X] Vector paths where the processor has them (SSSE3 for 32-bit rows,
//      AVX-512 VBMI for 8-bit palettes), each with a portable twin that gives
//      the same bytes; VARNGL_SIMD caps them (simd/simd_level.h).
// Missing features:
//  [ ] Core (12-byte) headers and 3-byte colour entries: callers widen them.
//  [ ] A start scan other than 0 for RLE and top-down sources.
//  [ ] BI_JPEG, BI_PNG, 2-bit and other bit counts: refused with 0.
#include "dib_convert.h"

#include <cstring>

#include "simd_level.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VARNGL_X86 1
#endif

// Pixels are packed into and stored from integers in memory order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the packed stores assume little-endian");

namespace varngl_platform {

namespace {

// Default channel masks of the uncompressed 16- and 32-bit formats.
constexpr uint32_t kMasks555[3] = {0x7C00, 0x03E0, 0x001F};
constexpr uint32_t kMasks888[3] = {0xFF0000, 0x00FF00, 0x0000FF};

// On the stack of every conversion, so the tables of different formats
// share their bytes: a fresh process pays a page fault for each new page of
// stack.
struct Conversion {
  uint32_t palette[256];  // blue | green << 8 | red << 16, black past the entries held
  union {
    uint8_t pixels1[256][24];  // 1 bit: the eight pixels of each byte value
    uint8_t pixels4[256][8];   // 4 bits: the two pixels of each byte value, 2 spare bytes
    uint8_t planes[3][256];    // 8 bits, AVX-512: the palette's blue, green and red bytes apart
    // 16 and 32 bits: the colour (as in `palette`) that each byte of a pixel
    // gives; a pixel's colour is the OR over its bytes (see MakeMasks).
    uint32_t byteColors[4][256];
  };
};

uint32_t Read32(const void* at) {
  uint32_t value;
  memcpy(&value, at, 4);
  return value;
}

void Put3(uint8_t* to, uint32_t bgr) {
  to[0] = static_cast<uint8_t>(bgr);
  to[1] = static_cast<uint8_t>(bgr >> 8);
  to[2] = static_cast<uint8_t>(bgr >> 16);
}

// Packed pixels (blue | green << 8 | red << 16) into 3-byte ones, eight at a
// time in three 8-byte stores.
template <typename PixelAt>
void PackedRow(uint8_t* to, int count, PixelAt pixelAt) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t p[8];
    for (int k = 0; k < 8; ++k) p[k] = pixelAt(i + k);
    // Separate 8-byte stores: one 24-byte copy would go through the stack
    // and stall on store forwarding.
    uint64_t w0 = p[0] | p[1] << 24 | p[2] << 48;
    uint64_t w1 = p[2] >> 16 | p[3] << 8 | p[4] << 32 | p[5] << 56;
    uint64_t w2 = p[5] >> 8 | p[6] << 16 | p[7] << 40;
    memcpy(to + 3 * i, &w0, 8);
    memcpy(to + 3 * i + 8, &w1, 8);
    memcpy(to + 3 * i + 16, &w2, 8);
  }
  for (; i < count; ++i) Put3(to + 3 * i, pixelAt(i));
}

// ---------------------------------------------------------- uncompressed rows
typedef void (*RowConverter)(const uint8_t* from, uint8_t* to, int count, const Conversion& c);

// A whole source byte at a time from a table of its pixels, each entry
// stored whole (up to kSpare bytes beyond its pixels, overwritten by the next
// entry); the last byte of a row only as far as the row goes.
template <int kPerByte, size_t kBytes, size_t kSpare>
void TableRow(const uint8_t* from, uint8_t* to, int count, const uint8_t (*table)[kBytes + kSpare]) {
  int whole = count / kPerByte;
  int k = 0;
  for (; k + 1 < whole; ++k) memcpy(to + kBytes * k, table[from[k]], kBytes + kSpare);
  for (; k < whole; ++k) memcpy(to + kBytes * k, table[from[k]], kBytes);
  int rest = count % kPerByte;
  if (rest > 0) memcpy(to + kBytes * whole, table[from[whole]], 3 * static_cast<size_t>(rest));
}

void Row1(const uint8_t* from, uint8_t* to, int count, const Conversion& c) {
  TableRow<8, 24, 0>(from, to, count, c.pixels1);
}

void Row4(const uint8_t* from, uint8_t* to, int count, const Conversion& c) {
  TableRow<2, 6, 2>(from, to, count, c.pixels4);
}

#ifdef VARNGL_X86
// 64 pixels per step with AVX-512 VBMI: each channel is looked up in its
// 256-byte plane with two 128-byte byte permutes (index bit 7 picks the half),
// then the three channels are interleaved into 192 bytes of pixels.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int Palette8Avx512(const uint8_t* from, uint8_t* to, int count,
                                                                           const Conversion& c) {
  struct Interleave {
    uint8_t blueGreen[3][64];  // per output vector: blue from the first table, green (64 + n) from the second
    uint8_t red[3][64];
    uint64_t redLanes[3];      // the bytes that take red
  };
  static const Interleave order = [] {
    Interleave o{};
    for (int k = 0; k < 3; ++k) {
      for (int j = 0; j < 64; ++j) {
        int at = 64 * k + j;
        int pixel = at / 3;
        o.blueGreen[k][j] = static_cast<uint8_t>(at % 3 == 1 ? 64 + pixel : pixel);
        o.red[k][j] = static_cast<uint8_t>(pixel);
        if (at % 3 == 2) o.redLanes[k] |= uint64_t{1} << j;
      }
    }
    return o;
  }();
  __m512i table[3][4];
  for (int ch = 0; ch < 3; ++ch) {
    for (int q = 0; q < 4; ++q) table[ch][q] = _mm512_loadu_si512(c.planes[ch] + 64 * q);
  }
  __m512i blueGreen[3], red[3];
  for (int k = 0; k < 3; ++k) {
    blueGreen[k] = _mm512_loadu_si512(order.blueGreen[k]);
    red[k] = _mm512_loadu_si512(order.red[k]);
  }
  int i = 0;
  for (; i + 64 <= count; i += 64) {
    __m512i index = _mm512_loadu_si512(from + i);
    __mmask64 upper = _mm512_movepi8_mask(index);
    __m512i channel[3];
    for (int ch = 0; ch < 3; ++ch) {
      __m512i low = _mm512_permutex2var_epi8(table[ch][0], index, table[ch][1]);
      __m512i high = _mm512_permutex2var_epi8(table[ch][2], index, table[ch][3]);
      channel[ch] = _mm512_mask_blend_epi8(upper, low, high);
    }
    for (int k = 0; k < 3; ++k) {
      __m512i out = _mm512_permutex2var_epi8(channel[0], blueGreen[k], channel[1]);
      out = _mm512_mask_permutexvar_epi8(out, order.redLanes[k], red[k], channel[2]);
      _mm512_storeu_si512(to + 3 * i + 64 * k, out);
    }
  }
  return i;
}
#endif

void Row8(const uint8_t* from, uint8_t* to, int count, const Conversion& c) {
  int done = 0;
#ifdef VARNGL_X86
  if (SimdLevel() >= Simd::Avx512) done = Palette8Avx512(from, to, count, c);
#endif
  PackedRow(to + 3 * done, count - done, [&](int i) { return c.palette[from[done + i]]; });
}

void Row16(const uint8_t* from, uint8_t* to, int count, const Conversion& c) {
  PackedRow(to, count, [&](int i) { return c.byteColors[0][from[2 * i]] | c.byteColors[1][from[2 * i + 1]]; });
}

// Long rows 32 bytes at a time: glibc's memcpy copies 2 KiB and more with
// rep movsb, which AMD's Zen 3 runs at a tenth of its speed when the target
// lies up to 32 bytes past the source modulo 4 KiB.
void Row24(const uint8_t* from, uint8_t* to, int count, const Conversion&) {
  size_t bytes = 3 * static_cast<size_t>(count);
  if (bytes < 2048) {
    memcpy(to, from, bytes);
    return;
  }
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) memcpy(to + i, from + i, 32);
  memcpy(to + i, from + i, bytes - i);
}

void Row32(const uint8_t* from, uint8_t* to, int count, const Conversion& c) {
  PackedRow(to, count, [&](int i) {
    const uint8_t* p = from + 4 * i;
    return c.byteColors[0][p[0]] | c.byteColors[1][p[1]] | c.byteColors[2][p[2]] | c.byteColors[3][p[3]];
  });
}

#ifdef VARNGL_X86
// Four pixels per byte shuffle; each 16-byte store has 4 bytes that the next
// step overwrites, so the loop stops six pixels short of the row's end.
__attribute__((target("ssse3"))) int Bgrx32Ssse3(const uint8_t* from, uint8_t* to, int count) {
  const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  int i = 0;
  for (; i + 6 <= count; i += 4) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 3 * i), _mm_shuffle_epi8(v, order));
  }
  return i;
}
#endif

// Blue, green, red, filler: the common 32-bit layout.
void Row32Bgrx(const uint8_t* from, uint8_t* to, int count, const Conversion&) {
  int done = 0;
#ifdef VARNGL_X86
  if (SimdLevel() >= Simd::Ssse3) done = Bgrx32Ssse3(from, to, count);
#endif
  PackedRow(to + 3 * done, count - done, [&](int i) { return Read32(from + 4 * (done + i)) & 0xFFFFFF; });
}

// The target's row `y`, counted from the bottom.
uint8_t* RowAt(const DibTarget& target, int64_t y) { return target.bottomRow + y * target.rowStep; }

// A blank target's bytes in row `y` after its first `cols` pixels (the
// columns the source lacks, and the filler) are zeroed: it must hold no
// byte of what its memory held before.
void BlankTail(const DibTarget& target, int64_t y, int64_t cols) {
  if (!target.blank) return;
  size_t rowBytes = static_cast<size_t>(target.rowStep < 0 ? -target.rowStep : target.rowStep);
  size_t used = 3 * static_cast<size_t>(cols);
  if (rowBytes > used) memset(RowAt(target, y) + used, 0, rowBytes - used);
}

void BlankRows(const DibTarget& target, int64_t from, int64_t to) {
  for (int64_t y = from; y < to; ++y) BlankTail(target, y, 0);
}

// ---------------------------------------------------------------------- RLE
struct RleCursor {
  const DibTarget* target;
  int64_t x;     // column, may run past the row
  int64_t y;     // row from the bottom
  int64_t cols;  // columns that exist in both source and target
  int64_t rows;  // rows likewise
};

// The part of `count` pixels from the cursor on that lies in the picture:
// where it starts, and how many; 0 when none.
int64_t RleSpan(const RleCursor& at, int64_t count, uint8_t** to) {
  if (at.y >= at.rows || at.x >= at.cols) return 0;
  *to = RowAt(*at.target, at.y) + 3 * at.x;
  return count < at.cols - at.x ? count : at.cols - at.x;
}

// An encoded run: `count` pixels alternating between two colours (the same
// one for RLE8), eight at a time as three 8-byte words made once.
void RleRun(RleCursor& at, int64_t count, uint32_t even, uint32_t odd) {
  uint8_t* to = nullptr;
  int64_t n = RleSpan(at, count, &to);
  at.x += count;
  if (n < 8) {  // most runs of a painted picture are a pixel or two
    for (int64_t i = 0; i < n; ++i) Put3(to + 3 * i, (i & 1) != 0 ? odd : even);
    return;
  }
  uint64_t e = even, o = odd;
  uint64_t w0 = e | o << 24 | e << 48;
  uint64_t w1 = e >> 16 | o << 8 | e << 32 | o << 56;
  uint64_t w2 = o >> 8 | e << 16 | o << 40;
  int64_t i = 0;
  for (; i + 8 <= n; i += 8) {
    memcpy(to + 3 * i, &w0, 8);
    memcpy(to + 3 * i + 8, &w1, 8);
    memcpy(to + 3 * i + 16, &w2, 8);
  }
  for (; i < n; ++i) Put3(to + 3 * i, (i & 1) != 0 ? odd : even);
}

// An absolute run: one palette index per pixel.
template <typename IndexAt>
void RleIndices(RleCursor& at, int64_t count, const Conversion& c, IndexAt indexAt) {
  uint8_t* to = nullptr;
  int64_t n = RleSpan(at, count, &to);
  at.x += count;
  PackedRow(to, static_cast<int>(n), [&](int k) { return c.palette[indexAt(k)]; });
}

// Black from the cursor to column `x` of its row, as far as the row goes.
void RleBlackTo(const RleCursor& at, int64_t x) {
  int64_t to = x < at.cols ? x : at.cols;
  if (at.y < at.rows && at.x < to) memset(RowAt(*at.target, at.y) + 3 * at.x, 0, 3 * static_cast<size_t>(to - at.x));
}

// Moves the cursor on to (x, y), never back, making black the pixels it
// passes over. Runs are written in the cursor's order, so the pixels passed
// over are the ones the stream does not set, and every pixel of the rows
// below `rows` is written once: by a run, or here.
void RleSkipTo(RleCursor& at, int64_t x, int64_t y) {
  for (; at.y < y && at.y < at.rows; ++at.y, at.x = 0) {
    RleBlackTo(at, at.cols);
    BlankTail(*at.target, at.y, at.cols);
  }
  if (at.y == y) RleBlackTo(at, x);
  at.x = x;
  at.y = y;
}

// Decodes the stream from the cursor; the cursor where the stream left it.
// (The cursor is a copy, so that it can live in registers.)
RleCursor DecodeRle(const uint8_t* data, size_t size, int bitCount, const Conversion& c, RleCursor at) {
  size_t p = 0;
  while (p + 2 <= size && at.y < at.rows) {
    uint8_t count = data[p];
    uint8_t value = data[p + 1];
    p += 2;
    if (count > 0) {  // encoded run: one index, or two alternating nibbles
      if (bitCount == 8) {
        RleRun(at, count, c.palette[value], c.palette[value]);
      } else {
        RleRun(at, count, c.palette[value >> 4], c.palette[value & 15]);
      }
    } else if (value == 0) {  // end of line
      RleSkipTo(at, 0, at.y + 1);
    } else if (value == 1) {  // end of bitmap
      return at;
    } else if (value == 2) {  // delta: right and up
      if (p + 2 > size) return at;
      RleSkipTo(at, at.x + data[p], at.y + data[p + 1]);
      p += 2;
    } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
      size_t bytes = bitCount == 8 ? value : (value + 1u) / 2;
      size_t held = bytes < size - p ? bytes : size - p;
      int64_t pixels = bitCount == 8 ? static_cast<int64_t>(held) : static_cast<int64_t>(held) * 2;
      if (pixels > value) pixels = value;
      const uint8_t* from = data + p;
      if (bitCount == 8) {
        RleIndices(at, pixels, c, [&](int64_t k) { return from[k]; });
      } else {
        RleIndices(at, pixels, c, [&](int64_t k) { return (k & 1) != 0 ? from[k >> 1] & 15 : from[k >> 1] >> 4; });
      }
      if (held < bytes) return at;  // the stream ends inside the run
      size_t padded = bytes + (bytes & 1);
      p += padded < size - p ? padded : size - p;
    }
  }
  return at;
}

// ------------------------------------------------------------------- set-up
// Only the table the bit count reads is filled.
void MakePalette(const BITMAPINFOHEADER& header, const uint8_t* entries, Conversion* c) {
  memset(c->palette, 0, sizeof c->palette);
  uint32_t possible = 1u << header.biBitCount;
  uint32_t held = header.biClrUsed != 0 ? header.biClrUsed : possible;
  if (held > possible) held = possible;  // entries past 2^bitCount can never be indexed
  for (uint32_t i = 0; i < held; ++i) c->palette[i] = Read32(entries + 4 * i) & 0xFFFFFF;
  if (header.biBitCount == 1) {
    for (int value = 0; value < 256; ++value) {
      for (int k = 0; k < 8; ++k) Put3(c->pixels1[value] + 3 * k, c->palette[(value >> (7 - k)) & 1]);
    }
  } else if (header.biBitCount == 4) {
    for (int value = 0; value < 256; ++value) {
      uint64_t pair = c->palette[value >> 4] | static_cast<uint64_t>(c->palette[value & 15]) << 24;
      memcpy(c->pixels4[value], &pair, 8);
    }
  } else if (header.biBitCount == 8 && SimdLevel() >= Simd::Avx512) {
    for (int value = 0; value < 256; ++value) {
      for (int ch = 0; ch < 3; ++ch) c->planes[ch][value] = static_cast<uint8_t>(c->palette[value] >> (8 * ch));
    }
  }
}

// A contiguous, non-empty mask within `bits`; its position and width (at
// most the 8 most significant bits are kept).
struct Channel {
  int shift;
  int width;
};

bool MakeChannel(uint32_t mask, int bits, Channel* channel) {
  if (mask == 0 || (bits < 32 && (mask >> bits) != 0)) return false;
  int shift = __builtin_ctz(mask);
  uint32_t run = mask >> shift;
  if ((run & (run + 1)) != 0) return false;  // a gap in the mask
  int width = __builtin_popcount(run);
  if (width > 8) {
    shift += width - 8;
    width = 8;
  }
  *channel = Channel{shift, width};
  return true;
}

// A channel value's bits repeated from the top down until all 8 are filled.
// Every step is a shift, an OR or a mask, so the result for a value is the
// OR of the results for any split of its bits; that lets each byte of a
// pixel be looked up on its own.
uint32_t Widen(uint32_t value, int width) {
  uint32_t out = 0;
  for (int pos = 8 - width; pos > -width; pos -= width) out |= pos >= 0 ? value << pos : value >> -pos;
  return out & 0xFF;
}

bool MakeMasks(const uint32_t masks[3], int bits, Conversion* c) {
  Channel channels[3];
  uint8_t widened[3][256];  // each channel's values, widened
  for (int i = 0; i < 3; ++i) {
    if (!MakeChannel(masks[i], bits, &channels[i])) return false;
    for (uint32_t v = 0; v < (1u << channels[i].width); ++v) widened[i][v] = static_cast<uint8_t>(Widen(v, channels[i].width));
  }
  for (int byte = 0; byte < bits / 8; ++byte) {
    for (uint32_t value = 0; value < 256; ++value) {
      uint32_t pixel = value << (8 * byte);
      uint32_t color = 0;
      for (int i = 0; i < 3; ++i) {
        uint32_t part = (pixel >> channels[i].shift) & ((1u << channels[i].width) - 1);
        color |= static_cast<uint32_t>(widened[i][part]) << (8 * (2 - i));  // red, green, blue to bytes 2, 1, 0
      }
      c->byteColors[byte][value] = color;
    }
  }
  return true;
}

}  // namespace

int ConvertDib(const BITMAPINFO* info, const void* bits, UINT startScan, UINT scanLines, const DibTarget& target) {
  if (info == nullptr || bits == nullptr || target.width <= 0 || target.height <= 0) return 0;
  BITMAPINFOHEADER h;
  memcpy(&h, info, sizeof h);
  if (h.biSize < sizeof h || h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return 0;
  const uint8_t* base = reinterpret_cast<const uint8_t*>(info);
  bool topDown = h.biHeight < 0;
  int64_t height = topDown ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
  int bitCount = h.biBitCount;
  // The colour table follows the header, after the masks of a 40-byte header.
  const uint8_t* entries = base + h.biSize + (h.biSize == sizeof h && h.biCompression == BI_BITFIELDS ? 12 : 0);

  Conversion c;
  int64_t first = startScan;
  int64_t last = first + scanLines;  // one past
  if (last > height) last = height;
  if (last > target.height) last = target.height;
  int64_t cols = h.biWidth < target.width ? h.biWidth : target.width;

  if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) {
    int wanted = h.biCompression == BI_RLE8 ? 8 : 4;
    if (bitCount != wanted || topDown || startScan != 0) return 0;
    MakePalette(h, entries, &c);
    RleCursor at = DecodeRle(static_cast<const uint8_t*>(bits), h.biSizeImage, bitCount, c,
                             RleCursor{&target, 0, 0, cols, last});
    RleSkipTo(at, 0, last);  // what the stream left out after its end
    BlankRows(target, last, target.height);
    return static_cast<int>(last);
  }

  RowConverter convert = nullptr;
  if (h.biCompression == BI_RGB) {
    if (bitCount == 1 || bitCount == 4 || bitCount == 8) {
      MakePalette(h, entries, &c);
      convert = bitCount == 1 ? Row1 : bitCount == 4 ? Row4 : Row8;
    } else if (bitCount == 16) {
      MakeMasks(kMasks555, 16, &c);
      convert = Row16;
    } else if (bitCount == 24) {
      convert = Row24;
    } else if (bitCount == 32) {
      convert = Row32Bgrx;
    }
  } else if (h.biCompression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32)) {
    uint32_t masks[3] = {Read32(base + 40), Read32(base + 44), Read32(base + 48)};
    // The common 8-8-8 masks need no tables: their rows are copied.
    bool bgrx = bitCount == 32 && memcmp(masks, kMasks888, sizeof masks) == 0;
    if (!bgrx && !MakeMasks(masks, bitCount, &c)) return 0;
    convert = bitCount == 16 ? Row16 : bgrx ? Row32Bgrx : Row32;
  }
  if (convert == nullptr || (topDown && startScan != 0)) return 0;
  if (first >= last) return 0;  // none of the rows lands in the target

  size_t stride = ((static_cast<size_t>(bitCount) * static_cast<size_t>(h.biWidth) + 31) / 32) * 4;
  const uint8_t* source = static_cast<const uint8_t*>(bits);
  for (int64_t y = first; y < last; ++y) {
    // Bottom-up sources hold rows from startScan up; top-down ones from the top down.
    int64_t sourceRow = topDown ? height - 1 - y : y - first;
    convert(source + sourceRow * stride, RowAt(target, y), static_cast<int>(cols), c);
    BlankTail(target, y, cols);
  }
  BlankRows(target, 0, first);
  BlankRows(target, last, target.height);
  return static_cast<int>(last - first);
}

}  // namespace varngl_platform
