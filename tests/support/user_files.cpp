/*
 * Builds the table of files users may bring, each paired with the box, picture, output line and
 * exit status expected for it. Cases fills the table through Shown, for pictures that must load,
 * and Refused, for files that must bring the format message; the things that are not files are
 * filled in directly. Contents are encoded in memory, and the disk is touched when Make is called
 * for a case.
 */
#include "user_files.h"

#include <unistd.h>

namespace userfiles {
namespace {

using bmpwrite::Compression;
using bmpwrite::EncodingOf;
using bmpwrite::Header;

const char kUnknown[] = "Unknown DIB file format.";
const char kRemedy[] =
    "write it with a 40-byte info header, e.g. `convert in.png BMP3:out.bmp`, or GIMP's 'Do not write colour "
    "space information'";
const char kStrictGl[] =
    ": a strict OpenGL 1.1 driver refuses such a texture, and the cube then shows this slot without a picture";
const char kSkipped[] = ", not a file; the program would skip this picture without a message.";
// 100 * 2^30 = 107374182400 bytes, more than 32 bits can count, hence the 64-bit operand of the
// shift.
constexpr uint64_t kSparseBytes = uint64_t{100} << 30;

bmpwrite::Picture Gradient(int width, int height, int colors) {
  bmpwrite::Picture p;
  p.width = width;
  p.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // With a palette, blocks of 4 x 4 pixels share an index below `colors`, which gives RLE its
      // runs and keeps the picture within the palette. Without one the index grows freely and the
      // casts wrap: i = 60 gives red 300 - 256 = 44.
      int i = colors > 0 ? (x / 4 + y / 4) % colors : x + 3 * y;
      p.rgb.insert(p.rgb.end(), {static_cast<uint8_t>(i * 5), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 11)});
    }
  }
  return p;
}

std::vector<uint8_t> Encoded(const bmpwrite::Picture& p, const bmpwrite::Encoding& e) {
  return bmpwrite::Encode(p, e);
}

// A good 24-bit file whose header claims another size, as a writer of the
// larger headers leaves its first field.
std::vector<uint8_t> WithHeaderSize(uint32_t size) {
  std::vector<uint8_t> file = Encoded(Gradient(8, 8, 0), EncodingOf(Header::Info, 24));
  // The info header follows the 14-byte file header and begins with its own size, lowest byte
  // first: 108 becomes 6C 00 00 00.
  for (int i = 0; i < 4; ++i) file[14 + i] = static_cast<uint8_t>(size >> (8 * i));
  return file;
}

Case Shown(std::string name, const bmpwrite::Picture& p, const bmpwrite::Encoding& e, std::string line) {
  Case c;
  c.name = std::move(name);
  c.bytes = Encoded(p, e);
  c.picture = p;
  c.line = std::move(line);
  return c;
}

// The picture keeps its default, as the slot shows none.
Case Refused(std::string name, std::vector<uint8_t> bytes, std::string line) {
  Case c;
  c.name = std::move(name);
  c.bytes = std::move(bytes);
  c.box = kUnknown;
  c.line = std::move(line);
  c.status = 1;
  return c;
}

}  // namespace

std::vector<Case> Cases() {
  std::vector<Case> cases;
  // Nothing but a hole: the header reads as size 0.
  Case empty = Refused("100 GiB sparse file", {}, kUnknown);
  empty.sparseSize = kSparseBytes;
  cases.push_back(empty);
  // A small picture in front of the hole: only the picture is read.
  bmpwrite::Picture small = Gradient(64, 64, 0);
  Case front = Shown("64 x 64 picture, then a hole to 100 GiB", small, EncodingOf(Header::Info, 24),
                     "64 x 64, 24 bits per pixel, uncompressed, 40-byte info header");
  front.sparseSize = kSparseBytes;
  cases.push_back(front);
  // What ImageMagick and GIMP write unless told otherwise.
  for (uint32_t size : {108u, 124u}) {
    cases.push_back(Refused(std::to_string(size) + "-byte header", WithHeaderSize(size),
                            std::string(kUnknown) + " (a " + std::to_string(size) + "-byte header: " + kRemedy + ")"));
  }
  cases.push_back(Shown("300 x 200", Gradient(300, 200, 0), EncodingOf(Header::Info, 24),
                        std::string("300 x 200, 24 bits per pixel, uncompressed, 40-byte info header; neither 300 nor "
                                    "200 is a power of two") +
                            kStrictGl));
  // 256 is a power of two, so the line names the height alone.
  cases.push_back(Shown("256 x 96 RLE8", Gradient(256, 96, 40), EncodingOf(Header::Info, 8, Compression::Rle8),
                        std::string("256 x 96, 8 bits per pixel, RLE8, 40-byte info header; the height, 96, is not "
                                    "a power of two") +
                            kStrictGl));
  cases.push_back(Shown("core header", Gradient(16, 32, 16), EncodingOf(Header::Core, 4),
                        "16 x 32, 4 bits per pixel, uncompressed, 12-byte core header"));
  // `box` stays empty: the program passes over these silently, while bmpcheck still reports them
  // and exits with 1.
  for (specialfiles::Kind kind : specialfiles::kKinds) {
    Case c;
    c.name = specialfiles::Name(kind);
    c.notAFile = kind;
    c.line = std::string("a ") + specialfiles::Name(kind) + kSkipped;
    c.status = 1;
    cases.push_back(c);
  }
  return cases;
}

bool Make(const Case& c, const std::string& path) {
  if (c.notAFile) return specialfiles::Make(*c.notAFile, path);
  if (!bmpwrite::WriteFile(path, c.bytes)) return false;
  // The bytes have to be written first; truncate then extends the file behind them with a hole
  // that reads as zeros.
  return c.sparseSize == 0 || truncate(path.c_str(), static_cast<off_t>(c.sparseSize)) == 0;
}

}  // namespace userfiles
