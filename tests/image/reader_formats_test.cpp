// Pictures written in every encoding come back from ReadBitmapFile pixel for
// pixel, bottom row first, with no box shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "image_test_support.h"

using bmpwrite::Compression;
using bmpwrite::Encoding;
using bmpwrite::Header;
using bmpwrite::Picture;
using imagetest::HandBmp;

namespace {

void ExpectReadsBack(const Picture& picture, const Encoding& encoding) {
  std::string error;
  std::vector<uint8_t> bytes = bmpwrite::Encode(picture, encoding, &error);
  ASSERT_FALSE(bytes.empty()) << error;
  imagetest::ReadOutcome out = imagetest::Read(imagetest::WriteScratch("fixture.bmp", bytes));
  ASSERT_TRUE(out.ok) << (out.boxes.empty() ? "" : out.boxes[0].text);
  EXPECT_EQ(out.width, picture.width);
  EXPECT_EQ(out.height, picture.height);
  EXPECT_EQ(out.rgb, imagetest::ExpectedRgb(picture, encoding));
  EXPECT_TRUE(out.boxes.empty());
}

TEST(ReaderFormats, EveryHeaderKindBitCountAndRowFiller) {
  for (Header header : {Header::Core, Header::Info}) {
    for (bool fileHeader : {true, false}) {
      for (int bits : {1, 4, 8, 16, 24, 32}) {
        for (int width = 1; width <= 5; ++width) {
          SCOPED_TRACE((header == Header::Core ? "core" : "info") + std::string(fileHeader ? " BM" : " bare") +
                       " bits " + std::to_string(bits) + " width " + std::to_string(width));
          Encoding e;
          e.header = header;
          e.fileHeader = fileHeader;
          e.bitCount = bits;
          ExpectReadsBack(imagetest::Pattern(width, 3, bits <= 8 ? 1 << bits : 0), e);
        }
      }
    }
  }
}

TEST(ReaderFormats, WideRowsOfEveryBitCount) {
  // Long enough for the conversion's and the copy's whole-block steps, with
  // a ragged end: 133 = 2 x 64 + 5 pixels.
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE("bits " + std::to_string(bits));
    Encoding e;
    e.bitCount = bits;
    ExpectReadsBack(imagetest::Pattern(133, 3, bits <= 8 ? 1 << bits : 0), e);
  }
}

TEST(ReaderFormats, PicturesOfFourMebibytesAndMoreReadBack) {
  // Files this large are mapped instead of copied, and outputs this large
  // are stored past the caches; rows of 1184 pixels all start 16-byte
  // aligned, rows of 1187 mostly do not.
  for (int width : {1184, 1187}) {
    SCOPED_TRACE("width " + std::to_string(width));
    Encoding e;
    e.bitCount = 24;
    ExpectReadsBack(imagetest::Pattern(width, 1200, 0), e);
  }
}

TEST(ReaderFormats, EightBitColourCountsWithAndWithoutFileHeader) {
  // 0 means a full table of 256; 16 puts the pixels right after 16 entries.
  for (uint32_t used : {0u, 16u}) {
    for (bool fileHeader : {true, false}) {
      SCOPED_TRACE("biClrUsed " + std::to_string(used) + (fileHeader ? " BM" : " bare"));
      Encoding e;
      e.bitCount = 8;
      e.colorsUsed = used;
      e.fileHeader = fileHeader;
      e.writeImageSize = false;
      ExpectReadsBack(imagetest::Pattern(7, 5, 16), e);
    }
  }
}

TEST(ReaderFormats, CoreHeaderWithAll256ThreeByteEntries) {
  Picture p;
  p.width = 16;
  p.height = 16;
  for (int i = 0; i < 256; ++i) {
    p.rgb.push_back(static_cast<uint8_t>(i));
    p.rgb.push_back(static_cast<uint8_t>(255 - i));
    p.rgb.push_back(static_cast<uint8_t>(i * 73));
  }
  for (bool fileHeader : {true, false}) {
    Encoding e;
    e.header = Header::Core;
    e.fileHeader = fileHeader;
    e.bitCount = 8;
    ExpectReadsBack(p, e);
  }
}

TEST(ReaderFormats, RleFromOurWriter) {
  // Runs, absolute runs, black stretches skipped by delta and end of line.
  Picture p = imagetest::Pattern(13, 6, 3);
  for (size_t i = 0; i < p.rgb.size(); i += 3) {
    if ((i / 3) % 13 < 5 || (i / 3) / 13 == 4) p.rgb[i] = p.rgb[i + 1] = p.rgb[i + 2] = 0;
  }
  for (Compression c : {Compression::Rle8, Compression::Rle4}) {
    for (bool delta : {false, true}) {
      SCOPED_TRACE(std::string(c == Compression::Rle8 ? "RLE8" : "RLE4") + (delta ? " with delta" : ""));
      Encoding e;
      e.bitCount = c == Compression::Rle8 ? 8 : 4;
      e.compression = c;
      e.rleDelta = delta;
      ExpectReadsBack(p, e);
    }
  }
}

// Hand-made RLE streams, one escape or edge at a time. Palette entry 0 is
// white so that pixels the stream never sets (black, '.') stand out.
struct RleCase {
  const char* name;
  uint32_t compression;
  int width;
  int height;
  std::vector<uint8_t> stream;
  const char* expected;  // rows bottom first, '.' black, digits palette indices
  uint32_t sizeImage = 0;
};

const uint32_t kRlePalette[] = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};

std::vector<uint8_t> RgbOf(const char* rows) {
  std::vector<uint8_t> rgb;
  for (const char* c = rows; *c != '\0'; ++c) {
    if (*c == '|') continue;
    uint32_t colour = *c == '.' ? 0 : kRlePalette[*c - '0'];
    rgb.push_back(static_cast<uint8_t>(colour >> 16));
    rgb.push_back(static_cast<uint8_t>(colour >> 8));
    rgb.push_back(static_cast<uint8_t>(colour));
  }
  return rgb;
}

TEST(ReaderFormats, RleEscapesAndClipping) {
  const RleCase cases[] = {
      {"encoded runs and end of line", BI_RLE8, 4, 2, {3, 1, 0, 0, 2, 2, 0, 1}, "111.|22.."},
      {"absolute run padded to a word", BI_RLE8, 4, 1, {0, 3, 1, 2, 3, 0, 1, 1, 0, 1}, "1231"},
      {"delta right and up", BI_RLE8, 4, 2, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}, "1...|...2"},
      {"end of bitmap ends the stream", BI_RLE8, 4, 2, {2, 1, 0, 1, 2, 2}, "11..|...."},
      {"run past the row is clipped, not wrapped", BI_RLE8, 4, 2, {6, 1, 0, 0, 1, 2, 0, 1}, "1111|2..."},
      {"rows past the picture are dropped", BI_RLE8, 2, 2, {2, 1, 0, 0, 2, 2, 0, 0, 2, 3, 0, 1}, "11|22"},
      {"delta past the picture", BI_RLE8, 2, 2, {1, 3, 0, 2, 0, 9, 2, 1}, "3.|.."},
      {"stream without end of bitmap", BI_RLE8, 3, 2, {2, 1}, "11.|..."},
      {"absolute run cut by the end of the file", BI_RLE8, 4, 1, {0, 5, 1, 2}, "12.."},
      {"index beyond the palette is black", BI_RLE8, 3, 1, {2, 9, 1, 1, 0, 1}, "..1"},
      {"biSizeImage bounds the stream", BI_RLE8, 2, 2, {2, 1, 0, 0, 2, 2, 0, 1}, "11|..", 4},
      {"RLE4 run alternates nibbles", BI_RLE4, 5, 1, {5, 0x12, 0, 1}, "12121"},
      {"RLE4 absolute run padded to a word", BI_RLE4, 6, 1, {0, 5, 0x12, 0x31, 0x20, 0, 1, 0x33, 0, 1}, "123123"},
      {"RLE4 end of line and delta", BI_RLE4, 4, 3, {2, 0x31, 0, 0, 0, 2, 1, 1, 1, 0x20, 0, 1}, "31..|....|.2.."},
      {"RLE4 run past the row", BI_RLE4, 3, 1, {9, 0x13, 0, 1}, "131"},
      {"long runs, eight pixels at a time", BI_RLE8, 21, 1, {19, 2, 2, 3, 0, 1}, "222222222222222222233"},
      {"long RLE4 run, eight pixels at a time", BI_RLE4, 21, 1, {19, 0x12, 2, 0x30, 0, 1},
       "121212121212121212130"},
      // Black written as the stream passes over it: deltas within a row and
      // into the next, the rest of a row, all after the end.
      {"short runs between skips", BI_RLE8, 12, 2, {1, 1, 0, 2, 1, 0, 1, 2, 0, 0, 2, 3, 0, 2, 1, 0, 1, 1, 0, 1},
       "1.2.........|33.1........"},
      {"RLE4 short runs between skips", BI_RLE4, 10, 1, {3, 0x12, 0, 2, 2, 0, 1, 0x30, 0, 1}, "121..3...."},
  };
  for (const RleCase& c : cases) {
    SCOPED_TRACE(c.name);
    HandBmp b;
    b.width = c.width;
    b.height = c.height;
    b.bitCount = c.compression == BI_RLE8 ? 8 : 4;
    b.compression = c.compression;
    b.sizeImage = c.sizeImage != 0 ? c.sizeImage : 1000;  // larger than the file: the reader bounds it
    b.palette.assign(std::begin(kRlePalette), std::end(kRlePalette));
    b.clrUsed = 4;
    b.pixels = c.stream;
    imagetest::ReadOutcome out = imagetest::Read(imagetest::WriteScratch("rle.bmp", imagetest::Build(b)));
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.rgb, RgbOf(c.expected));
  }
}

TEST(ReaderFormats, BitfieldMasks) {
  struct MaskCase {
    int bits;
    uint32_t red, green, blue;
  };
  const MaskCase cases[] = {
      {16, 0xF800, 0x07E0, 0x001F},            // 5-6-5
      {16, 0x7C00, 0x03E0, 0x001F},            // 5-5-5 spelled out
      {16, 0x0F00, 0x00F0, 0x000F},            // 4-4-4
      {32, 0x00FF0000, 0x0000FF00, 0x000000FF},
      {32, 0x000000FF, 0x0000FF00, 0x00FF0000},  // red in the low byte
      {32, 0x3F000000, 0x00007F00, 0x00000007},  // narrow and scattered
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + " bits, red mask " + std::to_string(c.red));
    for (bool fileHeader : {true, false}) {
      Encoding e;
      e.bitCount = c.bits;
      e.compression = Compression::Bitfields;
      e.redMask = c.red;
      e.greenMask = c.green;
      e.blueMask = c.blue;
      e.fileHeader = fileHeader;
      ExpectReadsBack(imagetest::Pattern(5, 4, 0), e);
    }
  }
}

TEST(ReaderFormats, MasksWiderThanEightBitsKeepTheirTopBits) {
  HandBmp b;
  b.bitCount = 32;
  b.compression = BI_BITFIELDS;
  b.width = 2;
  b.masks = {0x3FF00000, 0x000FFC00, 0x000003FF};  // 10-10-10
  uint32_t pixels[2] = {1023u << 20 | 512u << 10 | 3u, 4u << 20 | 1023u << 10 | 1020u};
  for (uint32_t px : pixels) {
    for (int i = 0; i < 4; ++i) b.pixels.push_back(static_cast<uint8_t>(px >> (8 * i)));
  }
  imagetest::ReadOutcome out = imagetest::Read(imagetest::WriteScratch("wide.bmp", imagetest::Build(b)));
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.rgb, (std::vector<uint8_t>{255, 128, 0, 1, 255, 255}));
}

TEST(ReaderFormats, SixteenBitsWidenByBitReplication) {
  HandBmp b;
  b.bitCount = 16;
  b.width = 3;
  // 5-5-5: (31, 0, 16), (1, 30, 31), (0, 0, 0)
  uint16_t pixels[3] = {31 << 10 | 16, 1 << 10 | 30 << 5 | 31, 0};
  for (uint16_t px : pixels) {
    b.pixels.push_back(static_cast<uint8_t>(px));
    b.pixels.push_back(static_cast<uint8_t>(px >> 8));
  }
  b.pixels.resize(8);  // row rounded up to 4 bytes
  imagetest::ReadOutcome out = imagetest::Read(imagetest::WriteScratch("555.bmp", imagetest::Build(b)));
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.rgb, (std::vector<uint8_t>{255, 0, 132, 8, 247, 255, 0, 0, 0}));
}

TEST(ReaderFormats, TopDownFilesComeBottomRowFirst) {
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE("bits " + std::to_string(bits));
    Encoding e;
    e.bitCount = bits;
    e.topDown = true;
    ExpectReadsBack(imagetest::Pattern(5, 4, bits <= 8 ? 1 << bits : 0), e);
  }
}

TEST(ReaderFormats, LongRowsAndColumnsRead) {
  // Only the area is bounded; a 20000-pixel side is the GL's matter.
  for (int bits : {1, 8, 24}) {
    for (bool row : {true, false}) {
      SCOPED_TRACE("bits " + std::to_string(bits) + (row ? " 20000 x 1" : " 1 x 20000"));
      Encoding e;
      e.bitCount = bits;
      ExpectReadsBack(imagetest::Pattern(row ? 20000 : 1, row ? 1 : 20000, bits <= 8 ? 1 << bits : 0), e);
    }
  }
}

TEST(ReaderFormats, SparseRleUpToTheAreaAnyStreamMayClaim) {
  // 4096 x 4096 from an end-of-bitmap escape alone: every pixel black.
  HandBmp b;
  b.bitCount = 8;
  b.compression = BI_RLE8;
  b.width = 4096;
  b.height = 4096;
  b.palette = {0xFFFFFF};
  b.clrUsed = 1;
  b.pixels = {0, 1};
  imagetest::ReadOutcome out = imagetest::Read(imagetest::WriteScratch("sparse.bmp", imagetest::Build(b)));
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.rgb.size(), size_t{3} * 4096 * 4096);
  EXPECT_TRUE(std::all_of(out.rgb.begin(), out.rgb.end(), [](uint8_t v) { return v == 0; }));
}

TEST(ReaderFormats, PaletteIndexBeyondTheEntriesHeldIsBlack) {
  HandBmp b;
  b.bitCount = 8;
  b.width = 3;
  b.clrUsed = 2;
  b.palette = {0x102030, 0x405060};
  b.pixels = {1, 2, 255, 0};
  for (bool fileHeader : {true, false}) {
    b.fileHeader = fileHeader;
    imagetest::ReadOutcome out = imagetest::Read(imagetest::WriteScratch("index.bmp", imagetest::Build(b)));
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.rgb, (std::vector<uint8_t>{0x40, 0x50, 0x60, 0, 0, 0, 0, 0, 0}));
  }
}

}  // namespace
