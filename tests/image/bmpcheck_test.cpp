// bmpcheck as a user runs it: its command line, the line it prints for each
// file, its exit status, the PPM it writes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "image_test_support.h"
#include "program_texts.h"
#include "special_files.h"
#include "user_files.h"

namespace {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
  uint64_t peakBytes;  // the tool's peak resident memory
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the tool with `args`; a run that takes a minute is stopped (status
// 124), and one ended by a signal has status 128 + the signal, as the shell
// gives them. `environment` goes in front, e.g. "VARNGL_SIMD=portable".
// `output` is where standard output goes, as the shell redirects it; by
// default a file the run's `out` is read from.
ToolRun Bmpcheck(const std::string& args, const std::string& environment = "", const std::string& output = "") {
  const char* tool = getenv("BMPCHECK");
  EXPECT_NE(tool, nullptr) << "BMPCHECK names the tool";
  std::string dir = imagetest::ScratchDir();
  unlink((dir + "/out.txt").c_str());
  std::string command = "env " + environment + " timeout 60 " + std::string(tool) + " " + args + " " +
                        (output.empty() ? ">" + dir + "/out.txt" : output) + " 2>" + dir + "/err.txt";
  pid_t shell = fork();
  if (shell == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int raw = 0;
  rusage usage{};
  // The shell's usage covers the processes it waited for, the tool among them.
  if (shell < 0 || wait4(shell, &raw, 0, &usage) != shell) ADD_FAILURE() << "cannot run " << command;
  return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir + "/out.txt"), Slurp(dir + "/err.txt"),
                 static_cast<uint64_t>(usage.ru_maxrss) * 1024};
}

const char kUsage[] = "usage: bmpcheck [--ppm OUT.ppm] FILE...\n";
const char kChanging[] = "changed by another program while it was checked, twice; check it again once it is written.";

TEST(Bmpcheck, CommandLine) {
  bmpwrite::Picture picture = imagetest::Pattern(4, 2, 0);
  std::string good = imagetest::WriteScratch("good.bmp", bmpwrite::Encode(picture, bmpwrite::Encoding{}));
  std::string dashed = imagetest::WriteScratch("-dashed.bmp", bmpwrite::Encode(picture, bmpwrite::Encoding{}));
  std::string corrupt = imagetest::WriteScratch("corrupt.bmp", {'B', 'M', 1, 2, 3});
  std::string missing = imagetest::ScratchDir() + "/missing.bmp";
  bmpwrite::Picture twoColours = picture;
  for (size_t i = 0; i < twoColours.rgb.size(); ++i) twoColours.rgb[i] = (i / 3) % 2 != 0 ? 255 : 0;
  std::string oneBit =
      imagetest::WriteScratch("one.bmp", bmpwrite::Encode(twoColours, bmpwrite::EncodingOf(bmpwrite::Header::Info, 1)));
  const std::string goodLine = good + ": 4 x 2, 24 bits per pixel, uncompressed, 40-byte info header\n";
  // A name longer than Linux takes is no proof that there is no file: the
  // program would try it, and say that it cannot open it.
  std::string tooLong = imagetest::ScratchDir() + "/" + std::string(300, 'n') + ".bmp";
  struct Case {
    std::string args;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {good, 0, goodLine, ""},
      // One line a file, in order; 1 once any picture would not be shown.
      {good + " " + good, 0, goodLine + goodLine, ""},
      {missing + " " + good + " " + corrupt, 1,
       missing + ": no such file; the program would skip this picture without a message.\n" + goodLine + corrupt +
           ": Corrupt or truncated DIB file.\n",
       ""},
      {"-- " + dashed, 0, dashed + ": 4 x 2, 24 bits per pixel, uncompressed, 40-byte info header\n", ""},
      {oneBit, 0, oneBit + ": 4 x 2, 1 bit per pixel, uncompressed, 40-byte info header\n", ""},
      {tooLong, 1, tooLong + ": Failed to open DIB file " + tooLong + ".\n", ""},
      {"", 2, "", kUsage},
      {"--ppm", 2, "", std::string("bmpcheck: unknown or incomplete option --ppm\n") + kUsage},
      {"-x " + good, 2, "", std::string("bmpcheck: unknown or incomplete option -x\n") + kUsage},
      {"--ppm out.ppm " + good + " " + good, 2, "", kUsage},  // one picture to write
      {"--version", 0, "bmpcheck (varngl) " VARNGL_VERSION "\n", ""},
      {"-V", 0, "bmpcheck (varngl) " VARNGL_VERSION "\n", ""},
      {"--ppm /nonexistent/dir/x.ppm " + good, 1, goodLine,
       "bmpcheck: cannot write /nonexistent/dir/x.ppm: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ToolRun r = Bmpcheck(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  for (const std::string& help : {std::string("--help"), std::string("-h"), "--help " + good}) {
    SCOPED_TRACE(help);
    ToolRun r = Bmpcheck(help);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind(kUsage, 0), 0u) << r.out;
    EXPECT_NE(r.out.find("Exit status: 0 when varngl would show every picture"), std::string::npos);
    EXPECT_EQ(r.err, "");
  }
}

// Output that cannot be written is an error with its reason, whatever the
// verdict; a closed output that nothing is written to is none. The PPM is
// written where it was asked for, not to the number a closed output left.
TEST(Bmpcheck, LostOutputIsAnError) {
  bmpwrite::Picture picture = imagetest::Pattern(4, 2, 0);
  std::string good = imagetest::WriteScratch("good.bmp", bmpwrite::Encode(picture, bmpwrite::Encoding{}));
  std::string corrupt = imagetest::WriteScratch("corrupt.bmp", {'B', 'M', 1, 2, 3});
  std::string ppm = imagetest::ScratchDir() + "/lost.ppm";
  const std::string full = "bmpcheck: write error: No space left on device\n";
  const std::string closed = "bmpcheck: write error: Bad file descriptor\n";
  struct Case {
    std::string args;
    std::string output;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {good, ">/dev/full", 1, full},
      {good, ">&-", 1, closed},
      {corrupt, ">/dev/full", 1, full},
      {"--help", ">/dev/full", 1, full},
      {"--help", ">&-", 1, closed},
      {"--version", ">&-", 1, closed},
      {"--ppm " + ppm + " " + good, ">&-", 1, closed},
      {"", ">&-", 2, kUsage},  // the usage goes to standard error
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args + " " + c.output);
    ToolRun r = Bmpcheck(c.args, "", c.output);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
  std::string written = Slurp(ppm);
  EXPECT_EQ(written.rfind("P6\n4 2\n255\n", 0), 0u);
  EXPECT_EQ(written.size(), std::string("P6\n4 2\n255\n").size() + 3 * 4 * 2);
}

// Each file as users bring them: the line the tool prints for it, alone, at
// once and in little memory (the sparse file claims 100 GiB); then all of
// them in one call.
TEST(Bmpcheck, FilesUsersBring) {
  std::string dir = imagetest::ScratchDir() + "/brought";
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  std::string all;
  std::string lines;
  int index = 0;
  for (const userfiles::Case& c : userfiles::Cases()) {
    SCOPED_TRACE(c.name);
    std::string path = dir + "/file" + std::to_string(index++) + ".bmp";
    ASSERT_TRUE(userfiles::Make(c, path));
    ToolRun r = Bmpcheck(path);
    EXPECT_EQ(r.status, c.status);  // a FIFO: not 124, it did not wait
    EXPECT_EQ(r.out, path + ": " + c.line + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_LT(r.peakBytes, userfiles::kPeakGrowthBytes);
    all += " " + path;
    lines += path + ": " + c.line + "\n";
  }
  ToolRun r = Bmpcheck(all);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, lines);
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

// Another process writes the file the whole time: cuts it and writes it
// again, or writes another picture over it in place, as editors save. Each
// run prints the picture's line and writes one of the pictures exactly, or
// prints one of the reader's messages; none dies of a signal or mixes two
// versions of the file. (The shipped build, without the test seam.)
TEST(Bmpcheck, FileRewrittenWhileChecked) {
  bmpwrite::Encoding e;
  e.bitCount = 8;
  bmpwrite::Picture pictures[2] = {imagetest::Pattern(256, 256, 256), imagetest::Pattern(256, 256, 100)};
  std::vector<uint8_t> files[2];
  std::string ppms[2];
  for (int i = 0; i < 2; ++i) {
    files[i] = bmpwrite::Encode(pictures[i], e);
    ppms[i] = "P6\n256 256\n255\n";
    for (int y = 255; y >= 0; --y) ppms[i].append(pictures[i].rgb.begin() + 768 * y, pictures[i].rgb.begin() + 768 * (y + 1));
  }
  ASSERT_EQ(files[0].size(), files[1].size());
  std::string path = imagetest::ScratchDir() + "/churn.bmp";
  std::string ppm = imagetest::ScratchDir() + "/churn.ppm";
  const std::string refusals[] = {path + ": " + texts::OpenFailedText(path),
                                  path + ": " + texts::kCorrupt.text + "\n", path + ": " + kChanging + "\n"};
  for (bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "written over in place" : "cut and written again");
    imagetest::WriteScratch("churn.bmp", files[0]);
    // Resting between rounds, so that some runs find the file whole.
    pid_t writer = inPlace ? specialfiles::StartAlternating(path, files[0], files[1], 3000)
                           : specialfiles::StartRewriting(path, files[0], 3000);
    ASSERT_GT(writer, 0);
    int whole = 0;
    for (int i = 0; i < 60; ++i) {
      unlink(ppm.c_str());
      ToolRun r = Bmpcheck("--ppm " + ppm + " " + path);
      ASSERT_TRUE(r.status == 0 || r.status == 1) << "status " << r.status << ": " << r.err;
      if (r.status == 0) {
        ++whole;
        EXPECT_EQ(r.out, path + ": 256 x 256, 8 bits per pixel, uncompressed, 40-byte info header\n");
        std::string pixels = Slurp(ppm);
        EXPECT_TRUE(pixels == ppms[0] || pixels == ppms[1]) << "run " << i << ": pixels of neither picture";
      } else {
        EXPECT_TRUE(r.out == refusals[0] || r.out == refusals[1] || r.out == refusals[2]) << r.out;
      }
    }
    EXPECT_TRUE(specialfiles::StopRewriting(writer)) << "the writer stopped by itself";
    RecordProperty(inPlace ? "wholeInPlace" : "wholeCut", whole);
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
