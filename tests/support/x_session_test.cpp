// The screenshot reader of the X session helpers, on PPM bytes made here.
#include <gtest/gtest.h>

#include <string>

#include "x_session.h"

namespace {

// The filler byte 0x80 reads as 128 at maxval 255. In a 16-bit sample it fills both bytes, so the
// value is 0x8080 = 32896 whichever byte comes first, and 32896 * 255 / 65535 is again 128.
std::string Ppm(const std::string& header, size_t sampleBytes) { return header + std::string(sampleBytes, '\x80'); }

struct PpmCase {
  const char* name;
  std::string bytes;
  bool ok;
  int width, height;
  int sample;  // the first sample scaled to 0..255
};

// ShortPixels has 11 of the 2 * 2 * 3 = 12 bytes it needs, and in NoSeparatorAfterMaxval a sample
// byte stands where white space must end the header. SmallMaxval shows the scaling: 128 of 128
// becomes 255.
const PpmCase kPpmCases[] = {
    {"Plain", Ppm("P6\n2 1\n255\n", 6), true, 2, 1, 128},
    {"Comment", Ppm("P6\n# made here\n1 1\n255\n", 3), true, 1, 1, 128},
    {"SixteenBitSamples", Ppm("P6 1 1 65535\n", 6), true, 1, 1, 128},
    {"SmallMaxval", Ppm("P6 1 1 128\n", 3), true, 1, 1, 255},
    {"ShortPixels", Ppm("P6\n2 2\n255\n", 11), false, 0, 0, 0},
    {"NoSeparatorAfterMaxval", Ppm("P6\n1 1\n255", 3), false, 0, 0, 0},
    {"ZeroWidth", Ppm("P6\n0 1\n255\n", 3), false, 0, 0, 0},
    {"HugeSize", Ppm("P6\n999999 999999\n255\n", 3), false, 0, 0, 0},
    {"MaxvalTooLarge", Ppm("P6\n1 1\n70000\n", 6), false, 0, 0, 0},
    {"NotP6", Ppm("P3\n1 1\n255\n", 3), false, 0, 0, 0},
    {"Empty", "", false, 0, 0, 0},
};

class PpmTest : public ::testing::TestWithParam<PpmCase> {};

TEST_P(PpmTest, ReadsOrRefuses) {
  const PpmCase& c = GetParam();
  xs::Picture picture;
  ASSERT_EQ(xs::ParsePpm(c.bytes, &picture), c.ok);
  if (!c.ok) return;
  EXPECT_EQ(picture.width, c.width);
  EXPECT_EQ(picture.height, c.height);
  // Fatal on a mismatch, so that rgb[0] below is not read from an empty vector.
  ASSERT_EQ(picture.rgb.size(), static_cast<size_t>(3 * c.width * c.height));
  EXPECT_EQ(picture.rgb[0], c.sample);
}

INSTANTIATE_TEST_SUITE_P(Screenshots, PpmTest, ::testing::ValuesIn(kPpmCases),
                         [](const ::testing::TestParamInfo<PpmCase>& info) { return info.param.name; });

}  // namespace
