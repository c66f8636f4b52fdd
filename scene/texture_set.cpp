// The six cube pictures from Data/, made into textures of the current GL
// context. A missing file is skipped without a word; an unreadable one gets
// the reader's own message.
#include "texture_set.h"

// Windows needs its API declared before the GL headers.
#include "winapi.h"

#include <GL/gl.h>

#include <cstdlib>

#include "app_state.h"

static const char* const kTextureFiles[kTextureSlots] = {
    "Data/clouds.bmp",  // slot 0
    "Data/concrete.bmp",
    "Data/dirt.bmp",
    "Data/grass.bmp",
    "Data/road.bmp",
    "Data/water.bmp",  // slot 5
};

// The existence test: a file by that name, not a folder or a device. It
// opens nothing, so a FIFO or socket named like a picture cannot block.
static bool FileExists(const char* fileName) {
  DWORD attributes = GetFileAttributesA(fileName);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

RgbImage* LoadTextureImage(const char* fileName) {
  if (!fileName) return nullptr;
  if (!FileExists(fileName)) return nullptr;
  return ReadBitmapFile(fileName);
}

bool LoadTextureSet() {
  // RgbImage rows have no gap; the default alignment of 4 would shear rows of
  // widths that are not a multiple of 4. Each new context starts at 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

  bool loaded = false;
  for (int slot = 0; slot < kTextureSlots; ++slot) {
    RgbImage* image = LoadTextureImage(kTextureFiles[slot]);
    if (!image) {
      // A name from an earlier context belongs to no texture here, or to
      // another slot's picture: 0 shows the faces without one.
      AppState.textures[slot] = 0;
      continue;
    }
    loaded = true;
    glGenTextures(1, &AppState.textures[slot]);
    glBindTexture(GL_TEXTURE_2D, AppState.textures[slot]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE, image->pixels);
    std::free(image->pixels);
    std::free(image);
  }
  return loaded;
}
