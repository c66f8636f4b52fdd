// Finds the headers, colour table and pixels of a BMP file, refusing any file
// whose parts would lie beyond its end, and builds the work header that the
// conversion reads.
#include "bitmap_layout.h"

#include <cstring>

#include "bitmap_reader.h"

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr size_t kMaskBytes = 12;           // red, green and blue masks of BI_BITFIELDS
constexpr size_t kCountedHeaderBytes = 36;  // an info header up to and including biClrUsed
constexpr uint32_t kMaxColorsUsed = 65535;  // CountPaletteEntries keeps 16 bits

// Fields are little-endian and unaligned.
uint16_t Le16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t Le32(const uint8_t* at) { return Le16(at) | static_cast<uint32_t>(Le16(at + 2)) << 16; }

// True when `bytes` bytes from `offset` lie within a file of `length` bytes.
bool Holds(size_t length, uint64_t offset, uint64_t bytes) { return offset <= length && bytes <= length - offset; }

bool IsRle(uint32_t compression) { return compression == BI_RLE8 || compression == BI_RLE4; }

// The bytes of an RLE stream that the conversion reads: as far as the file
// goes, or biSizeImage when that says less.
uint64_t RleStreamBytes(const uint8_t* infoHeader, uint64_t available) {
  uint32_t sizeImage = Le32(infoHeader + 20);
  return sizeImage != 0 && sizeImage < available ? sizeImage : available;
}

// Bytes of `rows` uncompressed rows, each but the last rounded up to 4 bytes.
uint64_t UncompressedBytes(uint64_t bitCount, uint64_t width, uint64_t rows) {
  uint64_t rowBits = bitCount * width;
  return (rows - 1) * ((rowBits + 31) / 32 * 4) + (rowBits + 7) / 8;
}

}  // namespace

WORD CountPaletteEntries(const void* header) {
  const uint8_t* h = static_cast<const uint8_t*>(header);
  WORD bitCount;
  if (Le32(h) == kCoreHeaderBytes) {
    bitCount = Le16(h + 10);
  } else {
    uint32_t used = Le32(h + 32);
    if (used != 0) return static_cast<WORD>(used);
    bitCount = Le16(h + 14);
  }
  return bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
}

LayoutFault ReadBitmapLayout(const uint8_t* file, size_t length, BitmapLayout* layout) {
  *layout = BitmapLayout{};
  bool fileHeader = length >= 2 && file[0] == 'B' && file[1] == 'M';
  size_t at = fileHeader ? kFileHeaderBytes : 0;
  if (!Holds(length, at, 4)) return LayoutFault::Corrupt;
  const uint8_t* h = file + at;
  uint32_t size = Le32(h);
  layout->headerOffset = at;
  layout->headerSize = size;
  if (size != kCoreHeaderBytes && size != kInfoHeaderBytes) {
    if (Holds(length, at, kCountedHeaderBytes)) layout->colorCount = CountPaletteEntries(h);
    return LayoutFault::UnknownFormat;
  }
  if (!Holds(length, at, size)) return LayoutFault::Corrupt;

  bool core = size == kCoreHeaderBytes;
  int64_t width = core ? Le16(h + 4) : static_cast<int32_t>(Le32(h + 4));
  int64_t height = core ? Le16(h + 6) : static_cast<int32_t>(Le32(h + 8));
  uint64_t bitCount = Le16(h + (core ? 10 : 14));
  uint32_t compression = core ? BI_RGB : Le32(h + 16);
  if (!core && Le32(h + 32) > kMaxColorsUsed) return LayoutFault::Corrupt;
  if (width <= 0 || height == 0 || height == INT32_MIN) return LayoutFault::Corrupt;
  uint64_t rows = height < 0 ? -height : height;
  uint64_t pixels = static_cast<uint64_t>(width) * rows;  // both below 2^31: no overflow
  if (pixels > kMaxBitmapPixels) return LayoutFault::TooLarge;

  WORD colors = CountPaletteEntries(h);
  bool bitfields = !core && compression == BI_BITFIELDS;
  uint64_t tableBytes = (bitfields ? kMaskBytes : 0) + static_cast<uint64_t>(colors) * (core ? 3 : 4);
  if (!Holds(length, at + size, tableBytes)) return LayoutFault::Corrupt;
  uint64_t pixelOffset = fileHeader ? Le32(file + 10) : at + size + tableBytes;
  if (pixelOffset > length) return LayoutFault::Corrupt;
  uint64_t pixelBytes = length - pixelOffset;
  // RLE streams are bounded by the conversion; other unknown encodings are
  // refused by it.
  if ((compression == BI_RGB || compression == BI_BITFIELDS) &&
      UncompressedBytes(bitCount, static_cast<uint64_t>(width), rows) > pixelBytes) {
    return LayoutFault::Corrupt;
  }
  if (IsRle(compression) && pixels > kRleFreePixels && pixels > kRlePixelsPerByte * RleStreamBytes(h, pixelBytes)) {
    return LayoutFault::TooLarge;
  }

  layout->colorCount = colors;
  layout->bitfields = bitfields;
  layout->pixelOffset = static_cast<size_t>(pixelOffset);
  layout->pixelBytes = static_cast<size_t>(pixelBytes);
  layout->width = static_cast<int32_t>(width);
  layout->height = static_cast<int32_t>(height);
  return LayoutFault::None;
}

size_t WorkHeaderBytes(const BitmapLayout& layout) {
  return sizeof(BITMAPINFO) + (layout.bitfields ? kMaskBytes : 0) + 4 * static_cast<size_t>(layout.colorCount);
}

void FillWorkHeader(const uint8_t* file, const BitmapLayout& layout, BITMAPINFO* work) {
  const uint8_t* h = file + layout.headerOffset;
  uint8_t* entries = reinterpret_cast<uint8_t*>(work) + kInfoHeaderBytes;
  BITMAPINFOHEADER w{};
  w.biSize = kInfoHeaderBytes;
  w.biWidth = layout.width;
  w.biHeight = layout.height;
  if (layout.headerSize == kCoreHeaderBytes) {
    w.biPlanes = Le16(h + 8);
    w.biBitCount = Le16(h + 10);
    w.biClrUsed = layout.colorCount;
    w.biClrImportant = layout.colorCount;
    // 3-byte entries (blue, green, red) become 4-byte ones.
    const uint8_t* from = h + kCoreHeaderBytes;
    for (size_t i = 0; i < layout.colorCount; ++i) {
      memcpy(entries + 4 * i, from + 3 * i, 3);
      entries[4 * i + 3] = 0;
    }
  } else {
    w.biPlanes = Le16(h + 12);
    w.biBitCount = Le16(h + 14);
    w.biCompression = Le32(h + 16);
    w.biSizeImage = Le32(h + 20);
    w.biXPelsPerMeter = static_cast<int32_t>(Le32(h + 24));
    w.biYPelsPerMeter = static_cast<int32_t>(Le32(h + 28));
    w.biClrUsed = Le32(h + 32);
    w.biClrImportant = Le32(h + 36);
    // The masks go first, where SetDIBits looks for them, then the entries.
    size_t tableBytes = (layout.bitfields ? kMaskBytes : 0) + 4 * static_cast<size_t>(layout.colorCount);
    memcpy(entries, h + kInfoHeaderBytes, tableBytes);
  }
  if (IsRle(w.biCompression)) {
    // The conversion reads no more of the stream than the file holds.
    uint64_t available = layout.pixelBytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : layout.pixelBytes;
    w.biSizeImage = static_cast<DWORD>(RleStreamBytes(h, available));
  } else if (w.biSizeImage == 0) {
    uint32_t rows = static_cast<uint32_t>(layout.height < 0 ? -static_cast<int64_t>(layout.height) : layout.height);
    w.biSizeImage = (w.biBitCount * static_cast<uint32_t>(layout.width) + 7) / 8 * rows;
  }
  // biClrUsed above 65535 was refused, so this is exactly the entries held.
  if (w.biClrUsed == 0) w.biClrUsed = layout.colorCount;
  memcpy(work, &w, sizeof w);
}
