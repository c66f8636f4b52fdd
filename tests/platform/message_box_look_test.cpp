// The real box's look on the screen's depth: Windows' grey face and black
// text, whether the screen has 16 bits a pixel or 24 (SDL on its own draws
// it dark grey on 24 bits and teal and yellow on 16).
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform_test_support.h"
#include "test_tree.h"

namespace {

const int kFace = 240;  // Windows' 3D face: 240, 240, 240
const int kLevelStep = 8;  // a 16-bit screen keeps 5 or 6 bits a channel

TEST(MessageBoxLook, GreyFaceAndBlackText) {
  const std::string dir = xs::MakeWorkDir();
  ASSERT_FALSE(dir.empty());
  const std::string shot = dir + "/box.ppm";
  std::string script = tree::SourceDir() + "/tests/platform/answer_box.sh";
  std::vector<std::string> args = {script, "BoxLook", "Return", "--shot", shot};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  pid_t answer = -1;
  ASSERT_EQ(posix_spawn(&answer, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  EXPECT_EQ(MessageBoxA(nullptr, "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card.", "BoxLook",
                        MB_OK | MB_ICONEXCLAMATION),
            IDOK);
  int status = 0;
  ASSERT_EQ(waitpid(answer, &status, 0), answer);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::ifstream in(shot, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  xs::Picture box;
  ASSERT_TRUE(xs::ParsePpm(bytes.str(), &box)) << shot;
  ASSERT_GT(box.width, 100);
  ASSERT_GT(box.height, 50);

  // The face: inside the box's edge, above the text.
  const uint8_t* face = box.At(3, 3);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(face[c], kFace, kLevelStep) << "channel " << c;
  // The text: black strokes on the face.
  long black = 0;
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      const uint8_t* p = box.At(x, y);
      if (p[0] < 40 && p[1] < 40 && p[2] < 40) ++black;
    }
  }
  EXPECT_GT(black, 100);
  std::remove(shot.c_str());
  rmdir(dir.c_str());
}

}  // namespace
