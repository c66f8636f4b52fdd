#include "icon_files.h"

#include <algorithm>
#include <array>

namespace icon {
namespace {

void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}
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

// A zlib stream of stored (uncompressed) deflate blocks of up to 65535 bytes.
std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out = {0x78, 0x01};  // deflate, 32 KB window, no dictionary
  size_t at = 0;
  do {
    const size_t length = std::min<size_t>(data.size() - at, 65535);
    const bool last = at + length == data.size();
    out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00
    PutLe16(out, static_cast<uint32_t>(length));
    PutLe16(out, static_cast<uint32_t>(~length & 0xFFFF));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < data.size());
  PutBe32(out, Adler32(data));
  return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
  const uint32_t size = static_cast<uint32_t>(image.size);
  std::vector<uint8_t> header;
  PutBe32(header, size);
  PutBe32(header, size);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace

  // Each row starts with its filter type, 0 (none).
  std::vector<uint8_t> rows;
  rows.reserve((4 * size + 1) * size);
  for (uint32_t y = 0; y < size; ++y) {
    rows.push_back(0);
    const auto row = image.rgba.begin() + static_cast<std::ptrdiff_t>(4 * size * y);
    rows.insert(rows.end(), row, row + 4 * size);
  }

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", ZlibStored(rows));
  PutChunk(out, "IEND", {});
  return out;
}

std::vector<uint8_t> EncodeIco(const std::vector<Image>& images) {
  const uint32_t kDirSize = 6, kEntrySize = 16, kInfoHeaderSize = 40;
  std::vector<uint8_t> out;
  PutLe16(out, 0);  // reserved
  PutLe16(out, 1);  // icon (2 would be a cursor)
  PutLe16(out, static_cast<uint32_t>(images.size()));

  std::vector<uint8_t> bodies;
  for (const Image& image : images) {
    const uint32_t size = static_cast<uint32_t>(image.size);
    // The mask has one bit a pixel, its rows padded to 4 bytes; 1 is transparent.
    const uint32_t maskRow = (size + 31) / 32 * 4;
    const uint32_t bytes = kInfoHeaderSize + 4 * size * size + maskRow * size;
    out.push_back(static_cast<uint8_t>(size & 0xFF));  // 256 is written as 0
    out.push_back(static_cast<uint8_t>(size & 0xFF));
    out.push_back(0);  // no palette
    out.push_back(0);
    PutLe16(out, 1);   // planes
    PutLe16(out, 32);  // bits a pixel
    PutLe32(out, bytes);
    PutLe32(out, kDirSize + kEntrySize * static_cast<uint32_t>(images.size()) + static_cast<uint32_t>(bodies.size()));

    // BITMAPINFOHEADER; the height counts the colour rows and the mask rows.
    PutLe32(bodies, kInfoHeaderSize);
    PutLe32(bodies, size);
    PutLe32(bodies, 2 * size);
    PutLe16(bodies, 1);
    PutLe16(bodies, 32);
    PutLe32(bodies, 0);  // BI_RGB
    PutLe32(bodies, bytes - kInfoHeaderSize);
    for (int i = 0; i < 4; ++i) PutLe32(bodies, 0);  // resolution, colours used and important

    // Both bitmaps are stored bottom row first; colours as B, G, R, A.
    for (uint32_t y = size; y-- > 0;) {
      const uint8_t* p = &image.rgba[4 * size * y];
      for (uint32_t x = 0; x < size; ++x, p += 4) bodies.insert(bodies.end(), {p[2], p[1], p[0], p[3]});
    }
    for (uint32_t y = size; y-- > 0;) {
      std::vector<uint8_t> row(maskRow, 0);
      for (uint32_t x = 0; x < size; ++x) {
        if (image.rgba[4 * (size * y + x) + 3] == 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
      bodies.insert(bodies.end(), row.begin(), row.end());
    }
  }
  out.insert(out.end(), bodies.begin(), bodies.end());
  return out;
}

}  // namespace icon
