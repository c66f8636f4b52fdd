/*
 * Builds BMP byte streams and test pictures, writes them to a scratch folder, and runs the reader
 * on them under the seam. Bytes usually go from Build through WriteScratch to Read, which copies
 * the reader's picture, boxes and trace into a plain value and frees the C record. The folder is
 * made on first use and shared by the whole process. The counting functions read /proc, so a test
 * can compare the process before and after a read.
 */
#include "image_test_support.h"

#include <dirent.h>
#include <ftw.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace imagetest {
namespace {

using bmpwrite::Put16;
using bmpwrite::Put32;

// A nonzero result stops the nftw walk, so the first entry that cannot be removed ends the
// clean-up.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

}  // namespace

std::vector<uint8_t> Build(const HandBmp& b) {
  std::vector<uint8_t> out;
  if (b.fileHeader) {
    out = {'B', 'M'};
    Put32(out, 0);  // bfSize, not read
    Put32(out, 0);
    Put32(out, 0);  // bfOffBits, patched below
  }
  size_t header = out.size();
  Put32(out, b.headerSize);
  if (b.headerSize == 12) {
    Put16(out, static_cast<uint32_t>(b.width));
    Put16(out, static_cast<uint32_t>(b.height));
    Put16(out, b.planes);
    Put16(out, b.bitCount);
  } else {
    Put32(out, static_cast<uint32_t>(b.width));
    Put32(out, static_cast<uint32_t>(b.height));
    Put16(out, b.planes);
    Put16(out, b.bitCount);
    Put32(out, b.compression);
    Put32(out, b.sizeImage);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, b.clrUsed);
    Put32(out, 0);
    // Pads the 40 bytes of fields with zeros, 84 of them for size 124. A size below 40, such as 0,
    // still keeps all 40, so the fields are never cut.
    out.resize(header + (b.headerSize > 40 ? b.headerSize : 40), 0);
  }
  for (uint32_t mask : b.masks) Put32(out, mask);
  for (uint32_t rgb : b.palette) {
    out.push_back(static_cast<uint8_t>(rgb));
    out.push_back(static_cast<uint8_t>(rgb >> 8));
    out.push_back(static_cast<uint8_t>(rgb >> 16));
    if (b.headerSize != 12) out.push_back(0);
  }
  // Taken before the pixels are appended, so the size so far is where they start: 14 + 40 + 256 *
  // 4 = 1078 for a full 8-bit palette.
  uint32_t offBits = b.offBits >= 0 ? static_cast<uint32_t>(b.offBits) : static_cast<uint32_t>(out.size());
  if (b.fileHeader) {
    for (int i = 0; i < 4; ++i) out[10 + i] = static_cast<uint8_t>(offBits >> (8 * i));
  }
  out.insert(out.end(), b.pixels.begin(), b.pixels.end());
  return out;
}

std::string ScratchDir() {
  static std::string dir;
  if (dir.empty()) {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/varngl_image_XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) abort();
    dir = pattern;
    // Registered after `dir` is constructed, so it runs before the string is destroyed. FTW_DEPTH
    // visits contents before their folder, which remove() needs empty; FTW_PHYS keeps the walk
    // from following links.
    atexit([] { nftw(dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); });
  }
  return dir;
}

std::string WriteScratch(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = ScratchDir() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close(), so a failed flush aborts too.
  if (!out) abort();
  return path;
}

ReadOutcome Read(const std::string& path, void (*prepare)()) {
  seam::Reset();
  seam::QueueBoxAnswer(IDOK);
  seam::QueueBoxAnswer(IDOK);  // a second box would be recorded, never shown
  if (prepare != nullptr) prepare();
  RgbImage* image = ReadBitmapFile(path.c_str());
  ReadOutcome out;
  out.boxes = seam::Boxes();
  out.trace = seam::Trace();
  if (image != nullptr) {
    out.ok = true;
    out.width = image->width;
    out.height = image->height;
    // Unsigned arithmetic: an area of 2^28 gives 805306368 bytes, which fits 32 bits.
    size_t bytes = image->width > 0 && image->height > 0 ? 3u * image->width * image->height : 0;
    out.rgb.assign(image->pixels, image->pixels + bytes);
    free(image->pixels);
    free(image);
  }
  return out;
}

std::vector<uint8_t> ExpectedRgb(const bmpwrite::Picture& picture, const bmpwrite::Encoding& encoding) {
  return bmpwrite::Expected(picture, encoding).rgb;
}

bmpwrite::Picture Pattern(int width, int height, int colors) {
  bmpwrite::Picture p;
  p.width = width;
  p.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // At x = 2, y = 3 this is 14 + 9 + 6 = 29, giving the bytes 60, 23, 226.
      uint32_t i = static_cast<uint32_t>(x * 7 + y * 3 + x * y);
      if (colors > 0) i %= static_cast<uint32_t>(colors);
      // Distinct for distinct i below 256, and no channel stays constant.
      p.rgb.push_back(static_cast<uint8_t>(i * 37 + 11));
      p.rgb.push_back(static_cast<uint8_t>(i * 91 + 200));
      p.rgb.push_back(static_cast<uint8_t>(255 - i));
    }
  }
  return p;
}

// Also counts ".", ".." and the descriptor opendir itself holds, so only differences between two
// calls mean anything.
size_t OpenDescriptors() {
  size_t count = 0;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return 0;
  while (readdir(dir) != nullptr) ++count;
  closedir(dir);
  return count;
}

// An empty `naming` is found at position 0 of every line, so all are counted.
size_t Mappings(const std::string& naming) {
  std::ifstream maps("/proc/self/maps");
  size_t count = 0;
  std::string line;
  while (std::getline(maps, line)) count += line.find(naming) != std::string::npos ? 1 : 0;
  return count;
}

bool UnderValgrind() { return Mappings("vgpreload") > 0; }

}  // namespace imagetest
