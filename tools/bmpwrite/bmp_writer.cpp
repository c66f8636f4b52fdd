#include "bmp_writer.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace bmpwrite {
namespace {

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;
constexpr uint32_t kFileHeaderSize = 14, kCoreSize = 12, kInfoSize = 40;
constexpr uint32_t kPixelsPerMeter = 2835;  // 72 dots per inch

// A channel mask as shift and width; width 0 for an empty or non-contiguous mask.
struct Field {
  int shift = 0;
  int width = 0;
};

Field FieldOf(uint32_t mask) {
  Field f;
  if (mask == 0) return f;
  while (!(mask & 1u)) { mask >>= 1; ++f.shift; }
  while (mask & 1u) { mask >>= 1; ++f.width; }
  if (mask != 0) f.width = 0;
  return f;
}

// Keeps the high `width` bits of an 8-bit channel.
uint32_t Narrow(uint8_t c, int width) { return static_cast<uint32_t>(c) >> (8 - width); }

// Widens a `width`-bit value to 8 bits by repeating its bits (31 of 5 -> 255).
uint8_t Widen(uint32_t v, int width) {
  uint32_t out = 0;
  int filled = 0;
  while (filled < 8) {
    out = (out << width) | v;
    filled += width;
  }
  return static_cast<uint8_t>(out >> (filled - 8));
}

struct Masks {
  uint32_t red, green, blue;
};

bool UsesMasks(const Encoding& e) { return e.compression == Compression::Bitfields; }

// The masks a 16- or 32-bit file's pixels are packed with (BI_RGB uses fixed ones).
Masks MasksOf(const Encoding& e) {
  if (UsesMasks(e) && (e.redMask | e.greenMask | e.blueMask) != 0) return {e.redMask, e.greenMask, e.blueMask};
  if (e.bitCount == 16) {
    if (UsesMasks(e)) return {0xF800, 0x07E0, 0x001F};
    return {0x7C00, 0x03E0, 0x001F};
  }
  return {0x00FF0000, 0x0000FF00, 0x000000FF};
}

bool IsPaletted(int bitCount) { return bitCount == 1 || bitCount == 4 || bitCount == 8; }

uint32_t TableEntries(const Encoding& e) {
  if (IsPaletted(e.bitCount)) return e.colorsUsed != 0 ? e.colorsUsed : (1u << e.bitCount);
  return e.colorsUsed;  // an optional table in front of direct-colour pixels
}

std::string CheckEncoding(const Picture& p, const Encoding& e) {
  if (p.width <= 0 || p.height <= 0) return "picture has no pixels";
  if (p.rgb.size() != 3u * static_cast<size_t>(p.width) * static_cast<size_t>(p.height))
    return "picture size does not match its pixel bytes";
  const int b = e.bitCount;
  if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) return "unsupported bit count";
  const bool core = e.header == Header::Core;
  if (core && (p.width > 0xFFFF || p.height > 0xFFFF)) return "core header holds sizes up to 65535";
  if (core && e.compression != Compression::None) return "core header has no compression";
  if (core && e.topDown) return "core header cannot be top-down";
  if (core && e.colorsUsed != 0 && !(IsPaletted(b) && e.colorsUsed == (1u << b)))
    return "core header has no colour count";
  if (e.compression == Compression::Rle8 && b != 8) return "RLE8 needs 8 bits";
  if (e.compression == Compression::Rle4 && b != 4) return "RLE4 needs 4 bits";
  if (UsesMasks(e) && b != 16 && b != 32) return "bitfields need 16 or 32 bits";
  if (e.topDown && e.compression != Compression::None) return "top-down files are uncompressed";
  if (IsPaletted(b) && TableEntries(e) > (1u << b)) return "more colour entries than the bit count indexes";
  if (e.rleDelta && e.compression != Compression::Rle8 && e.compression != Compression::Rle4)
    return "delta is an RLE escape";
  if (b == 16 || b == 32) {
    const Masks m = MasksOf(e);
    const uint32_t limit = b == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    for (uint32_t mask : {m.red, m.green, m.blue}) {
      const Field f = FieldOf(mask);
      if (f.width == 0 || f.width > 8 || mask > limit) return "each mask must be 1 to 8 contiguous bits within the pixel";
    }
    if ((m.red & m.green) || (m.red & m.blue) || (m.green & m.blue)) return "masks overlap";
  }
  return "";
}

uint32_t Rgb(const Picture& p, size_t i) {
  return (uint32_t{p.rgb[3 * i]} << 16) | (uint32_t{p.rgb[3 * i + 1]} << 8) | p.rgb[3 * i + 2];
}

// Palette in order of first appearance and each pixel's index, bottom row first.
// `blackFirst` makes black entry 0, so decoders that leave skipped pixels at
// index 0 and those that leave them black agree.
bool BuildPalette(const Picture& p, uint32_t capacity, bool blackFirst, std::vector<uint32_t>* palette,
                  std::vector<uint8_t>* indices, std::string* error) {
  std::map<uint32_t, uint8_t> seen;
  if (blackFirst) {
    seen.emplace(0, 0);
    palette->push_back(0);
  }
  const size_t count = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
  indices->resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t c = Rgb(p, i);
    auto it = seen.find(c);
    if (it == seen.end()) {
      if (palette->size() >= capacity) {
        *error = "picture has more than " + std::to_string(capacity) + " colours";
        return false;
      }
      it = seen.emplace(c, static_cast<uint8_t>(palette->size())).first;
      palette->push_back(c);
    }
    (*indices)[i] = it->second;
  }
  return true;
}

size_t RowStride(int width, int bitCount) {
  return ((static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32) * 4;
}

// One file row of uncompressed pixels, padded to 4 bytes. `row` counts from the bottom.
void PutRow(const Picture& p, const Encoding& e, const std::vector<uint8_t>& indices, int row,
            std::vector<uint8_t>& out) {
  const size_t start = out.size();
  const size_t first = static_cast<size_t>(row) * static_cast<size_t>(p.width);
  if (IsPaletted(e.bitCount)) {
    const int perByte = 8 / e.bitCount;
    for (int x = 0; x < p.width; x += perByte) {
      uint32_t byte = 0;
      for (int k = 0; k < perByte; ++k) {
        const uint32_t v = x + k < p.width ? indices[first + x + k] : 0;
        byte |= v << (8 - e.bitCount * (k + 1));  // leftmost pixel in the high bits
      }
      out.push_back(static_cast<uint8_t>(byte));
    }
  } else if (e.bitCount == 24) {
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = &p.rgb[3 * (first + x)];
      out.insert(out.end(), {px[2], px[1], px[0]});
    }
  } else {
    const Masks m = MasksOf(e);
    const Field fr = FieldOf(m.red), fg = FieldOf(m.green), fb = FieldOf(m.blue);
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = &p.rgb[3 * (first + x)];
      const uint32_t v = (Narrow(px[0], fr.width) << fr.shift) | (Narrow(px[1], fg.width) << fg.shift) |
                         (Narrow(px[2], fb.width) << fb.shift);
      if (e.bitCount == 16) Put16(out, v); else Put32(out, v);
    }
  }
  out.resize(start + RowStride(p.width, e.bitCount), 0);
}

// Run-length encoder for BI_RLE8 and BI_RLE4 (bottom-up only).
struct RleWriter {
  std::vector<uint8_t>& out;
  int bits;          // 8 or 4
  int x = 0, y = 0;  // cursor in the picture, y from the bottom

  void Escape(uint8_t code) { out.insert(out.end(), {0, code}); }

  // Moves the cursor to (tx, ty) with end-of-line and delta escapes.
  void MoveTo(int tx, int ty) {
    while (x != tx || y != ty) {
      if (ty > y && tx < x) {
        Escape(0);  // end of line: start of the next row
        x = 0;
        ++y;
        continue;
      }
      const int dx = std::min(tx - x, 255), dy = std::min(ty - y, 255);
      out.insert(out.end(), {0, 2, static_cast<uint8_t>(dx), static_cast<uint8_t>(dy)});
      x += dx;
      y += dy;
    }
  }

  // Length of the run at `s` an encoded run can repeat: one value for RLE8,
  // a pair of alternating values for RLE4.
  int RunAt(const uint8_t* s, int n) const {
    int r = 1;
    while (r < n && r < 255 && s[r] == s[(r % 2 == 0 || bits == 8) ? 0 : 1]) ++r;
    return r;
  }

  // Shorter runs go into absolute runs; any two RLE4 pixels form a "pair run".
  int MinRun() const { return bits == 8 ? 2 : 3; }

  void Encoded(const uint8_t* s, int r) {
    const uint8_t value = bits == 8 ? s[0] : static_cast<uint8_t>((s[0] << 4) | (r > 1 ? s[1] : 0));
    out.insert(out.end(), {static_cast<uint8_t>(r), value});
  }

  void Absolute(const uint8_t* s, int n) {
    out.insert(out.end(), {0, static_cast<uint8_t>(n)});
    const size_t start = out.size();
    if (bits == 8) {
      out.insert(out.end(), s, s + n);
    } else {
      for (int i = 0; i < n; i += 2) out.push_back(static_cast<uint8_t>((s[i] << 4) | (i + 1 < n ? s[i + 1] : 0)));
    }
    if ((out.size() - start) % 2) out.push_back(0);  // absolute runs end on a 16-bit boundary
  }

  // Writes the n indices of one stretch of a row starting at the cursor.
  void Stretch(const uint8_t* s, int n) {
    int i = 0;
    while (i < n) {
      const int run = RunAt(s + i, n - i);
      if (run >= MinRun()) {
        Encoded(s + i, run);
        i += run;
        continue;
      }
      // Gather pixels that do not repeat into one absolute run (3 to 255 long).
      int j = i + 1;
      while (j < n && j - i < 255 && RunAt(s + j, n - j) < MinRun()) ++j;
      if (j - i >= 3) {
        Absolute(s + i, j - i);
      } else {
        for (int k = i; k < j; ++k) Encoded(s + k, 1);  // 1 and 2 would read as escapes
      }
      i = j;
    }
    x += n;
  }
};

void PutRle(const Picture& p, const Encoding& e, const std::vector<uint8_t>& indices,
            const std::vector<uint32_t>& palette, std::vector<uint8_t>& out) {
  RleWriter w{out, e.bitCount};
  const bool skipBlack = e.rleDelta;
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* row = &indices[static_cast<size_t>(y) * static_cast<size_t>(p.width)];
    auto skipped = [&](int x) { return skipBlack && palette[row[x]] == 0; };
    int x = 0;
    while (x < p.width) {
      if (skipped(x)) { ++x; continue; }
      int end = x;
      while (end < p.width && !skipped(end)) ++end;
      w.MoveTo(x, y);
      w.Stretch(row + x, end - x);
      x = end;
    }
  }
  w.Escape(1);  // end of bitmap; anything not reached stays black
}

}  // namespace

Encoding EncodingOf(Header header, int bitCount, Compression compression) {
  Encoding e;
  e.header = header;
  e.bitCount = bitCount;
  e.compression = compression;
  return e;
}

std::vector<uint8_t> Encode(const Picture& p, const Encoding& e, std::string* error) {
  std::string problem = CheckEncoding(p, e);
  std::vector<uint32_t> palette;
  std::vector<uint8_t> indices;
  if (problem.empty() && IsPaletted(e.bitCount)) BuildPalette(p, TableEntries(e), e.rleDelta, &palette, &indices, &problem);
  if (!problem.empty()) {
    if (error) *error = problem;
    return {};
  }

  const bool core = e.header == Header::Core;
  const uint32_t entries = TableEntries(e);
  const uint32_t headerSize = core ? kCoreSize : kInfoSize;
  const uint32_t maskBytes = UsesMasks(e) ? 12 : 0;
  const uint32_t tableBytes = entries * (core ? 3 : 4);

  std::vector<uint8_t> pixels;
  if (e.compression == Compression::Rle8 || e.compression == Compression::Rle4) {
    PutRle(p, e, indices, palette, pixels);
  } else {
    for (int i = 0; i < p.height; ++i) PutRow(p, e, indices, e.topDown ? p.height - 1 - i : i, pixels);
  }

  std::vector<uint8_t> out;
  const uint32_t offBits = (e.fileHeader ? kFileHeaderSize : 0) + headerSize + maskBytes + tableBytes;
  if (e.fileHeader) {
    out.insert(out.end(), {'B', 'M'});
    Put32(out, offBits + static_cast<uint32_t>(pixels.size()));
    Put32(out, 0);
    Put32(out, offBits);
  }
  Put32(out, headerSize);
  if (core) {
    Put16(out, static_cast<uint32_t>(p.width));
    Put16(out, static_cast<uint32_t>(p.height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(e.bitCount));
  } else {
    static const uint32_t kCompression[] = {kBiRgb, kBiRle8, kBiRle4, kBiBitfields};  // by Compression
    Put32(out, static_cast<uint32_t>(p.width));
    Put32(out, e.topDown ? static_cast<uint32_t>(-p.height) : static_cast<uint32_t>(p.height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(e.bitCount));
    Put32(out, kCompression[static_cast<int>(e.compression)]);
    Put32(out, e.writeImageSize ? static_cast<uint32_t>(pixels.size()) : 0);
    Put32(out, kPixelsPerMeter);
    Put32(out, kPixelsPerMeter);
    Put32(out, e.colorsUsed);
    Put32(out, 0);
  }
  if (UsesMasks(e)) {
    const Masks m = MasksOf(e);
    Put32(out, m.red);
    Put32(out, m.green);
    Put32(out, m.blue);
  }
  for (uint32_t i = 0; i < entries; ++i) {
    const uint32_t c = i < palette.size() ? palette[i] : 0;
    out.insert(out.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)});
    if (!core) out.push_back(0);
  }
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

Picture Expected(const Picture& p, const Encoding& e) {
  if (e.bitCount != 16 && e.bitCount != 32) return p;
  const Masks m = MasksOf(e);
  const int widths[3] = {FieldOf(m.red).width, FieldOf(m.green).width, FieldOf(m.blue).width};
  Picture out = p;
  for (size_t i = 0; i < out.rgb.size(); ++i) {
    const int w = widths[i % 3];
    if (w > 0 && w <= 8) out.rgb[i] = Widen(Narrow(out.rgb[i], w), w);
  }
  return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // An empty vector's data() may be null, which fwrite must not be given.
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace bmpwrite
