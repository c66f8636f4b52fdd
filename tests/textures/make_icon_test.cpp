// The icon maker: the same bytes on every run, PNG files of the icon theme's
// sizes that show the cube, and an .ico holding the same pictures, as
// ImageMagick and icoutils read them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "test_tree.h"
#include "tool_output.h"

namespace {

using tooltest::ReadAll;
using tooltest::ReadCommand;

const int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
const int kIcoSizes[] = {16, 24, 32, 48, 64, 256};

std::string ThemeFile(const std::string& dir, int size) {
  const std::string side = std::to_string(size);
  return dir + "/hicolor/" + side + "x" + side + "/apps/varngl.png";
}

std::string BuiltIcons() { return tree::BinaryDir() + "/icons"; }

std::string MakeIcon() {
  char dir[] = "/tmp/make_icon_XXXXXX";
  if (!mkdtemp(dir)) return "";
  return std::system((std::string(MAKE_ICON) + " " + dir).c_str()) == 0 ? dir : "";
}

// The picture as ImageMagick decodes it: R, G, B, A bytes, top row first.
std::vector<uint8_t> DecodeRgba(const std::string& picture) {
  return ReadCommand("convert " + peer::Quote(picture) + " -depth 8 rgba:-");
}

struct Pixel {
  int r, g, b, a;
};

// The pixel at (x, y) given as fractions of the side.
Pixel At(const std::vector<uint8_t>& rgba, int size, double x, double y) {
  const size_t i = 4 * (static_cast<size_t>(y * size) * size + static_cast<size_t>(x * size));
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

TEST(MakeIcon, WritesTheSameBytesAsTheBuildOnEveryRun) {
  const std::string first = MakeIcon(), second = MakeIcon();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  std::vector<std::string> files = {"/varngl.ico"};
  for (int size : kThemeSizes) files.push_back(ThemeFile("", size));
  for (const std::string& file : files) {
    const std::vector<uint8_t> bytes = ReadAll(first + file);
    ASSERT_FALSE(bytes.empty()) << file;
    EXPECT_EQ(bytes, ReadAll(second + file)) << file;
    EXPECT_EQ(bytes, ReadAll(BuiltIcons() + file)) << file;
  }
  EXPECT_EQ(std::system(("rm -r " + first + " " + second).c_str()), 0);
}

TEST(MakeIcon, ThemePicturesHaveTheirFolderSizeAndShowTheCube) {
  for (int size : kThemeSizes) {
    SCOPED_TRACE(size);
    const std::string file = ThemeFile(BuiltIcons(), size);
    const std::vector<uint8_t> dims = ReadCommand("identify -format '%wx%h %[channels]' " + peer::Quote(file));
    EXPECT_EQ(std::string(dims.begin(), dims.end()), std::to_string(size) + "x" + std::to_string(size) + " srgba");
    const std::vector<uint8_t> rgba = DecodeRgba("PNG:" + file);
    ASSERT_EQ(rgba.size(), 4u * size * size);
    // Transparent around the cube, opaque at its near corner, where its
    // three edges meet in the dark outline.
    for (double x : {0.0, 0.99})
      for (double y : {0.0, 0.99}) EXPECT_EQ(At(rgba, size, x, y).a, 0) << x << ", " << y;
    const Pixel corner = At(rgba, size, 0.5, 0.5);
    EXPECT_EQ(corner.a, 255);
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 80);
    if (size < 32) continue;  // the faces are a few pixels wide, mostly outline
    const Pixel sky = At(rgba, size, 0.5, 0.41), grass = At(rgba, size, 0.3, 0.62), dirt = At(rgba, size, 0.7, 0.62);
    EXPECT_GT(sky.b, sky.r + 40) << "top face: sky";
    EXPECT_GT(grass.g, grass.r + 40) << "left face: grass";
    EXPECT_GT(grass.g, grass.b + 40) << "left face: grass";
    EXPECT_GT(dirt.r, dirt.g + 20) << "right face: dirt";
    EXPECT_GT(dirt.g, dirt.b + 10) << "right face: dirt";
  }
}

TEST(MakeIcon, IcoHoldsTheThemePicturesAt32Bits) {
  const std::string ico = BuiltIcons() + "/varngl.ico";
  const std::vector<uint8_t> listing = ReadCommand("icotool -l " + peer::Quote(ico));
  std::string expected;
  for (size_t i = 0; i < std::size(kIcoSizes); ++i) {
    const std::string side = std::to_string(kIcoSizes[i]);
    expected += "--icon --index=" + std::to_string(i + 1) + " --width=" + side + " --height=" + side +
                " --bit-depth=32 --palette-size=0\n";
  }
  EXPECT_EQ(std::string(listing.begin(), listing.end()), expected);
  for (size_t i = 0; i < std::size(kIcoSizes); ++i) {
    SCOPED_TRACE(kIcoSizes[i]);
    const std::vector<uint8_t> fromIco = DecodeRgba("ICO:" + ico + "[" + std::to_string(i) + "]");
    ASSERT_EQ(fromIco.size(), 4u * kIcoSizes[i] * kIcoSizes[i]);
    EXPECT_TRUE(fromIco == DecodeRgba("PNG:" + ThemeFile(BuiltIcons(), kIcoSizes[i])));
  }
}

}  // namespace
