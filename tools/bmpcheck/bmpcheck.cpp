// bmpcheck [--ppm OUT.ppm] FILE.bmp | bmpcheck --version
// Reads FILE.bmp through ReadBitmapFile and prints "FILE: W x H" (exit 0), or
// the reader's message on standard error (exit 1). A missing file, which the
// program skips without a message, is said to be skipped (exit 1). With
// --ppm the picture is also written as a binary PPM, top row first as PPM
// wants.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bitmap_reader.h"
#include "winapi.h"

namespace {

const char kUsage[] = "usage: bmpcheck [--ppm OUT.ppm] FILE.bmp\n";
const char kMissing[] = "%s: no such file; the program would skip this picture without a message.\n";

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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "--version") == 0) {
    printf("bmpcheck (varngl) %s\n", VARNGL_VERSION);
    return 0;
  }
  const char* ppm = nullptr;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--ppm") == 0 && i + 1 < argc && ppm == nullptr) {
      ppm = argv[++i];
    } else if (file == nullptr && argv[i][0] != '-') {
      file = argv[i];
    } else {
      fputs(kUsage, stderr);
      return 2;
    }
  }
  if (file == nullptr) {
    fputs(kUsage, stderr);
    return 2;
  }
  if (GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES) {
    fprintf(stderr, kMissing, file);
    return 1;
  }
  RgbImage* image = ReadBitmapFile(file);
  if (image == nullptr) return 1;
  printf("%s: %d x %d\n", file, image->width, image->height);
  int status = 0;
  if (ppm != nullptr && !WritePpm(ppm, *image)) {
    fprintf(stderr, "Cannot write %s.\n", ppm);
    status = 1;
  }
  free(image->pixels);
  free(image);
  return status;
}
