// The texture maker: same bytes on every run, the encodings it promises, and
// pictures whose colours fit their names (as ImageMagick decodes them); and
// the build's Data/: the painted pictures, each replaced by a picture of
// pictures/ of the same name, and the other pictures of pictures/.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "test_tree.h"
#include "tool_output.h"

namespace {

using tooltest::ReadAll;
using tooltest::ReadCommand;

std::string MakeTextures() {
  char dir[] = "/tmp/make_textures_XXXXXX";
  if (!mkdtemp(dir)) return "";
  const std::string command = std::string(MAKE_TEXTURES) + " " + dir;
  return std::system(command.c_str()) == 0 ? dir : "";
}

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

struct Mean {
  double r, g, b;
};

struct Expectation {
  const char* file;
  uint32_t headerSize, bitCount, compression;  // compression: 0 none, 1 RLE8, 3 bitfields
  uint32_t colorsUsed;                         // biClrUsed
  bool (*looksRight)(Mean);
};

const Expectation kFiles[] = {
    {"clouds.bmp", 40, 8, 0, 0, [](Mean m) { return m.b > 200 && m.b > m.r + 30 && m.g > 150; }},  // light, blue
    {"concrete.bmp", 12, 8, 0, 0, [](Mean m) { return m.r == m.g && m.g == m.b && m.r > 110 && m.r < 180; }},
    {"dirt.bmp", 40, 24, 0, 0, [](Mean m) { return m.r > m.g + 15 && m.g > m.b + 10 && m.r < 160; }},
    {"grass.bmp", 40, 32, 0, 0, [](Mean m) { return m.g > m.r + 30 && m.g > m.b + 40; }},
    {"road.bmp", 40, 8, 1, 64, [](Mean m) { return m.r < 90 && m.g < 90 && m.b < 95; }},  // dark
    {"water.bmp", 40, 16, 3, 0, [](Mean m) { return m.b > m.g + 30 && m.g > m.r + 20; }},
};

TEST(MakeTextures, WritesTheSameBytesAsTheBuildOnEveryRun) {
  const std::string first = MakeTextures(), second = MakeTextures();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  const std::string built = std::string(PAINTED_DIR) + "/";
  for (const Expectation& e : kFiles) {
    const std::vector<uint8_t> bytes = ReadAll(first + "/" + e.file);
    ASSERT_GT(bytes.size(), 54u) << e.file;
    EXPECT_EQ(bytes, ReadAll(second + "/" + e.file)) << e.file;
    EXPECT_EQ(bytes, ReadAll(built + e.file)) << e.file;
  }
  EXPECT_EQ(std::system(("rm -r " + first + " " + second).c_str()), 0);
}

TEST(MakeTextures, EachPictureHasItsEncodingAndLooksLikeItsName) {
  const std::string built = std::string(PAINTED_DIR) + "/";
  for (const Expectation& e : kFiles) {
    const std::string path = built + e.file;
    const std::vector<uint8_t> b = ReadAll(path);
    ASSERT_GT(b.size(), 54u) << e.file;
    EXPECT_EQ(Le(b, 0, 2), 0x4D42u) << e.file;
    EXPECT_EQ(Le(b, 14, 4), e.headerSize) << e.file;
    if (e.headerSize == 12) {
      EXPECT_EQ(Le(b, 18, 2), 256u) << e.file;
      EXPECT_EQ(Le(b, 20, 2), 256u) << e.file;
      EXPECT_EQ(Le(b, 24, 2), e.bitCount) << e.file;
    } else {
      EXPECT_EQ(Le(b, 18, 4), 256u) << e.file;
      EXPECT_EQ(Le(b, 22, 4), 256u) << e.file;
      EXPECT_EQ(Le(b, 28, 2), e.bitCount) << e.file;
      EXPECT_EQ(Le(b, 30, 4), e.compression) << e.file;
      EXPECT_EQ(Le(b, 46, 4), e.colorsUsed) << e.file;
    }

    const std::vector<uint8_t> rgb = ReadCommand("convert " + peer::Quote("BMP:" + path) + " -depth 8 rgb:-");
    ASSERT_EQ(rgb.size(), 256u * 256u * 3u) << e.file;
    Mean m{0, 0, 0};
    for (size_t i = 0; i < rgb.size(); i += 3) m.r += rgb[i], m.g += rgb[i + 1], m.b += rgb[i + 2];
    const double n = 256.0 * 256.0;
    m = {m.r / n, m.g / n, m.b / n};
    EXPECT_TRUE(e.looksRight(m)) << e.file << " mean colour " << m.r << ", " << m.g << ", " << m.b;
  }
}

// The folder's BMP files by name (*.bmp and *.BMP), nothing else.
std::set<std::string> BmpFilesIn(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* entry = readdir(d)) {
      const std::string name = entry->d_name;
      if (name.size() > 4 && (name.compare(name.size() - 4, 4, ".bmp") == 0 ||
                              name.compare(name.size() - 4, 4, ".BMP") == 0)) {
        names.insert(name);
      }
    }
    closedir(d);
  }
  return names;
}

TEST(BuildData, HoldsThePaintedPicturesWithThoseOfThePicturesFolderOverThem) {
  const std::string data = tree::BinaryDir() + "/Data/";
  const std::string painted = std::string(PAINTED_DIR) + "/", own = std::string(PICTURES_DIR) + "/";
  const std::set<std::string> ownNames = BmpFilesIn(own);
  for (const Expectation& e : kFiles) {
    const bool replaced = ownNames.count(e.file) != 0;
    SCOPED_TRACE(std::string(e.file) + (replaced ? " (replaced)" : " (painted)"));
    EXPECT_EQ(ReadAll(data + e.file), ReadAll((replaced ? own : painted) + e.file));
  }
  for (const std::string& name : ownNames) EXPECT_EQ(ReadAll(data + name), ReadAll(own + name)) << name;
  // Only pictures: the folder's README stays where it is.
  struct stat st;
  EXPECT_NE(stat((data + "README.md").c_str(), &st), 0);
}

}  // namespace
