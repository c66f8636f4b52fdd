// Where the parts of a BMP file lie, checked against the bytes the file has,
// and the normalised work header built from them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "winapi.h"

// The largest picture read, in pixels: its 3-byte output and its DIB section
// (rows rounded up to 4 bytes) stay within the signed 32-bit sizes that the
// GDI calls take. Which sizes make a texture is the GL's matter.
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 28;
// An RLE stream can claim a huge picture in a few bytes (an end-of-bitmap
// escape leaves the rest black), yet the section and the output cost the
// whole area. Beyond kRleFreePixels a stream must hold at least one byte
// for every kRlePixelsPerByte pixels; an encoder that writes every pixel as
// runs needs a byte for at most 127.5 of them.
constexpr int64_t kRleFreePixels = int64_t{1} << 24;
constexpr int64_t kRlePixelsPerByte = 256;

enum class LayoutFault {
  None,
  Corrupt,        // shorter than its parts claim, or sizes that cannot be
  TooLarge,       // more pixels than kMaxBitmapPixels, or than an RLE stream can pay for
  UnknownFormat,  // a bitmap header that is neither 12 nor 40 bytes
};

struct BitmapLayout {
  size_t headerOffset;   // bitmap header, from the start of the file
  uint32_t headerSize;   // 12 or 40
  WORD colorCount;       // colour-table entries, from CountPaletteEntries
  bool bitfields;        // three 32-bit masks follow the info header
  size_t pixelOffset;    // pixel data, from the start of the file; <= file length
  size_t pixelBytes;     // bytes from pixelOffset to the end of the file
  int32_t width;         // > 0
  int32_t height;        // as in the header: negative for top-down rows
};

// Reads and checks the file's layout. On UnknownFormat, colorCount is still
// set when the header has room for it, since the work header is had first.
LayoutFault ReadBitmapLayout(const uint8_t* file, size_t length, BitmapLayout* layout);

// Bytes of the work header: 40-byte header, masks if any, the colour entries
// and one spare entry.
size_t WorkHeaderBytes(const BitmapLayout& layout);

// Fills the work header (WorkHeaderBytes long) from a layout that read as None.
void FillWorkHeader(const uint8_t* file, const BitmapLayout& layout, BITMAPINFO* work);
