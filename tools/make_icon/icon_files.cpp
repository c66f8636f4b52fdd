#include "icon_files.h"

#include <array>
#include <cstdlib>

#include "bmp_writer.h"
#include "deflate.h"

namespace icon {
namespace {

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// CRC-32 of PNG chunks (polynomial 0xEDB88320, reflected).
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutChunk(std::vector<uint8_t>& out, const char type[5], const std::vector<uint8_t>& data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(&out[start], out.size() - start));
}

// A zlib stream: deflate with a 32 KB window, no dictionary, then the
// Adler-32 checksum of the data.
std::vector<uint8_t> Zlib(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out = {0x78, 0x01};
  const std::vector<uint8_t> compressed = Deflate(data);
  out.insert(out.end(), compressed.begin(), compressed.end());
  PutBe32(out, Adler32(data));
  return out;
}

uint8_t Paeth(int left, int up, int upLeft) {
  const int p = left + up - upLeft, pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft);
}

// One row of PNG data: its filter type, then the row filtered by it. Of the
// filters none, Sub, Up and Paeth (types 0, 1, 2, 4), the row takes the one
// whose bytes, read as signed, sum smallest: the usual guess at what
// compresses best.
std::vector<uint8_t> FilteredRow(const uint8_t* row, const uint8_t* above, size_t bytes) {
  const size_t kPixel = 4;
  std::vector<uint8_t> best;
  long bestCost = 0;
  for (uint8_t type : {0, 1, 2, 4}) {
    std::vector<uint8_t> out = {type};
    long cost = 0;
    for (size_t i = 0; i < bytes; ++i) {
      const int left = i >= kPixel ? row[i - kPixel] : 0, up = above ? above[i] : 0;
      const int upLeft = above && i >= kPixel ? above[i - kPixel] : 0;
      const int predicted = type == 0 ? 0 : type == 1 ? left : type == 2 ? up : Paeth(left, up, upLeft);
      const uint8_t value = static_cast<uint8_t>(row[i] - predicted);
      out.push_back(value);
      cost += std::abs(static_cast<int8_t>(value));
    }
    if (best.empty() || cost < bestCost) {
      best = std::move(out);
      bestCost = cost;
    }
  }
  return best;
}

// An icon image as an ICO file holds it: BITMAPINFOHEADER (its height counts
// the colour rows and the mask rows), B, G, R, A pixels, then the mask of one
// bit a pixel (1: transparent) in rows padded to 4 bytes; both bottom row
// first.
std::vector<uint8_t> IcoDib(const Image& image) {
  const uint32_t kInfoHeaderSize = 40;
  const uint32_t size = static_cast<uint32_t>(image.size);
  const uint32_t maskRow = (size + 31) / 32 * 4;
  std::vector<uint8_t> out;
  bmpwrite::Put32(out, kInfoHeaderSize);
  bmpwrite::Put32(out, size);
  bmpwrite::Put32(out, 2 * size);
  bmpwrite::Put16(out, 1);
  bmpwrite::Put16(out, 32);
  bmpwrite::Put32(out, 0);  // BI_RGB
  bmpwrite::Put32(out, 4 * size * size + maskRow * size);
  for (int i = 0; i < 4; ++i) bmpwrite::Put32(out, 0);  // resolution, colours used and important
  for (uint32_t y = size; y-- > 0;) {
    const uint8_t* p = &image.rgba[4 * size * y];
    for (uint32_t x = 0; x < size; ++x, p += 4) out.insert(out.end(), {p[2], p[1], p[0], p[3]});
  }
  for (uint32_t y = size; y-- > 0;) {
    std::vector<uint8_t> row(maskRow, 0);
    for (uint32_t x = 0; x < size; ++x) {
      if (image.rgba[4 * (size * y + x) + 3] == 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
  const uint32_t size = static_cast<uint32_t>(image.size);
  std::vector<uint8_t> header;
  PutBe32(header, size);
  PutBe32(header, size);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace

  std::vector<uint8_t> rows;
  rows.reserve((4 * size + 1) * size);
  for (uint32_t y = 0; y < size; ++y) {
    const uint8_t* row = &image.rgba[4 * size * y];
    const std::vector<uint8_t> filtered = FilteredRow(row, y > 0 ? row - 4 * size : nullptr, 4 * size);
    rows.insert(rows.end(), filtered.begin(), filtered.end());
  }

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", Zlib(rows));
  PutChunk(out, "IEND", {});
  return out;
}

std::vector<uint8_t> EncodeIco(const std::vector<Image>& images) {
  const uint32_t kDirSize = 6, kEntrySize = 16;
  std::vector<std::vector<uint8_t>> bodies;
  for (const Image& image : images) bodies.push_back(image.size >= 256 ? EncodePng(image) : IcoDib(image));

  std::vector<uint8_t> out;
  bmpwrite::Put16(out, 0);  // reserved
  bmpwrite::Put16(out, 1);  // icon (2 would be a cursor)
  bmpwrite::Put16(out, static_cast<uint32_t>(images.size()));
  uint32_t offset = kDirSize + kEntrySize * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    out.push_back(static_cast<uint8_t>(images[i].size & 0xFF));  // 256 is written as 0
    out.push_back(static_cast<uint8_t>(images[i].size & 0xFF));
    out.push_back(0);  // no palette
    out.push_back(0);
    bmpwrite::Put16(out, 1);   // planes
    bmpwrite::Put16(out, 32);  // bits a pixel
    bmpwrite::Put32(out, static_cast<uint32_t>(bodies[i].size()));
    bmpwrite::Put32(out, offset);
    offset += static_cast<uint32_t>(bodies[i].size());
  }
  for (const std::vector<uint8_t>& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace icon
