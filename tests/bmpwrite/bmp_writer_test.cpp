// The writer checked against two independent decoders: ImageMagick reads
// every file back and must deliver exactly what Expected() promises, and the
// RLE files are read again by a small decoder of our own, which no package
// update can change under the test.
//
// ImageMagick 6.9.11.60+dfsg-1.6+deb12u17 (Debian 12's security update)
// refuses a valid RLE file whose end-of-bitmap escape comes before the last
// pixel ("unexpected end-of-file ... ReadBMPImage", exit status 1, no
// picture), which the writer's delta encoding gives whenever the picture
// ends in black; the build before it exited 1 as well but still wrote the
// picture. Only that refusal is accepted, and only for such files: any
// other is a failure, with ImageMagick's message.
#include "bmp_writer.h"
#include "peer.h"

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

// ImageMagick's decoding, top row first, in `out`; its status and message
// in the rest.
peer::Result DecodeWithImageMagick(const std::vector<uint8_t>& file) {
  char path[] = "/tmp/bmpwrite_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {};
  close(fd);
  peer::Result result;
  if (bmpwrite::WriteFile(path, file)) {
    result = peer::Run("convert " + peer::Quote(std::string("BMP:") + path) + " -depth 8 rgb:-");
  } else {
    result.err = std::string("could not write ") + path;
  }
  unlink(path);
  return result;
}

// An RLE8 or RLE4 stream read strictly: every escape, every run kept inside
// its row and the picture, padding where the format puts it, the end of
// bitmap as the last two bytes. Pixels the stream never sets stay index 0.
struct RleRead {
  std::vector<uint8_t> indices;  // width * height, bottom row first
  bool endsEarly = false;        // the end of bitmap came before the last pixel
  std::string error;             // empty when the stream is sound
};

RleRead ReadRle(const std::vector<uint8_t>& s, int width, int height, int bits) {
  RleRead r;
  r.indices.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  int x = 0, y = 0;
  size_t at = 0;
  // Sets `count` pixels from the cursor on, the i-th to valueOf(i).
  auto put = [&](int count, auto valueOf) {
    if (y >= height) {
      r.error = "pixels after the last row";
    } else if (count > width - x) {
      r.error = "run past the end of row " + std::to_string(y);
    } else {
      for (int i = 0; i < count; ++i) r.indices[static_cast<size_t>(y) * width + x++] = valueOf(i);
    }
  };
  auto nibble = [](uint8_t byte, int i) { return static_cast<uint8_t>(i % 2 ? byte & 15 : byte >> 4); };
  while (r.error.empty()) {
    if (s.size() - at < 2) {
      r.error = "no end of bitmap";
      break;
    }
    const int count = s[at], code = s[at + 1];
    at += 2;
    if (count > 0) {  // an encoded run: one value, or a pair of nibbles taken in turn
      const uint8_t value = static_cast<uint8_t>(code);
      put(count, [&](int i) { return bits == 8 ? value : nibble(value, i); });
    } else if (code == 0) {  // end of line
      x = 0;
      if (++y > height) r.error = "end of line past the last row";
    } else if (code == 1) {  // end of bitmap
      if (at != s.size()) r.error = "bytes after the end of bitmap";
      r.endsEarly = y < height && !(y == height - 1 && x == width);
      break;
    } else if (code == 2) {  // delta
      if (s.size() - at < 2) {
        r.error = "delta cut short";
        break;
      }
      x += s[at], y += s[at + 1];
      at += 2;
      if (x > width || y >= height) r.error = "delta out of the picture";
    } else {  // an absolute run of `code` pixels, padded to a 16-bit boundary
      const size_t bytes = bits == 8 ? code : (code + 1) / 2, padded = bytes + bytes % 2;
      if (s.size() - at < padded) {
        r.error = "absolute run cut short";
        break;
      }
      const uint8_t* run = &s[at];
      put(code, [&](int i) { return bits == 8 ? run[i] : nibble(run[i / 2], i); });
      at += padded;
    }
  }
  return r;
}

// The decoder itself, on streams made by hand: each escape, and each fault
// it must refuse rather than read past.
TEST(RleDecoder, ReadsHandMadeStreams) {
  const struct {
    const char* name;
    int bits, width, height;
    std::vector<uint8_t> stream;
    std::vector<uint8_t> indices;  // bottom row first
    bool endsEarly;
  } streams[] = {
      {"rle8 encoded runs, end of line", 8, 3, 2, {3, 5, 0, 0, 2, 7, 1, 8, 0, 1}, {5, 5, 5, 7, 7, 8}, false},
      {"rle8 end of line after the last row", 8, 2, 1, {2, 4, 0, 0, 0, 1}, {4, 4}, false},
      {"rle8 absolute run, odd, padded", 8, 3, 1, {0, 3, 1, 2, 3, 0, 0, 1}, {1, 2, 3}, false},
      {"rle8 absolute run, even", 8, 4, 1, {0, 4, 1, 2, 3, 4, 0, 1}, {1, 2, 3, 4}, false},
      {"rle8 early end of line", 8, 4, 2, {2, 6, 0, 0, 4, 7, 0, 1}, {6, 6, 0, 0, 7, 7, 7, 7}, false},
      {"rle8 delta, early end of bitmap", 8, 4, 3, {1, 9, 0, 2, 2, 1, 1, 8, 0, 1},
       {9, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0}, true},
      {"rle8 end of bitmap inside the last row", 8, 3, 1, {1, 9, 0, 1}, {9, 0, 0}, true},
      {"rle4 encoded run, odd count", 4, 5, 1, {5, 0x12, 0, 1}, {1, 2, 1, 2, 1}, false},
      {"rle4 encoded run of one", 4, 2, 1, {1, 0x34, 1, 0x56, 0, 1}, {3, 5}, false},
      {"rle4 absolute run, 3 nibbles in 2 bytes", 4, 3, 1, {0, 3, 0x12, 0x30, 0, 1}, {1, 2, 3}, false},
      {"rle4 absolute run, 5 nibbles padded", 4, 5, 1, {0, 5, 0x12, 0x34, 0x50, 0, 0, 1}, {1, 2, 3, 4, 5}, false},
      {"rle4 delta, end of line, early end", 4, 4, 3, {0, 2, 1, 1, 2, 0x34, 0, 0, 0, 1},
       {0, 0, 0, 0, 0, 3, 4, 0, 0, 0, 0, 0}, true},
  };
  for (const auto& c : streams) {
    const RleRead r = ReadRle(c.stream, c.width, c.height, c.bits);
    EXPECT_EQ(r.error, "") << c.name;
    EXPECT_EQ(r.indices, c.indices) << c.name;
    EXPECT_EQ(r.endsEarly, c.endsEarly) << c.name;
  }

  const struct {
    const char* name;
    int bits, width, height;
    std::vector<uint8_t> stream;
    const char* error;
  } faults[] = {
      {"encoded run past the row", 8, 2, 1, {3, 1, 0, 1}, "run past the end of row 0"},
      {"rle4 run past the row", 4, 2, 1, {3, 0x11, 0, 1}, "run past the end of row 0"},
      {"absolute run past the row", 8, 2, 1, {0, 3, 1, 2, 3, 0, 0, 1}, "run past the end of row 0"},
      {"absolute run without its padding", 8, 3, 1, {0, 3, 1, 2, 3, 0, 1}, "no end of bitmap"},
      {"absolute run cut short", 8, 4, 1, {0, 4, 1, 2}, "absolute run cut short"},
      {"rle4 absolute run cut short", 4, 5, 1, {0, 5, 0x12, 0x34}, "absolute run cut short"},
      {"no end of bitmap", 8, 2, 1, {2, 1}, "no end of bitmap"},
      {"half an escape", 8, 2, 1, {2, 1, 0}, "no end of bitmap"},
      {"delta past the picture", 8, 2, 2, {0, 2, 0, 2, 0, 1}, "delta out of the picture"},
      {"delta cut short", 8, 2, 2, {0, 2, 1}, "delta cut short"},
      {"pixels after the last row", 8, 1, 1, {1, 1, 0, 0, 1, 1, 0, 1}, "pixels after the last row"},
      {"end of line past the last row", 8, 1, 1, {1, 1, 0, 0, 0, 0, 0, 1}, "end of line past the last row"},
      {"bytes after the end of bitmap", 8, 1, 1, {1, 1, 0, 1, 0, 0}, "bytes after the end of bitmap"},
  };
  for (const auto& f : faults) EXPECT_EQ(ReadRle(f.stream, f.width, f.height, f.bits).error, f.error) << f.name;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

// Our own decoding of an RLE file with its file header and info header,
// bottom row first; its stream's faults in *read.
Picture DecodeRleFile(const std::vector<uint8_t>& file, RleRead* read) {
  Picture p;
  p.width = static_cast<int>(Le32(file, 18));
  p.height = static_cast<int>(Le32(file, 22));
  const int bits = file[28];
  const size_t pixels = Le32(file, 10), palette = 14 + Le32(file, 14);
  *read = ReadRle(std::vector<uint8_t>(file.begin() + pixels, file.end()), p.width, p.height, bits);
  for (uint8_t i : read->indices) {
    const size_t entry = palette + 4 * size_t{i};
    if (entry + 3 > pixels) {
      read->error = "index " + std::to_string(i) + " past the colour table";
      break;
    }
    p.rgb.insert(p.rgb.end(), {file[entry + 2], file[entry + 1], file[entry]});
  }
  return p;
}

std::vector<uint8_t> TopRowFirst(const Picture& p) {
  std::vector<uint8_t> out;
  const size_t row = 3 * static_cast<size_t>(p.width);
  for (int y = p.height - 1; y >= 0; --y) out.insert(out.end(), p.rgb.begin() + y * row, p.rgb.begin() + (y + 1) * row);
  return out;
}

bool IsRle(const Encoding& e) { return e.compression == Compression::Rle8 || e.compression == Compression::Rle4; }

// Checks `file` against both decoders: it must show `expected` (bottom row first).
void CheckDecoders(const std::vector<uint8_t>& file, const Picture& expected, bool rle, const std::string& name) {
  bool endsEarly = false;
  if (rle) {
    RleRead read;
    const Picture ours = DecodeRleFile(file, &read);
    EXPECT_EQ(read.error, "") << name;
    EXPECT_EQ(ours.rgb, expected.rgb) << name << ": our RLE decoder";
    endsEarly = read.endsEarly;
  }
  const peer::Result magick = DecodeWithImageMagick(file);
  if (magick.Ok()) {
    EXPECT_EQ(std::vector<uint8_t>(magick.out.begin(), magick.out.end()), TopRowFirst(expected))
        << name << ": ImageMagick";
  } else if (!endsEarly) {
    ADD_FAILURE() << name << ": ImageMagick refused it: " << peer::Describe("convert BMP:file -depth 8 rgb:-", magick);
  } else {
    std::printf("%s: ImageMagick refuses a stream that ends before its last pixel; our decoder read it\n",
                name.c_str());
  }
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

TEST(BmpWriter, DecodersDeliverWhatExpectedPromises) {
  // Widths 1 to 5 cover every row filler; 300 forces runs over the 255 limit.
  for (const Case& c : kCases) {
    for (int width : {1, 2, 3, 4, 5, 33, 300}) {
      const int height = width == 300 ? 3 : 11;
      const Picture p = c.colours ? Pattern(width, height, c.colours, width == 300 ? 100 : c.run) : Gradient(width, height);
      std::string error;
      const std::vector<uint8_t> file = bmpwrite::Encode(p, c.encoding, &error);
      ASSERT_FALSE(file.empty()) << c.name << " width " << width << ": " << error;
      CheckDecoders(file, bmpwrite::Expected(p, c.encoding), IsRle(c.encoding),
                    std::string(c.name) + " width " + std::to_string(width));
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
  CheckDecoders(file, p, true, "every escape");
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
