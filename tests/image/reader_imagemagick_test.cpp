// Files written by a program we did not write: ImageMagick's BMP2 (core
// header) and BMP3 (info header) writers, with palettes and RLE, read by our
// reader and compared pixel for pixel with ImageMagick's own decoding.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "image_test_support.h"
#include "peer.h"
#include "program_texts.h"

namespace {

// A picture with long runs for RLE and enough colours to need a palette.
std::vector<uint8_t> SourcePpm(int width, int height) {
  std::string head = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  std::vector<uint8_t> ppm(head.begin(), head.end());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int band = (x / 6 + y / 4) % 9;
      ppm.push_back(static_cast<uint8_t>(band * 28));
      ppm.push_back(static_cast<uint8_t>(255 - y * 9));
      ppm.push_back(static_cast<uint8_t>((x * 5) & 0xF0));
    }
  }
  return ppm;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ImageMagick's convert; its refusal fails the test with its message.
::testing::AssertionResult Convert(const std::string& arguments) {
  const std::string command = "convert " + arguments;
  const peer::Result result = peer::Run(command);
  if (result.Ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << peer::Describe(command, result);
}

struct MagickCase {
  const char* options;  // before the output name
  const char* format;   // ImageMagick's output format prefix
  uint32_t headerSize;  // what the file must turn out to be
  uint16_t bitCount;
  uint32_t compression;
};

TEST(ReaderImageMagick, SamePixelsAsImageMagickDecodes) {
  const MagickCase cases[] = {
      {"", "BMP2", 12, 24, BI_RGB},
      {"-type Palette", "BMP2", 12, 8, BI_RGB},
      {"-colors 16 -type Palette", "BMP2", 12, 4, BI_RGB},
      {"-monochrome", "BMP2", 12, 1, BI_RGB},
      {"", "BMP3", 40, 24, BI_RGB},
      {"-compress None -type Palette", "BMP3", 40, 8, BI_RGB},
      {"-compress None -colors 16 -type Palette", "BMP3", 40, 4, BI_RGB},
      {"-colors 2 -type Palette", "BMP3", 40, 1, BI_RGB},
      {"-type Palette", "BMP3", 40, 8, BI_RLE8},
      {"-compress RLE -colors 16 -type Palette", "BMP3", 40, 8, BI_RLE8},
  };
  const int width = 37, height = 23;  // odd sizes: every row has filler
  std::string dir = imagetest::ScratchDir();
  std::string source = imagetest::WriteScratch("source.ppm", SourcePpm(width, height));
  for (const MagickCase& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.options);
    std::string bmp = dir + "/magick.bmp";
    std::string rgb = dir + "/magick.rgb";
    ASSERT_TRUE(Convert(source + " " + c.options + " " + c.format + ":" + bmp));
    std::vector<uint8_t> file = ReadAll(bmp);
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file[14], c.headerSize);
    EXPECT_EQ(file[c.headerSize == 12 ? 24 : 28], c.bitCount);
    if (c.headerSize == 40) {
      EXPECT_EQ(file[30], c.compression);
    }
    ASSERT_TRUE(Convert(bmp + " -depth 8 rgb:" + rgb));
    std::vector<uint8_t> topFirst = ReadAll(rgb);
    ASSERT_EQ(topFirst.size(), 3u * width * height);

    imagetest::ReadOutcome out = imagetest::Read(bmp);
    ASSERT_TRUE(out.ok) << (out.boxes.empty() ? "" : out.boxes[0].text);
    ASSERT_EQ(out.width, width);
    ASSERT_EQ(out.height, height);
    for (int y = 0; y < height; ++y) {
      const uint8_t* ours = out.rgb.data() + 3 * width * y;
      const uint8_t* theirs = topFirst.data() + 3 * width * (height - 1 - y);
      ASSERT_TRUE(std::equal(ours, ours + 3 * width, theirs)) << "row " << y << " from the bottom";
    }
  }
}

TEST(ReaderImageMagick, VersionFiveHeaderIsAnUnknownFormat) {
  std::string source = imagetest::WriteScratch("source5.ppm", SourcePpm(8, 8));
  std::string bmp = imagetest::ScratchDir() + "/v5.bmp";
  ASSERT_TRUE(Convert(source + " BMP:" + bmp));
  imagetest::ReadOutcome out = imagetest::Read(bmp);
  EXPECT_FALSE(out.ok);
  ASSERT_EQ(out.boxes.size(), 1u);
  EXPECT_EQ(out.boxes[0].text, texts::kUnknownFormat.text);
}

}  // namespace
