// libFuzzer target: ReadBitmapFile on arbitrary bytes, with the seam answering
// the boxes. A finding is a sanitizer report, a crash, a hang, or a broken
// promise: a record together with a box, or a failure without exactly one.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bitmap_reader.h"
#include "seam.h"

namespace {

// Pictures above this many pixels take seconds each under the sanitizers
// (RLE can claim 4096 x 4096 in a few bytes); the size limits themselves
// are covered by the unit tests.
constexpr int64_t kMaxFuzzPixels = int64_t{1} << 22;

uint32_t Le(const uint8_t* at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | at[i];
  return v;
}

int64_t AnnouncedPixels(const uint8_t* data, size_t size) {
  size_t header = size >= 2 && data[0] == 'B' && data[1] == 'M' ? 14 : 0;
  if (size < header + 12) return 0;
  const uint8_t* h = data + header;
  if (Le(h, 4) == 12) return int64_t{Le(h + 4, 2)} * Le(h + 6, 2);
  int64_t width = static_cast<int32_t>(Le(h + 4, 4));
  int64_t height = static_cast<int32_t>(Le(h + 8, 4));
  return width * (height < 0 ? -height : height);
}

// One in-memory file for the whole run, reached by name through /proc.
const std::string& FilePath(int* fd) {
  static int file = memfd_create("fuzz.bmp", MFD_CLOEXEC);
  static std::string path = "/proc/self/fd/" + std::to_string(file);
  *fd = file;
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (AnnouncedPixels(data, size) > kMaxFuzzPixels) return -1;  // not added to the corpus
  int fd = -1;
  const std::string& path = FilePath(&fd);
  if (fd < 0 || ftruncate(fd, 0) != 0) abort();
  if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) abort();

  seam::Reset();
  seam::QueueBoxAnswer(IDOK);
  seam::QueueBoxAnswer(IDOK);
  RgbImage* image = ReadBitmapFile(path.c_str());
  size_t boxes = seam::Boxes().size();
  if (image == nullptr) {
    if (boxes != 1) abort();
    return 0;
  }
  if (boxes != 0 || image->width <= 0 || image->height <= 0) abort();
  // Reading every byte lets AddressSanitizer check the buffer's size.
  size_t bytes = 3 * static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
  volatile uint8_t sum = 0;
  for (size_t i = 0; i < bytes; ++i) sum = static_cast<uint8_t>(sum + image->pixels[i]);
  free(image->pixels);
  free(image);
  return 0;
}
