// Helpers shared by the reader's tests: hand-made BMP bytes for the cases our
// writer will not produce, a scratch folder, reading with the seam answering
// the boxes, and counts of the process's descriptors and mappings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bitmap_reader.h"
#include "bmp_writer.h"
#include "seam.h"

namespace imagetest {

// A BMP file laid out field by field; nothing is checked, so it can be wrong
// in any way a test wants.
struct HandBmp {
  bool fileHeader = true;
  uint32_t headerSize = 40;  // 12 writes a core header; otherwise the info fields, padded to the size
  int32_t width = 1;
  int32_t height = 1;
  uint16_t planes = 1;
  uint16_t bitCount = 24;
  uint32_t compression = 0;
  uint32_t sizeImage = 0;
  uint32_t clrUsed = 0;
  std::vector<uint32_t> masks;    // written right after the header
  std::vector<uint32_t> palette;  // 0xRRGGBB; 4-byte entries, 3-byte after a core header
  std::vector<uint8_t> pixels;
  int64_t offBits = -1;           // bfOffBits; -1: where the pixels are written
};
std::vector<uint8_t> Build(const HandBmp& bmp);

// A fresh folder for this test program's files.
std::string ScratchDir();
// Writes `bytes` under ScratchDir() and returns the path.
std::string WriteScratch(const std::string& name, const std::vector<uint8_t>& bytes);

struct ReadOutcome {
  bool ok = false;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;                // the record's pixels
  std::vector<seam::BoxRecord> boxes;      // boxes the call asked for
  std::vector<seam::Call> trace;           // the platform calls it made
};
// Reads `path` with the seam answering any box; `prepare` runs after the
// seam is reset (to inject failures).
ReadOutcome Read(const std::string& path, void (*prepare)() = nullptr);

// The picture the reader must deliver for `picture` written as `encoding`,
// as a plain byte vector.
std::vector<uint8_t> ExpectedRgb(const bmpwrite::Picture& picture, const bmpwrite::Encoding& encoding);

// A width x height picture with at most `colors` distinct colours (0: any).
bmpwrite::Picture Pattern(int width, int height, int colors);

size_t OpenDescriptors();
// True under valgrind, which maps memory of its own and cannot go on with a
// read that faulted once a handler has mapped a page in its place (the guard
// over mapped file views relies on that).
bool UnderValgrind();
// Lines of /proc/self/maps that contain `naming` (all of them by default).
size_t Mappings(const std::string& naming = std::string());

}  // namespace imagetest
