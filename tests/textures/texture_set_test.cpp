// The texture set in real GL contexts (Mesa on Xvfb), opened through the
// display window so SetupScene loads it as the program does. Each test runs in
// a working directory whose Data/ it writes itself; textures are read back
// with glGetTexImage and frames with glReadPixels.
#include "winapi_extras.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app_state.h"
#include "bmp_writer.h"
#include "display_window.h"
#include "seam.h"
#include "program_texts.h"
#include "special_files.h"
#include "test_tree.h"
#include "user_files.h"

namespace {

using bmpwrite::Compression;
using bmpwrite::Encoding;
using bmpwrite::EncodingOf;
using bmpwrite::Header;
using bmpwrite::Picture;

const char* const kFiles[6] = {"Data/clouds.bmp", "Data/concrete.bmp", "Data/dirt.bmp",
                               "Data/grass.bmp",  "Data/road.bmp",     "Data/water.bmp"};

Picture Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  Picture p;
  p.width = width;
  p.height = height;
  for (int i = 0; i < width * height; ++i) p.rgb.insert(p.rgb.end(), {r, g, b});
  return p;
}

// Every pixel different, so a sheared or flipped upload shows.
Picture Distinct(int width, int height, int salt) {
  Picture p;
  p.width = width;
  p.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.rgb.insert(p.rgb.end(), {static_cast<uint8_t>(40 * x + salt), static_cast<uint8_t>(30 * y + 7),
                                 static_cast<uint8_t>(11 * (x + y) + 3 * salt)});
  return p;
}

std::vector<uint8_t> Encoded(const Picture& p, const Encoding& e) {
  std::string error;
  std::vector<uint8_t> bytes = bmpwrite::Encode(p, e, &error);
  EXPECT_FALSE(bytes.empty()) << error;
  return bytes;
}

// Six strongly coloured pictures, one per slot, each in another encoding.
struct SlotPicture {
  Picture picture;
  Encoding encoding;
};
std::vector<SlotPicture> ColouredSet() {
  return {
      {Solid(8, 8, 255, 0, 0), EncodingOf(Header::Info, 24)},
      {Solid(16, 4, 0, 255, 0), EncodingOf(Header::Core, 8)},
      {Solid(4, 16, 0, 0, 255), EncodingOf(Header::Info, 4, Compression::Rle4)},
      {Solid(8, 8, 255, 255, 0), EncodingOf(Header::Info, 32)},
      {Solid(8, 2, 0, 255, 255), EncodingOf(Header::Info, 8, Compression::Rle8)},
      {Solid(2, 8, 255, 0, 255), EncodingOf(Header::Info, 16, Compression::Bitfields)},
  };
}

using DataFiles = std::vector<std::optional<std::vector<uint8_t>>>;  // per slot; nullopt = missing

DataFiles Files(const std::vector<SlotPicture>& set) {
  DataFiles files;
  for (const SlotPicture& s : set) files.push_back(Encoded(s.picture, s.encoding));
  return files;
}

void WriteData(const DataFiles& files) {
  ASSERT_EQ(std::system("rm -rf Data && mkdir Data"), 0);
  for (size_t slot = 0; slot < files.size(); ++slot) {
    if (files[slot]) {
      ASSERT_TRUE(bmpwrite::WriteFile(kFiles[slot], *files[slot])) << kFiles[slot];
    }
  }
}

struct Texel {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // bottom row first, no row gap
};

// What texture `name` holds in the current context (width 0 when none).
Texel ReadTexture(GLuint name) {
  Texel t;
  if (name == 0 || !glIsTexture(name)) return t;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.height);
  t.rgb.resize(3u * t.width * t.height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, t.rgb.data());
  return t;
}

void ExpectTexture(int slot, const Picture& expected) {
  const Texel t = ReadTexture(AppState.textures[slot]);
  EXPECT_EQ(t.width, expected.width) << "slot " << slot;
  EXPECT_EQ(t.height, expected.height) << "slot " << slot;
  EXPECT_EQ(t.rgb, expected.rgb) << "slot " << slot;
}

struct Rgb {
  int r, g, b;
};

// The colour at the centre of a face wearing slot `slot`, under the GL state
// SetupScene left (lighting, texturing): a face of the test's own, 7 units
// in front of the eye as the cube's front face is, so that the texture set
// is checked whatever shape the scene draws.
Rgb SlotCentre(int slot) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluPerspective(45.0, 640.0 / 480.0, 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glBindTexture(GL_TEXTURE_2D, AppState.textures[slot]);
  glBegin(GL_QUADS);
  glNormal3f(0, 0, 1);
  glTexCoord2f(0, 0); glVertex3f(-1, -1, -7);
  glTexCoord2f(1, 0); glVertex3f(1, -1, -7);
  glTexCoord2f(1, 1); glVertex3f(1, 1, -7);
  glTexCoord2f(0, 1); glVertex3f(-1, 1, -7);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  uint8_t px[3] = {};
  glReadPixels(320, 240, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
  return {px[0], px[1], px[2]};
}

// Lit grey of the default material: the face without a picture.
bool IsUntexturedGrey(Rgb c) {
  return c.r > 60 && std::abs(c.r - c.g) <= 8 && std::abs(c.g - c.b) <= 8;
}

class TextureSetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char dir[] = "/tmp/varngl-textures-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    workDir() = dir;
  }

  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(workDir(), ignored);
  }

  static std::string& workDir() {
    static std::string dir;
    return dir;
  }

  void SetUp() override {
    seam::Reset();
    AppState = AppStateRecord();
  }

  void TearDown() override { Close(); }

  // Closing twice would ask for a shutdown box about the window class.
  static void Close() {
    if (AppState.windowHandle) CloseDisplayWindow();
  }

  // Opens a window (a new context, so SetupScene loads the set again) and
  // returns the boxes it asked for. Answers are queued so that no box waits
  // for a user; the record still lists every box asked for.
  std::vector<seam::BoxRecord> Open(bool fullscreen = false) {
    const size_t before = seam::Boxes().size();
    while (seam::PendingBoxAnswers() < 4) seam::QueueBoxAnswer(IDOK);
    EXPECT_TRUE(OpenDisplayWindow("Varn's OpenGL Framework", 640, 480, 16, fullscreen));
    AppState.fullscreen = fullscreen;
    return std::vector<seam::BoxRecord>(seam::Boxes().begin() + before, seam::Boxes().end());
  }

  // Closes and opens again in the other mode, as F1 does.
  std::vector<seam::BoxRecord> Toggle() {
    Close();
    return Open(!AppState.fullscreen);
  }
};

// ------------------------------------------------------------ which slots load

struct PresenceCase {
  const char* name;
  std::vector<int> present;  // slots whose file exists
};

const PresenceCase kPresenceCases[] = {
    {"AllSix", {0, 1, 2, 3, 4, 5}},
    {"OnlyFirst", {0}},
    {"OnlyLast", {5}},
    {"EveryOther", {1, 3, 5}},
    {"AllButFirst", {1, 2, 3, 4, 5}},
};

TEST_F(TextureSetTest, PresentSlotsHoldTheirPictureMissingOnesDrawWithoutOne) {
  const std::vector<SlotPicture> set = ColouredSet();
  for (const PresenceCase& c : kPresenceCases) {
    SCOPED_TRACE(c.name);
    DataFiles files(6);
    for (int slot : c.present) files[slot] = Encoded(set[slot].picture, set[slot].encoding);
    WriteData(files);

    EXPECT_TRUE(Open().empty()) << "a missing file is skipped without a word";
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    for (int slot = 0; slot < 6; ++slot) {
      if (files[slot]) {
        ExpectTexture(slot, set[slot].picture);
        const Rgb c = SlotCentre(slot);
        const Picture& p = set[slot].picture;
        // Lit and modulated, each channel keeps its share of the picture's.
        EXPECT_EQ(c.r > 40, p.rgb[0] > 0) << "slot " << slot;
        EXPECT_EQ(c.g > 40, p.rgb[1] > 0) << "slot " << slot;
        EXPECT_EQ(c.b > 40, p.rgb[2] > 0) << "slot " << slot;
      } else {
        EXPECT_EQ(AppState.textures[slot], 0u) << "slot " << slot;
        EXPECT_TRUE(IsUntexturedGrey(SlotCentre(slot))) << "slot " << slot;
      }
    }
    Close();
  }
}

TEST_F(TextureSetTest, NoPictureWarnsOncePerContext) {
  const struct {
    const char* name;
    const char* setUp;
  } cases[] = {
      {"NoDataFolder", "rm -rf Data"},
      {"EmptyDataFolder", "rm -rf Data && mkdir Data"},
      {"OtherFilesOnly", "rm -rf Data && mkdir Data && touch Data/Clouds.bmp Data/clouds.BMP Data/sky.bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(std::system(c.setUp), 0);
    for (int context = 0; context < 3; ++context) {
      const std::vector<seam::BoxRecord> boxes = context == 0 ? Open() : Toggle();
      ASSERT_EQ(boxes.size(), 1u) << "context " << context;
      EXPECT_EQ(boxes[0].text, texts::kTexturesFailed.text);
      EXPECT_EQ(boxes[0].caption, texts::kTexturesFailed.caption);
      EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
      EXPECT_EQ(boxes[0].owner, nullptr);
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
      EXPECT_TRUE(IsUntexturedGrey(SlotCentre(0)));
    }
    Close();
  }
}

// ------------------------------------------------------------ unreadable files

std::vector<uint8_t> WithHeaderSize(std::vector<uint8_t> file, uint32_t size) {
  for (int i = 0; i < 4; ++i) file[14 + i] = static_cast<uint8_t>(size >> (8 * i));
  return file;
}

TEST_F(TextureSetTest, AnUnreadableFileShowsTheReadersMessageAndTheOthersLoad) {
  const std::vector<SlotPicture> set = ColouredSet();
  const std::vector<uint8_t> good = Encoded(Distinct(8, 8, 1), EncodingOf(Header::Info, 24));
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string message;  // empty: the reader's own wording for a damaged file
  } cases[] = {
      {"Empty", {}, texts::OpenFailedText("Data/dirt.bmp")},
      {"VersionedHeader", WithHeaderSize(good, 124), texts::kUnknownFormat.text},
      {"Truncated", std::vector<uint8_t>(good.begin(), good.begin() + 100), ""},
      {"OnlyTheFileHeader", std::vector<uint8_t>(good.begin(), good.begin() + 14), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataFiles files = Files(set);
    files[2] = c.bytes;
    WriteData(files);

    const std::vector<seam::BoxRecord> boxes = Open();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, texts::kReaderCaption);
    EXPECT_EQ(boxes[0].flags, texts::kReaderFlags);
    if (!c.message.empty()) {
      EXPECT_EQ(boxes[0].text, c.message);
    } else {
      EXPECT_FALSE(boxes[0].text.empty());
    }
    EXPECT_EQ(AppState.textures[2], 0u);
    for (int slot : {0, 1, 3, 4, 5}) ExpectTexture(slot, set[slot].picture);
    Close();
  }
}

// ------------------------------------------------------------ narrow pictures and toggles

TEST_F(TextureSetTest, NarrowPicturesUploadUnshearedInEveryContext) {
  // Rows of 3, 6 and 9 bytes: the default unpack alignment of 4 would shear them.
  const int widths[6] = {1, 2, 3, 1, 2, 4};
  const int heights[6] = {8, 8, 4, 1, 1, 2};
  std::vector<SlotPicture> set;
  for (int slot = 0; slot < 6; ++slot)
    set.push_back({Distinct(widths[slot], heights[slot], slot), EncodingOf(Header::Info, slot % 2 ? 24 : 32)});
  WriteData(Files(set));

  for (int context = 0; context < 3; ++context) {
    SCOPED_TRACE(context);
    EXPECT_TRUE((context == 0 ? Open() : Toggle()).empty());
    for (int slot = 0; slot < 6; ++slot) ExpectTexture(slot, set[slot].picture);
  }
}

TEST_F(TextureSetTest, AfterAToggleEverySlotShowsTheSamePicture) {
  // The shipped pictures, as the build made them.
  ASSERT_EQ(std::system(("rm -rf Data && cp -r '" + tree::BinaryDir() + "/Data' Data").c_str()), 0);
  EXPECT_TRUE(Open().empty());
  std::vector<Texel> first;
  for (int slot = 0; slot < 6; ++slot) {
    first.push_back(ReadTexture(AppState.textures[slot]));
    EXPECT_EQ(first[slot].width, 256) << "slot " << slot;
    EXPECT_EQ(first[slot].height, 256) << "slot " << slot;
  }
  for (int toggle = 0; toggle < 2; ++toggle) {
    EXPECT_TRUE(Toggle().empty());
    for (int slot = 0; slot < 6; ++slot) {
      const Texel now = ReadTexture(AppState.textures[slot]);
      EXPECT_EQ(now.rgb, first[slot].rgb) << "slot " << slot << " after toggle " << toggle + 1;
    }
  }
}

TEST_F(TextureSetTest, ASlotThatNoLongerLoadsHoldsNoStaleName) {
  // Names restart in a new context, so a kept name would now belong to
  // another slot's picture; the slot must show none instead.
  const std::vector<SlotPicture> set = ColouredSet();
  for (int gone : {0, 3, 5}) {
    SCOPED_TRACE(gone);
    WriteData(Files(set));
    EXPECT_TRUE(Open().empty());
    ASSERT_NE(AppState.textures[gone], 0u);

    ASSERT_EQ(std::remove(kFiles[gone]), 0);
    EXPECT_TRUE(Toggle().empty());
    EXPECT_EQ(AppState.textures[gone], 0u);
    EXPECT_TRUE(IsUntexturedGrey(SlotCentre(gone)));
    for (int slot = 0; slot < 6; ++slot) {
      if (slot != gone) ExpectTexture(slot, set[slot].picture);
    }
    Close();
  }
}

// ------------------------------------------------------------ files that are not pictures

TEST_F(TextureSetTest, NotAFileNamedLikeAPictureIsSkippedWithoutAWord) {
  // A FIFO would block a plain open for good; a folder or a device is no
  // picture either. Each is skipped like a missing file.
  const std::vector<SlotPicture> set = ColouredSet();
  alarm(120);
  for (specialfiles::Kind kind : specialfiles::kKinds) {
    for (int slot = 0; slot < 6; ++slot) {
      SCOPED_TRACE(std::string(specialfiles::Name(kind)) + " as " + kFiles[slot]);
      DataFiles files = Files(set);
      files[slot] = std::nullopt;
      WriteData(files);
      ASSERT_TRUE(specialfiles::Make(kind, kFiles[slot]));
      EXPECT_TRUE(Open().empty());
      EXPECT_EQ(AppState.textures[slot], 0u);
      for (int other = 0; other < 6; ++other) {
        if (other != slot) ExpectTexture(other, set[other].picture);
      }
      Close();
    }
  }
  alarm(0);
}

// ------------------------------------------------------------ files users bring

// This process's peak resident memory is reset to what it holds now.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

uint64_t StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::strtoull(line.c_str() + std::strlen(field), nullptr, 10) * 1024;
  }
  return 0;
}

TEST_F(TextureSetTest, FilesUsersBringInASlot) {
  // Each in slot 2: at most one box, the reader's, and in little memory
  // (the sparse file claims 100 GiB); the other slots load.
  const std::vector<SlotPicture> set = ColouredSet();
  // A window and its GL context take memory of their own: the peak of one
  // opened with the six small pictures is the reference.
  WriteData(Files(set));
  ResetPeakMemory();
  EXPECT_TRUE(Open().empty());
  const uint64_t reference = StatusBytes("VmHWM:");
  Close();
  alarm(120);
  for (const userfiles::Case& c : userfiles::Cases()) {
    SCOPED_TRACE(c.name);
    DataFiles files = Files(set);
    files[2] = std::nullopt;
    WriteData(files);
    ASSERT_TRUE(userfiles::Make(c, kFiles[2]));
    ResetPeakMemory();
    const std::vector<seam::BoxRecord> boxes = Open();
    EXPECT_LT(StatusBytes("VmHWM:"), reference + userfiles::kPeakGrowthBytes);
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.box);
      EXPECT_EQ(boxes[0].caption, texts::kReaderCaption);
    }
    if (c.picture.width > 0) {
      ExpectTexture(2, c.picture);  // Mesa takes any side, as OpenGL 2.0 does
    } else {
      EXPECT_EQ(AppState.textures[2], 0u);
    }
    for (int slot : {0, 1, 3, 4, 5}) ExpectTexture(slot, set[slot].picture);
    Close();
  }
  alarm(0);
}

// ------------------------------------------------------------ files that change under the program

// Cuts Data/clouds.bmp (slot 0, read first) to its first 100 bytes when
// `operation` next begins, once.
void CutCloudsAt(const char* operation) {
  static const char* at;
  at = operation;
  seam::RunAtCall(at, [] {
    EXPECT_EQ(truncate(kFiles[0], 100), 0);
    seam::RunAtCall(at, nullptr);
  });
}

TEST_F(TextureSetTest, APictureCutWhileAToggleReadsIt) {
  // Windows would refuse another program's truncation; here the reader works
  // on the view it made. Cut before the view: the reader's message, and the
  // slot shows no picture; cut after it: the picture as it was.
  const std::vector<SlotPicture> set = ColouredSet();
  const DataFiles files = Files(set);
  WriteData(files);
  EXPECT_TRUE(Open().empty());
  const struct {
    const char* at;
    bool loads;
  } cases[] = {{"GetFileSize", false}, {"MapViewOfFile", false}, {"SetDIBits", true}, {"GdiFlush", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    WriteData(files);
    CutCloudsAt(c.at);
    const std::vector<seam::BoxRecord> boxes = Toggle();
    if (c.loads) {
      EXPECT_TRUE(boxes.empty());
      ExpectTexture(0, set[0].picture);
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, texts::OpenFailedText("Data/clouds.bmp"));
      EXPECT_EQ(boxes[0].caption, texts::kReaderCaption);
      EXPECT_EQ(AppState.textures[0], 0u);
    }
    for (int slot = 1; slot < 6; ++slot) ExpectTexture(slot, set[slot].picture);
  }
}

TEST_F(TextureSetTest, APictureRewrittenWhileItsViewIsTaken) {
  // Another program writes another picture over Data/clouds.bmp after the
  // reader's view has read it and before the view is checked: once, and
  // the view is taken again, with the new picture; twice, and the reader
  // says it could not open the file. Never a texture of both.
  const std::vector<SlotPicture> set = ColouredSet();
  const DataFiles files = Files(set);
  static const Picture replacement = Distinct(8, 8, 5);
  static const std::vector<uint8_t> replacementBytes = Encoded(replacement, EncodingOf(Header::Info, 24));
  ASSERT_EQ(replacementBytes.size(), files[0]->size());
  WriteData(files);
  EXPECT_TRUE(Open().empty());
  for (int changes : {1, 2}) {
    SCOPED_TRACE(std::to_string(changes) + " change(s)");
    WriteData(files);
    static int left;
    left = changes;
    seam::RunAtCall("MapViewOfFile:read", [] {
      if (left == 0) return;
      --left;
      ASSERT_TRUE(bmpwrite::WriteFile(kFiles[0], replacementBytes));
      // A time of its own, so that the change shows however the kernel's clock stamps it.
      timespec times[2] = {{0, UTIME_OMIT}, {1000000000 + left, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, kFiles[0], times, 0), 0);
    });
    const std::vector<seam::BoxRecord> boxes = Toggle();
    seam::RunAtCall("MapViewOfFile:read", nullptr);
    if (changes == 1) {
      EXPECT_TRUE(boxes.empty());
      ExpectTexture(0, replacement);
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, texts::OpenFailedText("Data/clouds.bmp"));
      EXPECT_EQ(AppState.textures[0], 0u);
    }
    for (int slot = 1; slot < 6; ++slot) ExpectTexture(slot, set[slot].picture);
  }
}

TEST_F(TextureSetTest, TogglesWhileAnotherProgramCutsAndRewritesAPicture) {
  // The shipped 256 x 256 clouds picture, cut and written again as fast as
  // another process can, while the program toggles and reloads the set.
  ASSERT_EQ(std::system(("rm -rf Data && cp -r '" + tree::BinaryDir() + "/Data' Data").c_str()), 0);
  std::ifstream in(kFiles[0], std::ios::binary);
  const std::vector<uint8_t> clouds((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(clouds.empty());
  EXPECT_TRUE(Open().empty());
  const Texel first = ReadTexture(AppState.textures[0]);

  pid_t writer = specialfiles::StartRewriting(kFiles[0], clouds, 100);
  ASSERT_GT(writer, 0);
  int refused = 0;
  for (int toggle = 0; toggle < 20; ++toggle) {
    SCOPED_TRACE(toggle);
    const std::vector<seam::BoxRecord> boxes = Toggle();
    ASSERT_LE(boxes.size(), 1u);
    refused += static_cast<int>(boxes.size());
    if (boxes.empty()) {
      EXPECT_EQ(ReadTexture(AppState.textures[0]).rgb, first.rgb);
    } else {
      EXPECT_TRUE(boxes[0].text == texts::OpenFailedText("Data/clouds.bmp") || boxes[0].text == texts::kCorrupt.text)
          << boxes[0].text;
    }
  }
  EXPECT_TRUE(specialfiles::StopRewriting(writer)) << "the writer stopped by itself";
  RecordProperty("refused", refused);
}

// ------------------------------------------------------------ sizes the GL decides

TEST_F(TextureSetTest, AVeryLongPictureIsReadAndLeftToTheGL) {
  // 20000 x 1 is a valid picture; whether it makes a texture is the GL's
  // matter. Mesa's limit is lower, so the slot gets a name without an image.
  const std::vector<SlotPicture> set = ColouredSet();
  DataFiles files = Files(set);
  const Picture longRow = Distinct(20000, 1, 0);
  files[0] = Encoded(longRow, EncodingOf(Header::Info, 24));
  WriteData(files);
  EXPECT_TRUE(Open().empty());
  EXPECT_NE(AppState.textures[0], 0u);
  GLint limit = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
  if (limit >= 20000) {
    ExpectTexture(0, longRow);
  } else {
    glBindTexture(GL_TEXTURE_2D, AppState.textures[0]);
    GLint width = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 0);
  }
  for (int slot = 1; slot < 6; ++slot) ExpectTexture(slot, set[slot].picture);
}

}  // namespace
