// bmpcheck as a user runs it: exit codes, what it prints, the PPM it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "image_test_support.h"

namespace {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ToolRun Bmpcheck(const std::string& args) {
  const char* tool = getenv("BMPCHECK");
  EXPECT_NE(tool, nullptr) << "BMPCHECK names the tool";
  std::string dir = imagetest::ScratchDir();
  int raw = std::system((std::string(tool) + " " + args + " >" + dir + "/out.txt 2>" + dir + "/err.txt").c_str());
  return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir + "/out.txt"), Slurp(dir + "/err.txt")};
}

TEST(Bmpcheck, ExitCodesAndOutput) {
  bmpwrite::Picture picture = imagetest::Pattern(5, 3, 0);
  std::string good = imagetest::WriteScratch("good.bmp", bmpwrite::Encode(picture, bmpwrite::Encoding{}));
  std::string corrupt = imagetest::WriteScratch("corrupt.bmp", {'B', 'M', 1, 2, 3});
  std::string missing = imagetest::ScratchDir() + "/missing.bmp";
  struct Case {
    std::string args;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {good, 0, good + ": 5 x 3\n", ""},
      {missing, 1, "", "Failed to open DIB file " + missing + ".\n"},
      {corrupt, 1, "", "Corrupt or truncated DIB file.\n"},
      {"", 2, "", "usage: bmpcheck [--ppm OUT.ppm] FILE.bmp\n"},
      {good + " " + good, 2, "", "usage: bmpcheck [--ppm OUT.ppm] FILE.bmp\n"},
      {"--ppm", 2, "", "usage: bmpcheck [--ppm OUT.ppm] FILE.bmp\n"},
      {"--ppm /nonexistent/dir/x.ppm " + good, 1, good + ": 5 x 3\n", "Cannot write /nonexistent/dir/x.ppm.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ToolRun r = Bmpcheck(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(Bmpcheck, PpmIsTopRowFirst) {
  bmpwrite::Picture picture = imagetest::Pattern(5, 3, 0);
  std::string good = imagetest::WriteScratch("ppm_source.bmp", bmpwrite::Encode(picture, bmpwrite::Encoding{}));
  std::string ppm = imagetest::ScratchDir() + "/out.ppm";
  ToolRun r = Bmpcheck("--ppm " + ppm + " " + good);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string expected = "P6\n5 3\n255\n";
  for (int y = 2; y >= 0; --y) expected.append(picture.rgb.begin() + 15 * y, picture.rgb.begin() + 15 * (y + 1));
  EXPECT_EQ(Slurp(ppm), expected);
}

}  // namespace
