// Where LoadTextureImage finds a picture: Data/ in the current folder first,
// then Data/ beside the program, then the installed share/varngl/Data beside
// the program's bin/; missing everywhere, nothing and no word; a name that
// cannot be looked at, the reader's message. The program
// here is texture_search_probe, copied into a tree that each case lays out,
// with a picture of another size in each place so that the size tells which
// was read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "program_texts.h"
#include "tool_output.h"

namespace {

// The places of a case's tree, under its root.
const char kWork[] = "/work";               // the current folder
const char kBin[] = "/app/bin";             // the program's folder
const char kShare[] = "/app/share/varngl";  // its installed data
const char kLinks[] = "/links";             // a folder with a link to the program

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

void WritePicture(const std::string& folder, int side) {
  ASSERT_TRUE(Shell("mkdir -p '" + folder + "/Data'"));
  bmpwrite::Picture picture;
  picture.width = picture.height = side;
  picture.rgb.assign(3u * side * side, 200);
  ASSERT_TRUE(bmpwrite::WriteFile(folder + "/Data/clouds.bmp", bmpwrite::Encode(picture, bmpwrite::Encoding{})));
}

struct Place {
  const char* folder;
  int side;  // of its Data/clouds.bmp; 0: a file that is no picture, -1: a folder of that name
};

struct Case {
  const char* name;
  std::vector<Place> places;
  const char* program;  // started as root + this
  const char* options;
  std::string expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class TextureSearch : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/texture_search_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    root_ = dir;
    ASSERT_TRUE(Shell("mkdir -p '" + root_ + kWork + "' '" + root_ + kBin + "' '" + root_ + kLinks + "'"));
    ASSERT_TRUE(Shell("cp '" TEXTURE_SEARCH_PROBE "' '" + root_ + kBin + "/probe'"));
    ASSERT_TRUE(Shell("ln -s '" + root_ + kBin + "/probe' '" + root_ + kLinks + "/probe'"));
  }
  void TearDown() override { Shell("rm -rf '" + root_ + "'"); }

  std::string root_;
};

TEST_P(TextureSearch, FindsThePictureInItsPlace) {
  const Case& c = GetParam();
  for (const Place& place : c.places) {
    const std::string picture = root_ + place.folder + "/Data/clouds.bmp";
    if (place.side > 0) {
      WritePicture(root_ + place.folder, place.side);
    } else if (place.side == 0) {
      ASSERT_TRUE(Shell("mkdir -p '" + root_ + place.folder + "/Data' && echo BM > '" + picture + "'"));
    } else {
      ASSERT_TRUE(Shell("mkdir -p '" + picture + "'"));
    }
  }
  const std::vector<uint8_t> out = tooltest::ReadCommand("cd '" + root_ + kWork + "' && '" + root_ + c.program +
                                                         "' " + c.options + " Data/clouds.bmp 2>&1");
  EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
}

const Case kCases[] = {
    {"CurrentFolderFirst", {{kWork, 2}, {kBin, 4}, {kShare, 8}}, "/app/bin/probe", "", "Data/clouds.bmp: 2 x 2\n"},
    {"BesideTheProgramNext", {{kBin, 4}, {kShare, 8}}, "/app/bin/probe", "", "Data/clouds.bmp: 4 x 4\n"},
    {"InstalledDataLast", {{kShare, 8}}, "/app/bin/probe", "", "Data/clouds.bmp: 8 x 8\n"},
    {"NowhereIsNothingAndNoWord", {}, "/app/bin/probe", "", "Data/clouds.bmp: none\n"},
    // The program's own folder is the one the link leads to.
    {"ThroughALinkThePrograms", {{kLinks, 16}, {kBin, 4}}, "/links/probe", "", "Data/clouds.bmp: 4 x 4\n"},
    // The first file there is the picture, readable or not; a folder is no file.
    {"AnUnreadableFileIsNotPassedOver", {{kWork, 0}, {kBin, 4}}, "/app/bin/probe", "",
     std::string("Data/clouds.bmp: none\nbox: ") + texts::kCorrupt.text + "\n"},
    {"AFolderOfThatNameIsPassedOver", {{kWork, -1}, {kBin, 4}}, "/app/bin/probe", "", "Data/clouds.bmp: 4 x 4\n"},
    {"WithoutTheProgramsNameOnlyTheCurrentFolder", {{kBin, 4}, {kShare, 8}}, "/app/bin/probe", "--no-module-name",
     "Data/clouds.bmp: none\n"},
};

INSTANTIATE_TEST_SUITE_P(Places, TextureSearch, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A name the system cannot look at may hide the picture, so it is not passed
// over as a missing one: the reader says it cannot open it. Here the program
// lies so deep that the name beside it is longer than Linux takes (4096
// bytes; Windows' A functions take 260), as a zip unpacked deep and started
// from elsewhere has it.
TEST_F(TextureSearch, ANameTooLongIsNamed) {
  std::string deep = root_ + "/deep";
  while (deep.size() < 4084) deep += "/" + std::string(std::min<size_t>(200, 4084 - deep.size() - 1), 'd');
  ASSERT_TRUE(Shell("mkdir -p '" + deep + "' && cp '" + root_ + kBin + "/probe' '" + deep + "/probe'"));
  const std::string picture = deep + "/Data/clouds.bmp";
  ASSERT_GE(picture.size(), 4096u);
  WritePicture(root_ + kShare, 8);  // never reached: the place before may hold the picture
  const std::vector<uint8_t> out =
      tooltest::ReadCommand("cd '" + root_ + kWork + "' && '" + deep + "/probe' Data/clouds.bmp 2>&1");
  // The reader's message keeps to 900 bytes of the name, within wsprintfA's 1024.
  EXPECT_EQ(std::string(out.begin(), out.end()),
            "Data/clouds.bmp: none\nbox: " + texts::OpenFailedText(picture.substr(0, 900)) + "\n");
}

// A folder on the way that the user may not enter: the picture may be there.
// (Run as nobody when the test runs as root, whom no folder keeps out.)
TEST_F(TextureSearch, AFolderThatMayNotBeEnteredIsNamed) {
  WritePicture(root_ + kWork, 2);
  WritePicture(root_ + kBin, 4);
  ASSERT_TRUE(Shell("chmod 755 '" + root_ + "' && chmod 0 '" + root_ + kWork + "/Data'"));
  std::string as = geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
  const std::vector<uint8_t> out = tooltest::ReadCommand("cd '" + root_ + kWork + "' && " + as + "'" + root_ + kBin +
                                                         "/probe' Data/clouds.bmp 2>&1");
  Shell("chmod 755 '" + root_ + kWork + "/Data'");
  EXPECT_EQ(std::string(out.begin(), out.end()),
            "Data/clouds.bmp: none\nbox: " + texts::OpenFailedText("Data/clouds.bmp") + "\n");
}

}  // namespace
