#include "frame_file.h"

#include "winapi.h"

#include <GL/gl.h>

#include <cstdio>
#include <vector>

bool WriteFrame(const char* name, int width, int height) {
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    std::fprintf(stderr, "%s: GL error 0x%x\n", name, error);
    return false;
  }
  char path[80];
  std::snprintf(path, sizeof path, "%s.ppm", name);
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  // The GL's rows run bottom up; a PPM's top down.
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  bool ok = true;
  for (int row = height - 1; row >= 0; --row) {
    ok = ok && std::fwrite(&rgb[row * rowBytes], 1, rowBytes, file) == rowBytes;
  }
  return std::fclose(file) == 0 && ok;
}
