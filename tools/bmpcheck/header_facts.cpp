#include "header_facts.h"

#include <fcntl.h>
#include <unistd.h>

#include "winapi.h"

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;

const struct {
  uint32_t size;
  const char* words;
} kHeaderKinds[] = {{12, "12-byte core header"}, {40, "40-byte info header"}};

const struct {
  uint32_t compression;
  const char* words;
} kCompressions[] = {{BI_RGB, "uncompressed"}, {BI_RLE8, "RLE8"}, {BI_RLE4, "RLE4"}, {BI_BITFIELDS, "bitfields"}};

// Headers that image tools write and the program refuses: OS/2 2.x (16 or
// 64 bytes) and Windows' versions 2 to 5 (52, 56, 108 and 124 bytes), which
// ImageMagick and GIMP write unless told otherwise.
const uint32_t kLargerHeaders[] = {16, 52, 56, 64, 108, 124};

const char kRemedy[] =
    "write it with a 40-byte info header, e.g. `convert in.png BMP3:out.bmp`, or GIMP's 'Do not write colour "
    "space information'";

uint16_t Le16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t Le32(const uint8_t* at) { return Le16(at) | static_cast<uint32_t>(Le16(at + 2)) << 16; }

}  // namespace

HeaderFacts ReadHeaderFacts(const char* path) {
  HeaderFacts facts;
  // Never waits: a FIFO put in the file's place meanwhile opens at once.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return facts;
  uint8_t bytes[kFileHeaderBytes + kInfoHeaderBytes] = {};
  ssize_t got = pread(fd, bytes, sizeof bytes, 0);
  close(fd);
  size_t length = got > 0 ? static_cast<size_t>(got) : 0;
  size_t at = length >= 2 && bytes[0] == 'B' && bytes[1] == 'M' ? kFileHeaderBytes : 0;
  if (length < at + 4) return facts;
  const uint8_t* h = bytes + at;
  facts.known = true;
  facts.size = Le32(h);
  if (facts.size == 12 && length >= at + 12) {
    facts.width = Le16(h + 4);
    facts.rows = Le16(h + 6);
    facts.bitCount = Le16(h + 10);
  }
  if (facts.size == 40 && length >= at + 20) {
    facts.width = static_cast<int32_t>(Le32(h + 4));
    int64_t height = static_cast<int32_t>(Le32(h + 8));
    facts.rows = height < 0 ? -height : height;
    facts.bitCount = Le16(h + 14);
    facts.compression = Le32(h + 16);
  }
  return facts;
}

std::string DescribeHeader(const HeaderFacts& facts) {
  std::string words = std::to_string(facts.bitCount) + (facts.bitCount == 1 ? " bit per pixel" : " bits per pixel");
  for (const auto& c : kCompressions) {
    if (c.compression == facts.compression) words += std::string(", ") + c.words;
  }
  for (const auto& kind : kHeaderKinds) {
    if (kind.size == facts.size) words += std::string(", ") + kind.words;
  }
  return words;
}

std::string HeaderRemedy(const HeaderFacts& facts) {
  if (!facts.known) return "";
  for (uint32_t size : kLargerHeaders) {
    if (size == facts.size) return "a " + std::to_string(size) + "-byte header: " + kRemedy;
  }
  return "";
}
