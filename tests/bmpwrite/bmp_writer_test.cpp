// The writer checked against an independent decoder: ImageMagick reads every
// file back and must deliver exactly what Expected() promises.
#include "bmp_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using bmpwrite::Compression;
using bmpwrite::Encoding;
using bmpwrite::EncodingOf;
using bmpwrite::Header;
using bmpwrite::Picture;

// A picture of `colours` distinct colours laid out in runs of `run` pixels,
// so the RLE encoders get encoded runs and absolute runs; every fifth row black.
Picture Pattern(int width, int height, int colours, int run) {
  Picture p;
  p.width = width;
  p.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int k = (x / run + 3 * y + (x % 7 == 3 ? 1 : 0)) % colours;
      const bool black = y % 5 == 4 || k == 0;
      p.rgb.push_back(black ? 0 : static_cast<uint8_t>(40 + 53 * k));
      p.rgb.push_back(black ? 0 : static_cast<uint8_t>(255 - 17 * k));
      p.rgb.push_back(black ? 0 : static_cast<uint8_t>(11 * k * k));
    }
  }
  return p;
}

// Every pixel a different colour, so the direct-colour encodings lose low bits.
Picture Gradient(int width, int height) {
  Picture p;
  p.width = width;
  p.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      p.rgb.push_back(static_cast<uint8_t>(x * 255 / width));
      p.rgb.push_back(static_cast<uint8_t>(y * 255 / height));
      p.rgb.push_back(static_cast<uint8_t>(x * 31 + y * 7));
    }
  }
  return p;
}

// ImageMagick's decoding, top row first.
std::vector<uint8_t> DecodeWithImageMagick(const std::vector<uint8_t>& file) {
  char path[] = "/tmp/bmpwrite_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {};
  close(fd);
  std::vector<uint8_t> rgb;
  if (bmpwrite::WriteFile(path, file)) {
    const std::string command = std::string("convert 'BMP:") + path + "' -depth 8 rgb:- 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
      uint8_t buffer[4096];
      size_t got;
      while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) rgb.insert(rgb.end(), buffer, buffer + got);
      pclose(pipe);
    }
  }
  unlink(path);
  return rgb;
}

std::vector<uint8_t> TopRowFirst(const Picture& p) {
  std::vector<uint8_t> out;
  const size_t row = 3 * static_cast<size_t>(p.width);
  for (int y = p.height - 1; y >= 0; --y) out.insert(out.end(), p.rgb.begin() + y * row, p.rgb.begin() + (y + 1) * row);
  return out;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

struct Case {
  const char* name;
  Encoding encoding;
  int colours;  // 0: a gradient of distinct colours
  int run;
};

Encoding With(Encoding e, void (*change)(Encoding&)) {
  change(e);
  return e;
}

const Case kCases[] = {
    {"core 1", EncodingOf(Header::Core, 1), 2, 1},
    {"core 4", EncodingOf(Header::Core, 4), 16, 1},
    {"core 8", EncodingOf(Header::Core, 8), 200, 1},
    {"core 16", EncodingOf(Header::Core, 16), 0, 1},
    {"core 24", EncodingOf(Header::Core, 24), 0, 1},
    {"core 32", EncodingOf(Header::Core, 32), 0, 1},
    {"info 1", EncodingOf(Header::Info, 1), 2, 1},
    {"info 4", EncodingOf(Header::Info, 4), 16, 2},
    {"info 8", EncodingOf(Header::Info, 8), 256, 1},
    {"info 8 colorsUsed 16", With(EncodingOf(Header::Info, 8), [](Encoding& e) { e.colorsUsed = 16; }), 16, 1},
    {"info 4 colorsUsed 5", With(EncodingOf(Header::Info, 4), [](Encoding& e) { e.colorsUsed = 5; }), 5, 1},
    {"info 16 5-5-5", EncodingOf(Header::Info, 16), 0, 1},
    {"info 24", EncodingOf(Header::Info, 24), 0, 1},
    {"info 24 no image size", With(EncodingOf(Header::Info, 24), [](Encoding& e) { e.writeImageSize = false; }), 0, 1},
    {"info 32", EncodingOf(Header::Info, 32), 0, 1},
    {"bitfields 16 5-6-5", EncodingOf(Header::Info, 16, Compression::Bitfields), 0, 1},
    {"bitfields 32 BGR", With(EncodingOf(Header::Info, 32, Compression::Bitfields),
                              [](Encoding& e) { e.redMask = 0xFF, e.greenMask = 0xFF00, e.blueMask = 0xFF0000; }), 0, 1},
    {"top-down 8", With(EncodingOf(Header::Info, 8), [](Encoding& e) { e.topDown = true; }), 30, 1},
    {"top-down 24", With(EncodingOf(Header::Info, 24), [](Encoding& e) { e.topDown = true; }), 0, 1},
    {"rle8", EncodingOf(Header::Info, 8, Compression::Rle8), 9, 4},
    {"rle8 singles", EncodingOf(Header::Info, 8, Compression::Rle8), 200, 1},
    {"rle8 delta", With(EncodingOf(Header::Info, 8, Compression::Rle8), [](Encoding& e) { e.rleDelta = true; }), 9, 3},
    {"rle4", EncodingOf(Header::Info, 4, Compression::Rle4), 7, 3},
    {"rle4 singles", EncodingOf(Header::Info, 4, Compression::Rle4), 16, 1},
    {"rle4 delta", With(EncodingOf(Header::Info, 4, Compression::Rle4), [](Encoding& e) { e.rleDelta = true; }), 5, 2},
};

TEST(BmpWriter, ImageMagickDecodesWhatExpectedPromises) {
  // Widths 1 to 5 cover every row filler; 300 forces runs over the 255 limit.
  for (const Case& c : kCases) {
    for (int width : {1, 2, 3, 4, 5, 33, 300}) {
      const int height = width == 300 ? 3 : 11;
      const Picture p = c.colours ? Pattern(width, height, c.colours, width == 300 ? 100 : c.run) : Gradient(width, height);
      std::string error;
      const std::vector<uint8_t> file = bmpwrite::Encode(p, c.encoding, &error);
      ASSERT_FALSE(file.empty()) << c.name << " width " << width << ": " << error;
      EXPECT_EQ(DecodeWithImageMagick(file), TopRowFirst(bmpwrite::Expected(p, c.encoding)))
          << c.name << " width " << width;
      EXPECT_EQ(Le32(file, 2), file.size()) << c.name;

      // Without the file header the rest of the file is the same bytes.
      Encoding bare = c.encoding;
      bare.fileHeader = false;
      const std::vector<uint8_t> bareFile = bmpwrite::Encode(p, bare, &error);
      EXPECT_EQ(bareFile, std::vector<uint8_t>(file.begin() + 14, file.end())) << c.name;
    }
  }
}

TEST(BmpWriter, SixteenBitChannelsWidenByBitReplication) {
  Picture p;
  p.width = 3;
  p.height = 1;
  p.rgb = {255, 255, 255, 0x84, 0x42, 0x21, 8, 4, 0};
  const Picture e = bmpwrite::Expected(p, EncodingOf(Header::Info, 16));
  EXPECT_EQ(e.rgb, (std::vector<uint8_t>{255, 255, 255, 0x84, 0x42, 0x21, 8, 0, 0}));
  const Picture f = bmpwrite::Expected(p, EncodingOf(Header::Info, 16, Compression::Bitfields));
  EXPECT_EQ(f.rgb, (std::vector<uint8_t>{255, 255, 255, 0x84, 0x41, 0x21, 8, 4, 0}));
  Encoding e444 = EncodingOf(Header::Info, 16, Compression::Bitfields);
  e444.redMask = 0x0F00, e444.greenMask = 0x00F0, e444.blueMask = 0x000F;
  const Picture g = bmpwrite::Expected(p, e444);
  EXPECT_EQ(g.rgb, (std::vector<uint8_t>{255, 255, 255, 0x88, 0x44, 0x22, 0, 0, 0}));
}

TEST(BmpWriter, RleStreamsUseEveryEscape) {
  // One row: run of 4, three singles, four black, two and a single; then a black row, a plain row.
  Picture p;
  p.width = 11;
  p.height = 3;
  const uint8_t a[3] = {200, 0, 0}, b[3] = {0, 200, 0}, c[3] = {0, 0, 200}, k[3] = {0, 0, 0};
  const uint8_t* rows[3][11] = {{a, a, a, a, b, c, a, k, k, k, k},
                                {k, k, k, k, k, k, k, k, k, k, k},
                                {k, k, b, b, c, k, k, k, k, k, k}};
  for (auto& row : rows)
    for (const uint8_t* px : row) p.rgb.insert(p.rgb.end(), px, px + 3);

  Encoding e = EncodingOf(Header::Info, 8, Compression::Rle8);
  e.rleDelta = true;
  const std::vector<uint8_t> file = bmpwrite::Encode(p, e);
  ASSERT_FALSE(file.empty());
  const size_t pixels = Le32(file, 10);
  // Palette: black=0 (first, as delta asks), a=1, b=2, c=3.
  const std::vector<uint8_t> stream = {4, 1, 0, 3, 2, 3, 1, 0,  // encoded run, absolute run padded
                                       0, 0,                    // end of line skips the black tail
                                       0, 2, 2, 1,              // delta over the black row and two pixels
                                       2, 2, 1, 3, 0, 1};       // run, single, end of bitmap
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + pixels, file.end()), stream);
  EXPECT_EQ(DecodeWithImageMagick(file), TopRowFirst(p));
}

TEST(BmpWriter, RefusesWhatTheFormatCannotHold) {
  const Picture many = Pattern(20, 20, 20, 1);
  Encoding capped = EncodingOf(Header::Info, 8);
  capped.colorsUsed = 19;
  Encoding topDownRle = EncodingOf(Header::Info, 8, Compression::Rle8);
  topDownRle.topDown = true;
  Encoding wideMask = EncodingOf(Header::Info, 32, Compression::Bitfields);
  wideMask.redMask = 0x3FF00000, wideMask.greenMask = 0xFF00, wideMask.blueMask = 0xFF;
  const struct {
    const char* name;
    Encoding encoding;
  } refused[] = {
      {"20 colours in 4 bits", EncodingOf(Header::Info, 4)},
      {"20 colours in 19 entries", capped},
      {"core RLE", EncodingOf(Header::Core, 8, Compression::Rle8)},
      {"RLE8 at 4 bits", EncodingOf(Header::Info, 4, Compression::Rle8)},
      {"top-down RLE", topDownRle},
      {"bitfields at 24 bits", EncodingOf(Header::Info, 24, Compression::Bitfields)},
      {"mask wider than 8 bits", wideMask},
      {"bit count 2", EncodingOf(Header::Info, 2)},
  };
  for (const auto& r : refused) {
    std::string error;
    EXPECT_TRUE(bmpwrite::Encode(many, r.encoding, &error).empty()) << r.name;
    EXPECT_FALSE(error.empty()) << r.name;
  }
}

}  // namespace
