// The icon maker's deflate compressor, read back by gzip: runs longer than
// the longest match, data with no repeats, every byte value, repeats just
// inside and just outside the 32 KB window, and the empty input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "deflate.h"
#include "tool_output.h"

namespace {

uint32_t Crc32(const std::vector<uint8_t>& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t byte : data) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// `data` through Deflate, wrapped as a gzip file and unpacked by gzip.
std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> file = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};  // deflate, no name, no time, Unix
  const std::vector<uint8_t> compressed = icon::Deflate(data);
  file.insert(file.end(), compressed.begin(), compressed.end());
  PutLe32(file, Crc32(data));
  PutLe32(file, static_cast<uint32_t>(data.size()));
  const std::string path = "/tmp/deflate_test_" + std::to_string(getpid()) + ".gz";
  EXPECT_TRUE(bmpwrite::WriteFile(path, file));
  std::vector<uint8_t> out = tooltest::ReadCommand("gzip -dc '" + path + "' 2>&1");
  std::remove(path.c_str());
  return out;
}

std::vector<uint8_t> Random(size_t size, uint32_t seed) {
  std::vector<uint8_t> out(size);
  for (uint8_t& byte : out) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(seed >> 24);
  }
  return out;
}

TEST(Deflate, GzipReadsBackWhatItCompressed) {
  std::vector<uint8_t> everyByte;
  for (int repeat = 0; repeat < 3; ++repeat)
    for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<uint8_t>(b));
  // A random block, then a run of every match length from 3 to 258 of it.
  const std::vector<uint8_t> block = Random(1000, 1);
  std::vector<uint8_t> lengths = block;
  for (size_t length = 3; length <= 258; ++length) {
    for (size_t i = 0; i < length; ++i) lengths.push_back(block[i]);
    lengths.push_back(static_cast<uint8_t>(length));  // breaks the match
  }
  // Random bytes whose first 5000 come again `distance` bytes later.
  auto repeatedAt = [](size_t distance) {
    std::vector<uint8_t> v = Random(distance + 5000, 7);
    std::copy(v.begin(), v.begin() + 5000, v.begin() + static_cast<std::ptrdiff_t>(distance));
    return v;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> data;
  } cases[] = {
      {"empty", {}},
      {"one byte", {42}},
      {"zeros", std::vector<uint8_t>(100000, 0)},
      {"random", Random(100000, 3)},
      {"every byte value", everyByte},
      {"every match length", lengths},
      {"a repeat at the window's far end", repeatedAt(32768)},
      {"a repeat just past the window", repeatedAt(32769)},
      {"a repeat far past the window", repeatedAt(40000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(RoundTrip(c.data) == c.data);
  }
  // Repeats compress; data without any stays near its size.
  EXPECT_LT(icon::Deflate(std::vector<uint8_t>(100000, 0)).size(), 1000u);
  EXPECT_LT(icon::Deflate(repeatedAt(32768)).size(), 32768u * 9 / 8 + 200);
}

}  // namespace
