// bmpcheck [--ppm OUT.ppm] FILE... : reads each FILE as varngl does and
// prints one line for it, starting with its name: the picture's size, bits
// per pixel, compression and header, or what the program would do instead
// (its message, or that it would skip the file). Exit status 0 when the
// program would show every picture, 1 when it would not show one, 2 for a
// wrong command line. With --ppm (one FILE only) the picture read is also
// written as a binary PPM, top row first as PPM wants. Output that cannot be
// written (a full disk, a closed standard output) is an error, as for any
// tool whose output is its answer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bitmap_reader.h"
#include "header_facts.h"
#include "reader_boxes.h"
#include "winapi.h"

namespace {

const char kUsage[] = "usage: bmpcheck [--ppm OUT.ppm] FILE...\n";
const char kHelp[] =
    "Reads each BMP file exactly as varngl does and prints one line for it:\n"
    "its size, bits per pixel, compression and header, or the message varngl\n"
    "would show for it, or that varngl would skip it.\n"
    "\n"
    "  --ppm OUT.ppm  also write the picture read to OUT.ppm (one FILE only)\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n"
    "  --             every argument after it is a FILE\n"
    "\n"
    "Exit status: 0 when varngl would show every picture, 1 when it would not\n"
    "show one of them (or OUT.ppm or this output could not be written), 2 for a\n"
    "wrong command line.\n";
const char kChanging[] = "changed by another program while it was checked, twice; check it again once it is written.";
const char kSkipped[] = "; the program would skip this picture without a message";
const char kNotPowerOfTwo[] =
    ": a strict OpenGL 1.1 driver refuses such a texture, and the cube then shows this slot without a picture";

// What the program's existence test finds instead of a file, by the kind
// stat gives.
const struct {
  mode_t type;
  const char* words;
} kNotFiles[] = {{S_IFDIR, "a folder"}, {S_IFIFO, "a FIFO"}, {S_IFSOCK, "a socket"}, {S_IFCHR, "a device"},
                 {S_IFBLK, "a device"}};

struct Options {
  const char* ppm = nullptr;
  std::vector<const char*> files;
};

enum class Parsed { Check, Help, Version, Wrong };

// Options may stand anywhere before "--".

Parsed Parse(int argc, char** argv, Options* options) {
  bool filesOnly = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (filesOnly || arg[0] != '-' || strcmp(arg, "-") == 0) {
      options->files.push_back(arg);
    } else if (strcmp(arg, "--") == 0) {
      filesOnly = true;
    } else if (strcmp(arg, "-h") == 0 || strcmp(arg, "--help") == 0) {
      return Parsed::Help;
    } else if (strcmp(arg, "-V") == 0 || strcmp(arg, "--version") == 0) {
      return Parsed::Version;
    } else if (strcmp(arg, "--ppm") == 0 && i + 1 < argc && options->ppm == nullptr) {
      options->ppm = argv[++i];
    } else {
      fprintf(stderr, "bmpcheck: unknown or incomplete option %s\n", arg);
      return Parsed::Wrong;
    }
  }
  if (options->files.empty() || (options->ppm != nullptr && options->files.size() != 1)) return Parsed::Wrong;
  return Parsed::Check;
}

// The first error met writing standard output; 0 while there is none.
int outputError = 0;

// Writes out what is buffered; false once any write of standard output has
// failed. Called after each line, so that errno is the failed write's.
bool FlushOutput() {
  if ((fflush(stdout) != 0 || ferror(stdout)) && outputError == 0) outputError = errno != 0 ? errno : EIO;
  return outputError == 0;
}

// A closed standard output would lend its number to the next file opened, a
// picture or the PPM, and the lines would go there. A read-only /dev/null in
// its place keeps the number taken and refuses every write as a closed one
// does (EBADF), so that a tool with nothing to print still has no error.
void KeepStdoutTaken() {
  if (fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF) return;
  int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd >= 0 && fd != STDOUT_FILENO) {
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
}

// The exit status, after the last of the output is written.
int Finish(int status) {
  if (FlushOutput()) return status;
  fprintf(stderr, "bmpcheck: write error: %s\n", strerror(outputError));
  return status == 0 ? 1 : status;
}

bool PowerOfTwo(int32_t side) { return side > 0 && (side & (side - 1)) == 0; }

// The note on sides that are not powers of two, or "".
std::string SidesNote(int32_t width, int32_t height) {
  std::string w = std::to_string(width);
  std::string h = std::to_string(height);
  if (!PowerOfTwo(width) && width == height) return "; " + w + " is not a power of two" + kNotPowerOfTwo;
  if (!PowerOfTwo(width) && !PowerOfTwo(height)) return "; neither " + w + " nor " + h + " is a power of two" + kNotPowerOfTwo;
  if (!PowerOfTwo(width)) return "; the width, " + w + ", is not a power of two" + kNotPowerOfTwo;
  if (!PowerOfTwo(height)) return "; the height, " + h + ", is not a power of two" + kNotPowerOfTwo;
  return "";
}

// Why the program would skip `file` without a word, as its existence test
// does; "" when it would read it. A name that cannot be looked at (too long,
// a folder on the way that may not be entered) may hide a picture: the
// program reads it, and the reader says that it cannot open it.
std::string SkipReason(const char* file) {
  DWORD attributes = GetFileAttributesA(file);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return "";
  } else if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0) {
    return "";
  }
  struct stat info{};
  if (stat(file, &info) != 0) return errno == ENOENT ? "no such file" : std::string("cannot be looked at: ") + strerror(errno);
  for (const auto& kind : kNotFiles) {
    if ((info.st_mode & S_IFMT) == kind.type) return std::string(kind.words) + ", not a file";
  }
  return "not a file";
}

bool WritePpm(const char* path, const RgbImage& image) {
  FILE* out = fopen(path, "wb");
  if (out == nullptr) return false;
  bool ok = fprintf(out, "P6\n%d %d\n255\n", image.width, image.height) > 0;
  size_t rowBytes = 3 * static_cast<size_t>(image.width);
  // The record holds the bottom row first.
  for (int32_t y = image.height - 1; ok && y >= 0; --y) {
    ok = fwrite(image.pixels + y * rowBytes, 1, rowBytes, out) == rowBytes;
  }
  return fclose(out) == 0 && ok;
}

// The file behind a name, as far as stat tells one version from another.
struct Version {
  bool known;
  struct stat info;
};

Version VersionOf(const char* file) {
  Version v{};
  v.known = stat(file, &v.info) == 0;
  return v;
}

bool Same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool SameVersion(const Version& a, const Version& b) {
  return a.known && b.known && a.info.st_dev == b.info.st_dev && a.info.st_ino == b.info.st_ino &&
         a.info.st_size == b.info.st_size && Same(a.info.st_mtim, b.info.st_mtim) && Same(a.info.st_ctim, b.info.st_ctim);
}

// The reader and the header's description read the file apart: a file that
// another program changed meanwhile (stat tells, or the header describes
// another picture than the one read) is checked once more, a moment later.
constexpr int kChecks = 2;
constexpr useconds_t kRecheckPauseMicroseconds = 5000;

// Checks one file and prints its line; true when the program would show it.
bool Check(const char* file, const char* ppm) {
  std::string skip = SkipReason(file);
  if (!skip.empty()) {
    printf("%s: %s%s.\n", file, skip.c_str(), kSkipped);
    FlushOutput();
    return false;
  }
  for (int check = 0; check < kChecks; ++check) {
    if (check > 0) usleep(kRecheckPauseMicroseconds);
    Version before = VersionOf(file);
    HeaderFacts facts = ReadHeaderFacts(file);
    RgbImage* image = ReadBitmapFile(file);
    bool unchanged = SameVersion(before, VersionOf(file)) &&
                     (image == nullptr || (facts.width == image->width && facts.rows == image->height));
    if (image == nullptr) {
      // The reader's verdict stands, whatever happened to the file.
      std::string line = TakeReaderMessage();
      std::string remedy = unchanged ? HeaderRemedy(facts) : "";
      if (!remedy.empty()) line += " (" + remedy + ")";
      printf("%s: %s\n", file, line.c_str());
      FlushOutput();
      return false;
    }
    bool written = true;
    if (unchanged) {
      printf("%s: %d x %d, %s%s\n", file, image->width, image->height, DescribeHeader(facts).c_str(),
             SidesNote(image->width, image->height).c_str());
      FlushOutput();
      written = ppm == nullptr || WritePpm(ppm, *image);
      if (!written) fprintf(stderr, "bmpcheck: cannot write %s: %s\n", ppm, strerror(errno));
    }
    free(image->pixels);
    free(image);
    if (unchanged) return written;
  }
  printf("%s: %s\n", file, kChanging);
  FlushOutput();
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  KeepStdoutTaken();
  Options options;
  Parsed parsed = Parse(argc, argv, &options);
  if (parsed == Parsed::Help) {
    printf("%s%s", kUsage, kHelp);
    return Finish(0);
  }
  if (parsed == Parsed::Version) {
    printf("bmpcheck (varngl) %s\n", VARNGL_VERSION);
    return Finish(0);
  }
  if (parsed == Parsed::Wrong) {
    fputs(kUsage, stderr);
    return 2;
  }
  bool allShown = true;
  for (const char* file : options.files) allShown = Check(file, options.ppm) && allShown;
  return Finish(allShown ? 0 : 1);
}
