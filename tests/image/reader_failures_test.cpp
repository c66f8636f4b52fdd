// Every way ReadBitmapFile can fail: the message, exactly one box per call,
// and every resource given back in the fixed order, on every path.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "image_test_support.h"
#include "special_files.h"
#include "program_texts.h"

using imagetest::HandBmp;
using imagetest::ReadOutcome;

namespace {

const char* const kCorrupt = texts::kCorrupt.text;
const char* const kTooLarge = texts::kTooLarge.text;
const char* const kUnknown = texts::kUnknownFormat.text;
const char* const kOutOfMemory = texts::kOutOfMemory.text;
const char* const kConversion = texts::kConversionError.text;
const int64_t kMaxPixels = int64_t{1} << 28;  // the largest area read

std::string OpenFailed(const std::string& name) { return texts::OpenFailedText(name); }

// A small valid 8-bit file: file header, info header, 256 entries, 3 x 2 pixels.
HandBmp EightBit() {
  HandBmp b;
  b.bitCount = 8;
  b.width = 3;
  b.height = 2;
  for (uint32_t i = 0; i < 256; ++i) b.palette.push_back(i * 0x010101);
  b.pixels = {1, 2, 3, 0, 4, 5, 6, 0};
  return b;
}

// Release order of the reader: DC, bitmap, target header, work header, view,
// mapping, file. Checks that every handle acquired is given back, once, in
// that order.
void ExpectAllReleasedInOrder(const std::vector<seam::Call>& trace) {
  std::map<std::string, std::vector<uintptr_t>> made;
  std::vector<uintptr_t> released;
  for (const seam::Call& c : trace) {
    if (c.failed || c.handle == 0) continue;
    if (c.name == "CreateFileA" || c.name == "CreateFileMappingA" || c.name == "MapViewOfFile" ||
        c.name == "LocalAlloc" || c.name == "CreateCompatibleDC" || c.name == "CreateDIBSection") {
      made[c.name].push_back(c.handle);
    } else if (c.name == "CloseHandle" || c.name == "UnmapViewOfFile" || c.name == "LocalFree" ||
               c.name == "DeleteDC" || c.name == "DeleteObject") {
      released.push_back(c.handle);
    }
  }
  std::vector<uintptr_t> expected;
  auto add = [&](const char* name, size_t index) {
    if (made[name].size() > index) expected.push_back(made[name][index]);
  };
  add("CreateCompatibleDC", 0);
  add("CreateDIBSection", 0);
  add("LocalAlloc", 1);  // target header
  add("LocalAlloc", 0);  // work header
  add("MapViewOfFile", 0);
  add("CreateFileMappingA", 0);
  add("CreateFileA", 0);
  EXPECT_EQ(released, expected);
}

struct FailureCase {
  std::string name;
  std::string file;         // path to read
  void (*prepare)();        // injected failures, after the seam is reset
  std::string message;      // expected text; empty: the read succeeds
};

std::string Dir() { return imagetest::ScratchDir(); }

// The outcome of one read: success without a box, or exactly `message` in
// one box; either way every resource given back, no descriptor and no
// mapping left over.
struct Leftovers {
  size_t descriptors = imagetest::OpenDescriptors();
  size_t mappings = imagetest::Mappings();
  bool countMappings = true;  // false where malloc maps and unmaps a large output as it sees fit
};

void ExpectOutcome(const ReadOutcome& out, const std::string& message, const Leftovers& before) {
  EXPECT_EQ(out.ok, message.empty());
  if (message.empty()) {
    EXPECT_TRUE(out.boxes.empty());
  } else {
    ASSERT_EQ(out.boxes.size(), 1u);
    EXPECT_EQ(out.boxes[0].text, message);
    EXPECT_EQ(out.boxes[0].caption, texts::kReaderCaption);
    EXPECT_EQ(out.boxes[0].flags, static_cast<UINT>(MB_OK));
    EXPECT_EQ(out.boxes[0].owner, nullptr);  // GetFocus(): no window has the focus
  }
  ExpectAllReleasedInOrder(out.trace);
  EXPECT_EQ(imagetest::OpenDescriptors(), before.descriptors);
  EXPECT_EQ(imagetest::Mappings(Dir()), 0u);  // no view of any file left
#ifndef VARNGL_ASAN
  // AddressSanitizer's allocator maps memory of its own as it goes, and so
  // does valgrind.
  if (before.countMappings && !imagetest::UnderValgrind()) {
    EXPECT_EQ(imagetest::Mappings(), before.mappings);
  }
#endif
}

TEST(ReaderFailures, FailureTable) {
  std::string good = imagetest::WriteScratch("good.bmp", imagetest::Build(EightBit()));
  std::string empty = imagetest::WriteScratch("empty.bmp", {});
  HandBmp v5 = EightBit();
  v5.headerSize = 124;
  std::string versioned = imagetest::WriteScratch("v5.bmp", imagetest::Build(v5));
  HandBmp jpeg = EightBit();
  jpeg.compression = BI_JPEG;
  std::string jpegFile = imagetest::WriteScratch("jpeg.bmp", imagetest::Build(jpeg));

  std::vector<FailureCase> cases = {
      {"success", good, nullptr, ""},
      {"missing file", Dir() + "/missing.bmp", nullptr, OpenFailed(Dir() + "/missing.bmp")},
      {"empty file", empty, nullptr, OpenFailed(empty)},
      {"CreateFileA fails", good, [] { seam::FailCall("CreateFileA"); }, OpenFailed(good)},
      {"GetFileSize fails", good, [] { seam::FailCall("GetFileSize"); }, OpenFailed(good)},
      {"CreateFileMappingA fails", good, [] { seam::FailCall("CreateFileMappingA"); }, OpenFailed(good)},
      {"MapViewOfFile fails", good, [] { seam::FailCall("MapViewOfFile"); }, OpenFailed(good)},
      {"header size 124", versioned, nullptr, kUnknown},
      {"header size 124, no work header", versioned, [] { seam::FailCall("LocalAlloc"); }, kOutOfMemory},
      {"work header", good, [] { seam::FailCall("LocalAlloc"); }, kOutOfMemory},
      {"memory DC", good, [] { seam::FailCall("CreateCompatibleDC"); }, kOutOfMemory},
      {"target header", good, [] { seam::FailCall("LocalAlloc", 2); }, kOutOfMemory},
      {"DIB section", good, [] { seam::FailCall("CreateDIBSection"); }, kOutOfMemory},
      {"selection", good, [] { seam::FailCall("SelectObject"); }, kOutOfMemory},
      {"conversion fails", good, [] { seam::FailCall("SetDIBits"); }, kConversion},
      {"conversion refuses BI_JPEG", jpegFile, nullptr, kConversion},
  };
  // Named like a picture but not a file: refused at once, never waited on.
  for (specialfiles::Kind kind : specialfiles::kKinds) {
    std::string path = Dir() + "/" + specialfiles::Name(kind) + ".bmp";
    ASSERT_TRUE(specialfiles::Make(kind, path)) << path;
    cases.push_back({specialfiles::Name(kind), path, nullptr, OpenFailed(path)});
  }
  alarm(60);  // a read that blocks fails the test instead of hanging it
  imagetest::Read(good);  // first-call set-up (stock bitmap, heap) out of the counts
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Leftovers before;
    ExpectOutcome(imagetest::Read(c.file, c.prepare), c.message, before);
  }
  alarm(0);
}

// ------------------------------------------------------------ files that change under the reader

// Another program truncates the file at a known point of the read. Windows
// would refuse the truncation. Here a file cut before its view is made gives
// no view (the open message). A view under 4 MiB is a copy, so a cut
// after it changes nothing; a larger view maps the file, and a cut after it
// makes the conversion fail.
std::string truncatePath;
off_t truncateTo = 0;

void TruncateOnce() {
  if (truncate(truncatePath.c_str(), truncateTo) != 0) ADD_FAILURE() << "truncate " << truncatePath;
}

TEST(ReaderFailures, FileCutWhileRead) {
  struct Cut {
    const char* at;       // the call at whose start the file is cut
    off_t length;
    bool copyReads;       // a copied view gives the whole picture, else the open message
    const char* mapped;   // what a mapped view gives: "" the picture, "open" the open message
  };
  const Cut cuts[] = {
      {"GetFileSize", 0, false, "open"},  // opened, its size not yet asked
      {"CreateFileMappingA", 100, false, "open"},
      {"MapViewOfFile", 54, false, "open"},  // the mapping made, the view not yet
      {"LocalAlloc", 0, true, kConversion},  // the layout read from the view
      {"CreateDIBSection", 10, true, kConversion},
      {"SetDIBits", 0, true, kConversion},  // between the view and the conversion
      {"UnmapViewOfFile", 0, true, ""},
  };
  for (int side : {64, 1200}) {  // 12 KiB, a copy; 4.1 MiB, a mapping
    if (side > 64 && imagetest::UnderValgrind()) continue;
    bmpwrite::Picture picture = imagetest::Pattern(side, side, 0);
    std::vector<uint8_t> bytes = bmpwrite::Encode(picture, bmpwrite::Encoding{});
    bool mapped = bytes.size() >= (size_t{4} << 20);
    imagetest::Read(imagetest::WriteScratch("cut.bmp", bytes));
    for (const Cut& c : cuts) {
      SCOPED_TRACE(std::to_string(side) + " x " + std::to_string(side) + ", cut to " + std::to_string(c.length) +
                   " at " + c.at);
      truncatePath = imagetest::WriteScratch("cut.bmp", bytes);
      truncateTo = c.length;
      static const char* at;
      at = c.at;
      std::string expected = mapped ? c.mapped : c.copyReads ? "" : "open";
      if (expected == "open") expected = OpenFailed(truncatePath);
      Leftovers before;
      ReadOutcome out = imagetest::Read(truncatePath, [] { seam::RunAtCall(at, [] {
        TruncateOnce();
        seam::RunAtCall(at, nullptr);
      }); });
      ExpectOutcome(out, expected, before);
      if (expected.empty()) {
        EXPECT_EQ(out.rgb, picture.rgb);
      }
    }
  }
}

// Another program writes the file while its view is taken, at a known step:
// when the view's bytes have been read (or the file mapped) and are not yet
// checked against the file ("MapViewOfFile:read"), in the first take only
// or in both; or, for a view that maps the file, after the reader has read
// the header from it ("SetDIBits") or the conversion the pixels
// ("SetDIBits:converted"). The outcome is never a picture with bytes of two
// versions: the changed file whole, the copy taken before the change, or a
// message.
struct Change {
  const char* name;
  bool wholeAfter;  // the file then holds a whole picture, the second one
};
const Change kChanges[] = {{"written over in place", true}, {"cut and written again", true}, {"cut short", false}};

struct ChangeState {
  std::string path;
  std::vector<uint8_t> second;
  const Change* change = nullptr;
  int left = 0;  // changes still to make
};
ChangeState changeState;

void MakeChange() {
  ChangeState& c = changeState;
  if (c.left == 0) return;
  --c.left;
  int fd = open(c.path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  bool cut = c.change != &kChanges[0];
  if (cut) {
    EXPECT_EQ(ftruncate(fd, c.change->wholeAfter ? 0 : 100), 0);
  }
  if (c.change->wholeAfter) {
    EXPECT_EQ(pwrite(fd, c.second.data(), c.second.size(), 0), static_cast<ssize_t>(c.second.size()));
  }
  // A modification time of its own (as `touch` or `cp -p` give), so that the
  // change shows however the kernel's clock stamps it.
  timespec times[2] = {{0, UTIME_OMIT}, {1000000000 + c.left, 0}};
  EXPECT_EQ(futimens(fd, times), 0);
  close(fd);
}

TEST(ReaderFailures, FileChangedWhileItsViewIsTaken) {
  struct Step {
    const char* at;
    int changes;
    bool afterTheView;  // the view was handed on before the change
  };
  const Step steps[] = {{"MapViewOfFile:read", 1, false},
                        {"MapViewOfFile:read", 2, false},
                        {"SetDIBits", 1, true},
                        {"SetDIBits:converted", 1, true}};
  for (int side : {64, 1200}) {  // 12 KiB, a copy; 4.1 MiB, a mapping
    if (side > 64 && imagetest::UnderValgrind()) continue;
    bool mapped = side > 64;
    bmpwrite::Picture first = imagetest::Pattern(side, side, 0);
    bmpwrite::Picture second = imagetest::Pattern(side, side, 77);
    std::vector<uint8_t> firstBytes = bmpwrite::Encode(first, bmpwrite::Encoding{});
    const std::vector<uint8_t> secondBytes = bmpwrite::Encode(second, bmpwrite::Encoding{});
    imagetest::Read(imagetest::WriteScratch("changed.bmp", firstBytes));
    for (const Step& step : steps) {
      for (const Change& change : kChanges) {
        SCOPED_TRACE(std::to_string(side) + " x " + std::to_string(side) + ", " + change.name + " " +
                     std::to_string(step.changes) + " time(s) at " + step.at);
        changeState = ChangeState{imagetest::WriteScratch("changed.bmp", firstBytes), secondBytes, &change,
                                  step.changes};
        static const char* at;
        at = step.at;
        std::string expected;  // "" a picture
        const bmpwrite::Picture* shown = &first;
        if (!step.afterTheView) {
          // Taken again once; the second take holds the changed file.
          if (step.changes > 1 || !change.wholeAfter) expected = OpenFailed(changeState.path);
          shown = &second;
        } else if (mapped) {
          expected = kConversion;
        }
        Leftovers before;
        ReadOutcome out = imagetest::Read(changeState.path, [] { seam::RunAtCall(at, MakeChange); });
        ExpectOutcome(out, expected, before);
        if (expected.empty()) {
          EXPECT_TRUE(out.rgb == shown->rgb) << "not the " << (shown == &first ? "first" : "second") << " picture";
        }
        // A file cut short stops the second take before its step.
        if (change.wholeAfter) {
          EXPECT_EQ(changeState.left, 0);
        }
      }
    }
  }
}

// Another program changes only the file's change time while its view is
// taken: another file renamed over it, a link to it removed, its permissions
// or its access time set. The bytes are as they were, so the picture is
// read: a copy is taken again, a mapping converted again. A write at the same
// point is refused, and so is a second touch at the second conversion: a
// mapping is taken again once.
struct TouchState {
  std::string path;
  void (*touch)(const std::string& path) = nullptr;
  int left = 0;  // touches still to make
};
TouchState touchState;

void MakeTouch() {
  if (touchState.left == 0) return;
  --touchState.left;
  touchState.touch(touchState.path);
}

TEST(ReaderFailures, FileTouchedWhileItsViewIsTaken) {
  struct Touch {
    const char* name;
    void (*touch)(const std::string& path);
    bool bytesKept;
    bool again;  // can touch the same file a second time (a rename or unlink leaves the read file behind)
  };
  const Touch touches[] = {
      {"renamed over",
       [](const std::string& path) {
         std::string other = imagetest::WriteScratch("other.bmp", {'B', 'M'});
         EXPECT_EQ(rename(other.c_str(), path.c_str()), 0);
       },
       true, false},
      {"a link removed", [](const std::string& path) { EXPECT_EQ(unlink((path + ".link").c_str()), 0); }, true,
       false},
      {"chmod", [](const std::string& path) { EXPECT_EQ(chmod(path.c_str(), 0600), 0); }, true, true},
      {"access time set",
       [](const std::string& path) {
         timespec times[2] = {{1000000000, 0}, {0, UTIME_OMIT}};
         EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       },
       true, true},
      // The same bytes again, yet a write: the modification time moves.
      {"written",
       [](const std::string& path) {
         int fd = open(path.c_str(), O_WRONLY);
         ASSERT_GE(fd, 0);
         char first = 'B';
         EXPECT_EQ(pwrite(fd, &first, 1, 0), 1);
         timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
         EXPECT_EQ(futimens(fd, times), 0);
         close(fd);
       },
       false, false},
  };
  for (int side : {64, 1200}) {  // a copy, taken again at "MapViewOfFile:read"; a mapping, at "SetDIBits:converted"
    if (side > 64 && imagetest::UnderValgrind()) continue;
    bool mapped = side > 64;
    bmpwrite::Picture picture = imagetest::Pattern(side, side, 0);
    std::vector<uint8_t> bytes = bmpwrite::Encode(picture, bmpwrite::Encoding{});
    for (const Touch& touch : touches) {
      for (int times : {1, 2}) {
        if (times == 2 && (!mapped || !touch.again)) continue;
        SCOPED_TRACE(std::to_string(side) + " x " + std::to_string(side) + ", " + touch.name + " " +
                     std::to_string(times) + " time(s)");
        std::string path = imagetest::WriteScratch("touched.bmp", bytes);
        std::string other = path + ".link";
        unlink(other.c_str());
        ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
        touchState = TouchState{path, touch.touch, times};
        static bool atConversion;
        atConversion = mapped;
        // A copy is taken again whatever changed; a mapping was read from.
        std::string expected = mapped && (!touch.bytesKept || times == 2) ? kConversion : "";
        Leftovers before;
        before.countMappings = !mapped;
        ReadOutcome out = imagetest::Read(path, [] {
          seam::RunAtCall(atConversion ? "SetDIBits:converted" : "MapViewOfFile:read", MakeTouch);
        });
        ExpectOutcome(out, expected, before);
        if (expected.empty()) {
          EXPECT_TRUE(out.rgb == picture.rgb);
        }
        unlink(other.c_str());
      }
    }
  }
}

// The same race for real: a second process cuts the file and writes it again,
// or writes two pictures over it in turn, as fast as it can while this one
// reads it, hundreds of times, for a copied view and a mapped one. Each read
// gives one of the pictures whole or one of the reader's messages; none
// raises a signal or keeps anything.
TEST(ReaderFailures, FileRewrittenByAnotherProcess) {
  for (int side : {128, 1200}) {
    if (side > 128 && imagetest::UnderValgrind()) continue;
    bmpwrite::Picture pictures[2] = {imagetest::Pattern(side, side, 0), imagetest::Pattern(side, side, 77)};
    std::vector<uint8_t> bytes[2] = {bmpwrite::Encode(pictures[0], bmpwrite::Encoding{}),
                                     bmpwrite::Encode(pictures[1], bmpwrite::Encoding{})};
    // The large file takes the writer milliseconds a round, and a refused
    // read takes microseconds: those reads are spaced out over many rounds.
    const bool large = side > 128;
    const int reads = large ? 40 : 200;
    for (bool inPlace : {false, true}) {
      SCOPED_TRACE(std::to_string(side) + (inPlace ? ", written over in place" : ", cut and written again"));
      std::string path = imagetest::WriteScratch("churn.bmp", bytes[0]);
      pid_t writer = inPlace ? specialfiles::StartAlternating(path, bytes[0], bytes[1], large ? 20000 : 2000)
                             : specialfiles::StartRewriting(path, bytes[0], large ? 20000 : 2000);
      ASSERT_GT(writer, 0);
      imagetest::Read(path);
      int whole = 0;
      for (int i = 0; i < reads; ++i) {
        if (large) usleep(5000);
        Leftovers before;
        before.countMappings = !large;
        ReadOutcome out = imagetest::Read(path);
        if (out.ok) {
          ++whole;
          EXPECT_TRUE(out.rgb == pictures[0].rgb || out.rgb == pictures[1].rgb) << "read " << i << ": neither picture";
          ExpectOutcome(out, "", before);
        } else {
          ASSERT_EQ(out.boxes.size(), 1u);
          std::string text = out.boxes[0].text;
          EXPECT_TRUE(text == OpenFailed(path) || text == kCorrupt || text == kConversion || text == kUnknown) << text;
          ExpectOutcome(out, text, before);
        }
      }
      EXPECT_TRUE(specialfiles::StopRewriting(writer)) << "the writer stopped by itself";
      RecordProperty("whole" + std::to_string(side) + (inPlace ? "InPlace" : "Cut"), whole);
    }
  }
}

// A program that rewrites the file through a shared mapping changes its
// bytes without stamping it: the kernel stamps the file as a page is first
// written, not again while it waits to be written back. While such a writer
// has the file open for writing (a mapping holds it so), the picture is
// refused, as Windows refuses a file another program has open for writing,
// also where it was read before the writer came; once the writer has let go
// of it, the picture is read as it is then.
TEST(ReaderFailures, FileWrittenThroughASharedMapping) {
  for (int side : {64, 1200}) {  // a copy; a mapping
    if (side > 64 && imagetest::UnderValgrind()) continue;
    SCOPED_TRACE(side);
    bmpwrite::Picture first = imagetest::Pattern(side, side, 0);
    bmpwrite::Picture second = imagetest::Pattern(side, side, 77);
    const std::vector<uint8_t> secondBytes = bmpwrite::Encode(second, bmpwrite::Encoding{});
    std::string path = imagetest::WriteScratch("shared.bmp", bmpwrite::Encode(first, bmpwrite::Encoding{}));
    EXPECT_TRUE(imagetest::Read(path).rgb == first.rgb);
    int fd = open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    void* map = mmap(nullptr, secondBytes.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ASSERT_NE(map, MAP_FAILED);
    close(fd);  // the mapping keeps the file open for writing
    memcpy(map, secondBytes.data(), secondBytes.size());

    ReadOutcome refused = imagetest::Read(path);
    ASSERT_EQ(refused.boxes.size(), 1u);
    EXPECT_EQ(refused.boxes[0].text, OpenFailed(path));
    ExpectAllReleasedInOrder(refused.trace);
    ASSERT_EQ(munmap(map, secondBytes.size()), 0);

    Leftovers before;
    ReadOutcome out = imagetest::Read(path);
    ExpectOutcome(out, "", before);
    EXPECT_TRUE(out.rgb == second.rgb);
  }
}

// A SIGBUS sent by another process (or raised) while a view is guarded is
// no fault of the view's: it meets the handling it would have met without
// the guard. By default the process dies of it; ignored, it changes nothing;
// a handler of the program's gets it, and the guard still mends a cut of
// the file afterwards.
enum class Before { Default, Ignored, Handler };
struct SentState {
  std::string path;
  void (*send)() = nullptr;
  bool cutAfter = false;
  int handled = 0;
  int code = 1;  // si_code the handler saw
};
SentState sent;

void SendFromAnotherProcess() {
  pid_t sender = fork();
  if (sender == 0) {
    kill(getppid(), SIGBUS);
    _exit(0);
  }
  // The signal is taken on the way out of a system call, at the latest here.
  while (waitpid(sender, nullptr, 0) < 0 && errno == EINTR) {
  }
  usleep(10000);
}
void Queue() { sigqueue(getpid(), SIGBUS, sigval{}); }
void Raise() { raise(SIGBUS); }

[[noreturn]] void ReadWhileSent(Before before, void (*send)()) {
  alarm(30);  // a read that faults for ever (the guard gone) ends, failing the test
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = before == Before::Ignored ? SIG_IGN : SIG_DFL;
  if (before == Before::Handler) {
    action.sa_flags = SA_SIGINFO;
    action.sa_sigaction = [](int, siginfo_t* info, void*) {
      ++sent.handled;
      sent.code = info->si_code;
    };
  }
  sigaction(SIGBUS, &action, nullptr);
  sent.send = send;
  sent.cutAfter = before == Before::Handler;
  ReadOutcome out = imagetest::Read(sent.path, [] {
    seam::RunAtCall("SetDIBits", [] {
      sent.send();
      if (sent.cutAfter && truncate(sent.path.c_str(), 0) != 0) _exit(3);
    });
  });
  bool good = before == Before::Ignored ? out.ok
                                        : !out.ok && out.boxes.size() == 1 && out.boxes[0].text == kConversion &&
                                              sent.handled == 1 && sent.code <= 0;
  _exit(good ? 0 : 1);
}

TEST(ReaderFailures, SentBusErrorDuringAGuardedRead) {
  if (imagetest::UnderValgrind()) GTEST_SKIP() << "valgrind does not go on after a guarded fault";
  std::vector<uint8_t> bytes = bmpwrite::Encode(imagetest::Pattern(1200, 1200, 0), bmpwrite::Encoding{});
  sent.path = imagetest::WriteScratch("guarded.bmp", bytes);
  const struct {
    const char* name;
    void (*send)();
  } senders[] = {{"kill from another process", SendFromAnotherProcess}, {"sigqueue", Queue}, {"raise", Raise}};
  for (const auto& s : senders) {
    SCOPED_TRACE(s.name);
    EXPECT_EXIT(ReadWhileSent(Before::Default, s.send), testing::KilledBySignal(SIGBUS), "");
  }
  EXPECT_EXIT(ReadWhileSent(Before::Ignored, SendFromAnotherProcess), testing::ExitedWithCode(0), "");
  imagetest::WriteScratch("guarded.bmp", bytes);
  EXPECT_EXIT(ReadWhileSent(Before::Handler, SendFromAnotherProcess), testing::ExitedWithCode(0), "");
}

TEST(ReaderFailures, LongFileNamesAreCutNotOverflowed) {
  std::string shortName = Dir() + "/" + std::string(100, 'n');
  ReadOutcome out = imagetest::Read(shortName);
  ASSERT_EQ(out.boxes.size(), 1u);
  EXPECT_EQ(out.boxes[0].text, OpenFailed(shortName));

  // A name longer than the system takes is a file that cannot be opened,
  // said in the box alone: nothing more on standard error.
  std::string longName(5000, 'x');
  testing::internal::CaptureStderr();
  out = imagetest::Read(longName);
  std::string printed = testing::internal::GetCapturedStderr();
  ASSERT_EQ(out.boxes.size(), 1u);
  EXPECT_EQ(out.boxes[0].text, OpenFailed(longName.substr(0, 900)));
  EXPECT_EQ(printed, "");
}

#ifndef VARNGL_ASAN
// In a child process: caps the address space at what is mapped now plus
// `room` bytes, reads, and exits 0 when the read failed with "Out of memory."
// and the DIB section was made or not, as `sectionMade` says.
[[noreturn]] void ReadWithCappedMemory(const std::string& path, uint64_t room, bool sectionMade) {
  std::ifstream status("/proc/self/status");
  std::string line;
  uint64_t vmKb = 0;
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) == 0) vmKb = strtoull(line.c_str() + 7, nullptr, 10);
  }
  uint64_t limit = vmKb * 1024 + room;
  rlimit r{limit, limit};
  setrlimit(RLIMIT_AS, &r);
  ReadOutcome out = imagetest::Read(path);
  bool made = false;
  for (const seam::Call& c : out.trace) {
    if (c.name == "CreateDIBSection" && !c.failed) made = true;
  }
  bool good = !out.ok && made == sectionMade && out.boxes.size() == 1 && out.boxes[0].text == kOutOfMemory;
  _exit(good ? 0 : 1);  // no atexit handlers: the scratch folder is the parent's
}

// A 1-bit picture: a small file for a large area.
std::string OneBitFile(const char* name, int32_t side) {
  HandBmp b;
  b.bitCount = 1;
  b.width = side;
  b.height = side;
  b.palette = {0, 0xFFFFFF};
  b.pixels.assign(static_cast<size_t>(side) / 8 * side, 0x5A);
  return imagetest::WriteScratch(name, imagetest::Build(b));
}
#endif

// malloc cannot be made to fail through the seam: a child process with a
// capped address space gets the DIB section but not the output buffer, or
// not even the section; either way the reader says so.
TEST(ReaderFailures, OutOfMemoryForTheSectionOrTheOutput) {
#ifdef VARNGL_ASAN
  GTEST_SKIP() << "AddressSanitizer needs an unlimited address space";
#else
  // 8192 x 8192: 8 MiB of file, 192 MiB of section and as much of output.
  std::string large = OneBitFile("large_1bit.bmp", 8192);
  EXPECT_EXIT(ReadWithCappedMemory(large, (192u << 20) + (96u << 20), true), testing::ExitedWithCode(0), "");
  // 16384 x 16384, the largest area: 32 MiB of file, 768 MiB of section.
  std::string largest = OneBitFile("largest_1bit.bmp", 16384);
  EXPECT_EXIT(ReadWithCappedMemory(largest, 256u << 20, false), testing::ExitedWithCode(0), "");
#endif
}

// Inputs that are not what they claim, each refused with its message before
// anything is read outside the file.
struct CorruptCase {
  std::string name;
  std::vector<uint8_t> bytes;
  std::string message;
};

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t length) {
  bytes.resize(length);
  return bytes;
}

TEST(ReaderFailures, CorruptInputs) {
  std::vector<CorruptCase> cases;
  // Truncated at every boundary of each layout: file header, bitmap header,
  // colour table and pixel rows.
  std::vector<uint8_t> info = imagetest::Build(EightBit());
  for (size_t length : std::vector<size_t>{1u, 2u, 13u, 14u, 17u, 53u, 54u, 54u + 512u, 54u + 1024u, 54u + 1024u + 4u + 2u}) {
    cases.push_back({"info file cut at " + std::to_string(length), Cut(info, length), kCorrupt});
  }
  HandBmp bare = EightBit();
  bare.fileHeader = false;
  std::vector<uint8_t> bareBytes = imagetest::Build(bare);
  for (size_t length : std::vector<size_t>{3u, 39u, 40u, 40u + 1023u, 40u + 1024u, bareBytes.size() - 2}) {
    cases.push_back({"bare file cut at " + std::to_string(length), Cut(bareBytes, length), kCorrupt});
  }
  HandBmp core = EightBit();
  core.headerSize = 12;
  std::vector<uint8_t> coreBytes = imagetest::Build(core);
  for (size_t length : std::vector<size_t>{25u, 26u, 26u + 767u, 26u + 768u, coreBytes.size() - 2}) {
    cases.push_back({"core file cut at " + std::to_string(length), Cut(coreBytes, length), kCorrupt});
  }
  HandBmp masks;
  masks.bitCount = 16;
  masks.compression = BI_BITFIELDS;
  masks.masks = {0xF800, 0x07E0, 0x001F};
  masks.pixels = {0, 0, 0, 0};
  std::vector<uint8_t> maskBytes = imagetest::Build(masks);
  cases.push_back({"masks cut", Cut(maskBytes, 54 + 8), kCorrupt});

  auto with = [](void (*change)(HandBmp&)) {
    HandBmp b = EightBit();
    change(b);
    return imagetest::Build(b);
  };
  cases.push_back({"bfOffBits past the end", with([](HandBmp& b) { b.offBits = 100000; }), kCorrupt});
  cases.push_back({"bfOffBits leaves too few rows", with([](HandBmp& b) { b.offBits = 54 + 1024 + 2; }), kCorrupt});
  cases.push_back({"rows claimed but absent", with([](HandBmp& b) { b.height = 3; }), kCorrupt});
  cases.push_back({"tiny file, huge picture", with([](HandBmp& b) { b.width = b.height = 16384; }), kCorrupt});
  cases.push_back({"width 0", with([](HandBmp& b) { b.width = 0; }), kCorrupt});
  cases.push_back({"negative width", with([](HandBmp& b) { b.width = -3; }), kCorrupt});
  cases.push_back({"height 0", with([](HandBmp& b) { b.height = 0; }), kCorrupt});
  cases.push_back({"height -2^31", with([](HandBmp& b) { b.height = INT32_MIN; }), kCorrupt});
  // The area is bounded, not each side.
  cases.push_back({"one pixel past the area", with([](HandBmp& b) { b.width = 16385; b.height = 16384; }), kTooLarge});
  cases.push_back({"a row past the area, top-down", with([](HandBmp& b) { b.width = 1 << 14; b.height = -((1 << 14) + 1); }),
                   kTooLarge});
  cases.push_back({"width 2^31 - 1", with([](HandBmp& b) { b.width = INT32_MAX; }), kTooLarge});
  cases.push_back({"long row, short file", with([](HandBmp& b) { b.width = kMaxPixels; b.height = 1; }), kCorrupt});
  cases.push_back({"core header 65535 x 65535", with([](HandBmp& b) { b.headerSize = 12; b.width = b.height = 65535; }),
                   kTooLarge});
  // A stream of a few bytes cannot claim more than it pays for: the picture
  // would cost its whole area in memory and time.
  auto rle = [](int32_t width, int32_t height, std::vector<uint8_t> stream) {
    HandBmp b;
    b.bitCount = 8;
    b.compression = BI_RLE8;
    b.width = width;
    b.height = height;
    b.palette = {0, 0xFFFFFF};
    b.clrUsed = 2;
    b.pixels = stream;
    return imagetest::Build(b);
  };
  cases.push_back({"64-byte RLE8 claiming 16384 x 16384", rle(16384, 16384, {0, 1}), kTooLarge});
  cases.push_back({"2-byte RLE8 one row past 4096 x 4096", rle(4096, 4097, {0, 1}), kTooLarge});
  cases.push_back({"RLE8 one byte short of 8192 x 8192", rle(8192, 8192, std::vector<uint8_t>((1 << 18) - 1, 0)),
                   kTooLarge});
  cases.push_back({"biClrUsed 65536", with([](HandBmp& b) { b.clrUsed = 65536; }), kCorrupt});
  cases.push_back({"biClrUsed 2^32 - 1", with([](HandBmp& b) { b.clrUsed = 0xFFFFFFFF; }), kCorrupt});
  cases.push_back({"biClrUsed beyond the file", with([](HandBmp& b) { b.clrUsed = 60000; }), kCorrupt});
  cases.push_back({"core width 0", with([](HandBmp& b) { b.headerSize = 12; b.width = 0; }), kCorrupt});
  cases.push_back({"header size 124", with([](HandBmp& b) { b.headerSize = 124; }), kUnknown});
  cases.push_back({"header size 64", with([](HandBmp& b) { b.headerSize = 64; }), kUnknown});
  cases.push_back({"header size 0", with([](HandBmp& b) { b.headerSize = 0; }), kUnknown});
  cases.push_back({"header size 124, file ends in it", Cut(with([](HandBmp& b) { b.headerSize = 124; }), 30), kUnknown});
  // Encodings the conversion does not take.
  cases.push_back({"2 bits", with([](HandBmp& b) { b.bitCount = 2; }), kConversion});
  cases.push_back({"7 bits", with([](HandBmp& b) { b.bitCount = 7; }), kConversion});
  cases.push_back({"0 bits", with([](HandBmp& b) { b.bitCount = 0; }), kConversion});
  cases.push_back({"2 planes", with([](HandBmp& b) { b.planes = 2; }), kConversion});
  cases.push_back({"BI_PNG", with([](HandBmp& b) { b.compression = BI_PNG; }), kConversion});
  cases.push_back({"compression 99", with([](HandBmp& b) { b.compression = 99; }), kConversion});
  cases.push_back({"RLE8 with 4 bits", with([](HandBmp& b) { b.compression = BI_RLE8; b.bitCount = 4; b.clrUsed = 16; }), kConversion});
  cases.push_back({"RLE4 with 8 bits", with([](HandBmp& b) { b.compression = BI_RLE4; }), kConversion});
  cases.push_back({"top-down RLE8", with([](HandBmp& b) { b.compression = BI_RLE8; b.height = -2; }), kConversion});
  auto withMasks = [](int bits, std::vector<uint32_t> m) {
    HandBmp b;
    b.bitCount = static_cast<uint16_t>(bits);
    b.compression = BI_BITFIELDS;
    b.masks = m;
    b.pixels = {0, 0, 0, 0};
    return imagetest::Build(b);
  };
  cases.push_back({"mask with a gap", withMasks(16, {0xF801, 0x07E0, 0x001E}), kConversion});
  cases.push_back({"empty mask", withMasks(16, {0xF800, 0, 0x001F}), kConversion});
  cases.push_back({"mask beyond 16 bits", withMasks(16, {0x1F0000, 0x07E0, 0x001F}), kConversion});
  cases.push_back({"bitfields with 24 bits", withMasks(24, {0xFF0000, 0xFF00, 0xFF}), kConversion});

  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReadOutcome out = imagetest::Read(imagetest::WriteScratch("corrupt.bmp", c.bytes));
    EXPECT_FALSE(out.ok);
    ASSERT_EQ(out.boxes.size(), 1u);
    EXPECT_EQ(out.boxes[0].text, c.message);
    ExpectAllReleasedInOrder(out.trace);
    // Refused before any allocation: no work header, no section.
    if (c.message == kCorrupt || c.message == kTooLarge) {
      for (const seam::Call& call : out.trace) {
        EXPECT_NE(call.name, "LocalAlloc");
        EXPECT_NE(call.name, "CreateDIBSection");
      }
    }
  }
}

}  // namespace
