// bmpcheck as a user runs it: exit codes, what it prints, the PPM it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "image_test_support.h"
#include "special_files.h"
#include "program_texts.h"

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

// Runs the tool with `args`; a run that takes a minute is stopped (status
// 124), and one ended by a signal has status 128 + the signal, as the shell
// gives them. `environment` goes in front, e.g. "VARNGL_SIMD=portable".
ToolRun Bmpcheck(const std::string& args, const std::string& environment = "") {
  const char* tool = getenv("BMPCHECK");
  EXPECT_NE(tool, nullptr) << "BMPCHECK names the tool";
  std::string dir = imagetest::ScratchDir();
  std::string command = "env " + environment + " timeout 60 " + std::string(tool) + " " + args + " >" + dir +
                        "/out.txt 2>" + dir + "/err.txt";
  int raw = std::system(command.c_str());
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
      // As the program, which skips a missing picture without a word.
      {missing, 1, "", missing + ": no such file; the program would skip this picture without a message.\n"},
      {corrupt, 1, "", "Corrupt or truncated DIB file.\n"},
      {"", 2, "", "usage: bmpcheck [--ppm OUT.ppm] FILE.bmp\n"},
      {good + " " + good, 2, "", "usage: bmpcheck [--ppm OUT.ppm] FILE.bmp\n"},
      {"--ppm", 2, "", "usage: bmpcheck [--ppm OUT.ppm] FILE.bmp\n"},
      {"--version", 0, "bmpcheck (varngl) " VARNGL_VERSION "\n", ""},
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

TEST(Bmpcheck, NotAFileIsRefusedAtOnce) {
  std::string dir = imagetest::ScratchDir() + "/special";
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  for (specialfiles::Kind kind : specialfiles::kKinds) {
    SCOPED_TRACE(specialfiles::Name(kind));
    std::string path = dir + "/" + specialfiles::Name(kind) + ".bmp";
    ASSERT_TRUE(specialfiles::Make(kind, path));
    ToolRun r = Bmpcheck(path);
    EXPECT_EQ(r.status, 1);  // not 124: it did not wait
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, texts::OpenFailedText(path));
  }
}

// Every vector path gives the bytes of its portable twin: the tool's PPM of
// each encoding, with rows long enough for the wide steps and a ragged end,
// is the same under every cap of VARNGL_SIMD.
TEST(Bmpcheck, EveryVectorPathGivesThePortablePixels) {
  using bmpwrite::Compression;
  const struct {
    int bits;
    Compression compression;
    bool topDown;
  } kinds[] = {{1, Compression::None, false},  {4, Compression::None, false},  {8, Compression::None, false},
               {16, Compression::None, false}, {24, Compression::None, false}, {32, Compression::None, false},
               {32, Compression::Bitfields, false}, {16, Compression::Bitfields, false},
               {4, Compression::Rle4, false},  {8, Compression::Rle8, false},  {24, Compression::None, true}};
  for (const auto& k : kinds) {
    SCOPED_TRACE("bits " + std::to_string(k.bits) + " compression " + std::to_string(static_cast<int>(k.compression)));
    bmpwrite::Encoding e;
    e.bitCount = k.bits;
    e.compression = k.compression;
    e.topDown = k.topDown;
    bmpwrite::Picture picture = imagetest::Pattern(197, 5, k.bits <= 8 ? 1 << k.bits : 0);
    std::string file = imagetest::WriteScratch("levels.bmp", bmpwrite::Encode(picture, e));
    std::string portable;
    for (const char* level : {"portable", "ssse3", "avx512", ""}) {
      SCOPED_TRACE(std::string("VARNGL_SIMD=") + level);
      std::string ppm = imagetest::ScratchDir() + "/levels.ppm";
      ToolRun r = Bmpcheck("--ppm " + ppm + " " + file, std::string("VARNGL_SIMD=") + level);
      ASSERT_EQ(r.status, 0) << r.err;
      std::string pixels = Slurp(ppm);
      if (portable.empty()) portable = pixels;
      EXPECT_EQ(pixels, portable);
    }
  }
}

// The file is cut and written again by another process the whole time: each
// run prints the size or one of the reader's messages, and none dies of a
// signal. (The shipped build, without the test seam.)
TEST(Bmpcheck, FileCutAndRewrittenWhileChecked) {
  bmpwrite::Picture picture = imagetest::Pattern(256, 256, 256);
  bmpwrite::Encoding e;
  e.bitCount = 8;
  std::vector<uint8_t> bytes = bmpwrite::Encode(picture, e);
  std::string path = imagetest::WriteScratch("churn.bmp", bytes);
  pid_t writer = specialfiles::StartRewriting(path, bytes, 200);
  ASSERT_GT(writer, 0);
  int whole = 0;
  for (int i = 0; i < 100; ++i) {
    ToolRun r = Bmpcheck(path);
    ASSERT_TRUE(r.status == 0 || r.status == 1) << "status " << r.status << ": " << r.err;
    if (r.status == 0) {
      ++whole;
      EXPECT_EQ(r.out, path + ": 256 x 256\n");
    } else {
      EXPECT_TRUE(r.err == texts::OpenFailedText(path) || r.err == std::string(texts::kCorrupt.text) + "\n")
          << r.err;
    }
  }
  EXPECT_TRUE(specialfiles::StopRewriting(writer)) << "the writer stopped by itself";
  RecordProperty("whole", whole);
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
