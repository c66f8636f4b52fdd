// Writes the seed corpus for fuzz_reader: one small file for each encoding
// our writer knows, with and without the file header.
#include <cstdio>
#include <string>

#include "bmp_writer.h"

namespace {

// Seven by five pixels in at most `colors` colours, with runs for RLE.
bmpwrite::Picture Picture(int colors) {
  bmpwrite::Picture picture;
  // An odd width leaves ragged row ends: at 1 bit a row fills 7 bits of a byte, at 4 bits three
  // and a half bytes, and at 24 bits 21 bytes, which BMP pads to 24.
  picture.width = 7;
  picture.height = 5;
  for (int i = 0; i < picture.width * picture.height; ++i) {
    int c = (i * 5 + i / 7) % colors;
    // With at most 4 colours c stops at 3, giving 240, 75 and 120, so no channel wraps in its
    // cast; c = 4 would already make 320 here.
    picture.rgb.push_back(static_cast<uint8_t>(c * 80));
    picture.rgb.push_back(static_cast<uint8_t>(255 - c * 60));
    picture.rgb.push_back(static_cast<uint8_t>(40 * c));
  }
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  using bmpwrite::Compression;
  using bmpwrite::Header;
  struct Seed {
    const char* name;
    Header header;
    int bits;
    Compression compression;
    bool topDown;
    bool delta;
  };
  // Core headers stop at 24 bits and have no compression field, so 16 and 32 bits, RLE and
  // bitfields need the info header, as does top-down order, which is a negative height.
  const Seed seeds[] = {
      {"core1", Header::Core, 1, Compression::None, false, false},
      {"core4", Header::Core, 4, Compression::None, false, false},
      {"core8", Header::Core, 8, Compression::None, false, false},
      {"core24", Header::Core, 24, Compression::None, false, false},
      {"info1", Header::Info, 1, Compression::None, false, false},
      {"info4", Header::Info, 4, Compression::None, false, false},
      {"info8", Header::Info, 8, Compression::None, false, false},
      {"info16", Header::Info, 16, Compression::None, false, false},
      {"info24", Header::Info, 24, Compression::None, false, false},
      {"info32", Header::Info, 32, Compression::None, false, false},
      {"topdown24", Header::Info, 24, Compression::None, true, false},
      {"rle8", Header::Info, 8, Compression::Rle8, false, false},
      {"rle8delta", Header::Info, 8, Compression::Rle8, false, true},
      {"rle4", Header::Info, 4, Compression::Rle4, false, false},
      {"rle4delta", Header::Info, 4, Compression::Rle4, false, true},
      {"bitfields16", Header::Info, 16, Compression::Bitfields, false, false},
      {"bitfields32", Header::Info, 32, Compression::Bitfields, false, false},
  };
  int written = 0;
  for (const Seed& s : seeds) {
    // Both forms matter because the fuzz target skips 14 bytes only after a leading "BM"; 17 rows
    // give 34 files.
    for (bool fileHeader : {true, false}) {
      bmpwrite::Encoding e;
      e.header = s.header;
      e.fileHeader = fileHeader;
      e.bitCount = s.bits;
      e.compression = s.compression;
      e.topDown = s.topDown;
      e.rleDelta = s.delta;
      std::string error;
      // A 1-bit index can select only two palette entries, hence the smaller picture palette
      // there.
      std::vector<uint8_t> bytes = bmpwrite::Encode(Picture(s.bits == 1 ? 2 : 4), e, &error);
      std::string path = std::string(argv[1]) + "/" + s.name + (fileHeader ? ".bmp" : ".dib");
      // The first failure ends the run with status 1, leaving earlier seeds on disk; error is
      // fresh for each file, so no older message can be printed.
      if (bytes.empty() || !bmpwrite::WriteFile(path, bytes)) {
        fprintf(stderr, "fuzz_seeds: %s: %s\n", path.c_str(), error.empty() ? "cannot write" : error.c_str());
        return 1;
      }
      ++written;
    }
  }
  printf("%d seeds in %s\n", written, argv[1]);
  return 0;
}
