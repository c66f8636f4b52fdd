// Writes the six cube pictures into a directory:
//   make_textures OUTDIR
// Each picture uses another BMP encoding, so the shipped set exercises the
// reader. The output is the same on every run.
#include <cstdio>
#include <string>

#include "bmp_writer.h"
#include "pictures.h"
#include "quantise.h"

namespace {

using bmpwrite::Compression;
using bmpwrite::Encoding;
using bmpwrite::EncodingOf;
using bmpwrite::Header;

struct TextureFile {
  const char* name;
  bmpwrite::Picture (*paint)();
  Encoding encoding;
  int colours;  // quantise to this many colours first; 0 keeps them all
};

// A 64-entry colour table, counted in biClrUsed.
Encoding Rle8With64Colours() {
  Encoding e = EncodingOf(Header::Info, 8, Compression::Rle8);
  e.colorsUsed = 64;
  return e;
}

const TextureFile kFiles[] = {
    {"clouds.bmp", textures::PaintClouds, EncodingOf(Header::Info, 8, Compression::None), 256},
    {"concrete.bmp", textures::PaintConcrete, EncodingOf(Header::Core, 8, Compression::None), 256},  // greys only
    {"dirt.bmp", textures::PaintDirt, EncodingOf(Header::Info, 24, Compression::None), 0},
    {"grass.bmp", textures::PaintGrass, EncodingOf(Header::Info, 32, Compression::None), 0},
    {"road.bmp", textures::PaintRoad, Rle8With64Colours(), 64},
    {"water.bmp", textures::PaintWater, EncodingOf(Header::Info, 16, Compression::Bitfields), 0},  // 5-6-5
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  for (const TextureFile& file : kFiles) {
    bmpwrite::Picture picture = file.paint();
    if (file.colours) picture = textures::Quantise(picture, file.colours);
    std::string error;
    const std::vector<uint8_t> bytes = bmpwrite::Encode(picture, file.encoding, &error);
    const std::string path = dir + "/" + file.name;
    if (bytes.empty() || !bmpwrite::WriteFile(path, bytes)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), bytes.empty() ? error.c_str() : "cannot write");
      return 1;
    }
  }
  return 0;
}
