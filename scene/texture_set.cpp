// The six cube pictures from Data/, made into textures of the current GL
// context. Each is looked for in the current folder first, then beside the
// program, then in the installed data folder beside the program's bin/; the
// first file found is read. A file missing in all three is skipped without a
// word; an unreadable one gets the reader's own message, and so does a name
// that cannot be looked at (too long, a folder on the way that may not be
// entered), where the file may well be.
#include "texture_set.h"

// Windows needs its API declared before the GL headers.
#include "winapi.h"

#include <GL/gl.h>

#include <cstdio>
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

// The existence test: whether there is nothing by that name (no file, or a
// folder or a device), a file, or a name that cannot be looked at, which may
// well be a file the reader then cannot open either. It opens nothing, so a
// FIFO or socket named like a picture cannot block.
enum class Lookup { Missing, File, Unknown };

static Lookup LookFor(const char* fileName) {
  DWORD attributes = GetFileAttributesA(fileName);
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0 ? Lookup::File : Lookup::Missing;
  }
  DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Lookup::Missing : Lookup::Unknown;
}

// Room for the program's path and a picture's name after it (Linux allows
// paths of 4096 bytes, Windows' A functions 260).
static const DWORD kPathSize = 4096;

// The folders searched after the current one, relative to the program's:
// its own, and where an installation keeps the program's data
// (VARNGL_DATA_FROM_BIN, from the build's install layout).
static const char* const kBesideTheProgram[] = {"", VARNGL_DATA_FROM_BIN "/"};

// The first of the places that holds `fileName`, or may hold it, written
// into `path`; false when none does.
static bool FindPicture(const char* fileName, char (&path)[2 * kPathSize]) {
  if (LookFor(fileName) != Lookup::Missing) {
    std::snprintf(path, sizeof(path), "%s", fileName);
    return true;
  }
  char program[kPathSize];
  DWORD length = GetModuleFileNameA(nullptr, program, kPathSize);
  if (length == 0 || length >= kPathSize) return false;  // failed, or cut short
  // The folder: up to the last separator, which Windows may write either way.
  while (length > 0 && program[length - 1] != '/' && program[length - 1] != '\\') --length;
  if (length == 0) return false;
  program[length] = '\0';
  for (const char* folder : kBesideTheProgram) {
    std::snprintf(path, sizeof(path), "%s%s%s", program, folder, fileName);
    if (LookFor(path) != Lookup::Missing) return true;
  }
  return false;
}

RgbImage* LoadTextureImage(const char* fileName) {
  if (!fileName) return nullptr;
  char path[2 * kPathSize];
  if (!FindPicture(fileName, path)) return nullptr;
  return ReadBitmapFile(path);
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
