/*
 * Draws a lit, textured cube with fixed-function GL, from six BMP pictures that SDL reads.
 * SetupScene uploads them through LoadTextures and sets the lasting GL state, ResizeScene sets the
 * projection, and RenderFrame draws from the texture names, angle and light position kept in
 * file-level variables. The calls need a current GL context, and a new context needs SetupScene
 * again because the stored names belong to the old one.
 */
#include "bare_scene.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace bare {
namespace {

const char* const kFiles[6] = {"clouds.bmp", "concrete.bmp", "dirt.bmp", "grass.bmp", "road.bmp", "water.bmp"};

struct Corner {
  GLfloat s, t, x, y, z;
};
struct Face {
  GLfloat nx, ny, nz;
  Corner corners[4];
};

// front, back, top, bottom, right, left; counter-clockwise seen from outside.
const Face kCube[6] = {
    {0, 0, 1, {{0, 0, -1, -1, 1}, {1, 0, 1, -1, 1}, {1, 1, 1, 1, 1}, {0, 1, -1, 1, 1}}},
    {0, 0, -1, {{1, 0, -1, -1, -1}, {1, 1, -1, 1, -1}, {0, 1, 1, 1, -1}, {0, 0, 1, -1, -1}}},
    {0, 1, 0, {{0, 1, -1, 1, -1}, {0, 0, -1, 1, 1}, {1, 0, 1, 1, 1}, {1, 1, 1, 1, -1}}},
    {0, -1, 0, {{1, 1, -1, -1, -1}, {0, 1, 1, -1, -1}, {0, 0, 1, -1, 1}, {1, 0, -1, -1, 1}}},
    {1, 0, 0, {{1, 0, 1, -1, -1}, {1, 1, 1, 1, -1}, {0, 1, 1, 1, 1}, {0, 0, 1, -1, 1}}},
    {-1, 0, 0, {{0, 0, -1, -1, -1}, {1, 0, -1, -1, 1}, {1, 1, -1, 1, 1}, {0, 1, -1, 1, -1}}},
};

GLuint textures[6] = {};
int textureIndex = 0;
GLfloat spinSpeed = 0.0f;
GLfloat spinAngle = 0.0f;
const GLfloat kLightAmbient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const GLfloat kLightDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
GLfloat lightPosition[4] = {0.0f, 4.0f, -5.0f, 1.0f};

// SDL keeps rows top-down with a pitch; the GL wants them packed, bottom row first.
bool PackBottomUp(SDL_Surface* loaded, std::vector<unsigned char>* pixels, int* width, int* height) {
  // Converting first gives three bytes per pixel in R, G, B order, whatever depth the file had.
  // The copy is freed here; `loaded` stays the caller's.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  if (rgb == nullptr) return false;
  *width = rgb->w;
  *height = rgb->h;
  const size_t row = static_cast<size_t>(rgb->w) * 3;
  pixels->resize(row * static_cast<size_t>(rgb->h));
  const unsigned char* source = static_cast<const unsigned char*>(rgb->pixels);
  for (int y = 0; y < rgb->h; ++y) {
    // With four rows, y = 0 copies source row 3. The source steps by pitch, so padding at a row's
    // end is left out.
    std::memcpy(pixels->data() + row * static_cast<size_t>(y), source + static_cast<size_t>(rgb->h - 1 - y) * rgb->pitch,
                row);
  }
  SDL_FreeSurface(rgb);
  return true;
}

}  // namespace

int LoadTextures(const std::string& dataDir) {
  // Rows are packed at width * 3 bytes; under GL's default alignment of 4, a 2-pixel row of 6
  // bytes would be read as 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int loaded = 0;
  std::vector<unsigned char> pixels;
  for (int slot = 0; slot < 6; ++slot) {
    const std::string path = dataDir + "/" + kFiles[slot];
    SDL_Surface* surface = SDL_LoadBMP(path.c_str());
    if (surface == nullptr) {
      std::fprintf(stderr, "bare_cube: %s: %s\n", path.c_str(), SDL_GetError());
      continue;
    }
    int width = 0;
    int height = 0;
    const bool packed = PackBottomUp(surface, &pixels, &width, &height);
    SDL_FreeSurface(surface);
    if (!packed) continue;
    glGenTextures(1, &textures[slot]);
    glBindTexture(GL_TEXTURE_2D, textures[slot]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Only level 0 is uploaded. GL's default minifying filter expects mipmaps, so without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    ++loaded;
  }
  return loaded;
}

void SetupScene(const std::string& dataDir) {
  if (LoadTextures(dataDir) > 0) glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glLightfv(GL_LIGHT1, GL_AMBIENT, kLightAmbient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, kLightDiffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, lightPosition);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
}

void ResizeScene(int width, int height) {
  // Keeps the aspect division below from being by zero; 640 by 480 gives about 1.33.
  if (height == 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(width) / height, 0.1f, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void RenderFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  // GL transforms the position by the current modelview matrix, so it is set after the identity
  // and before the cube's transforms: the light stays put when the cube turns.
  glLightfv(GL_LIGHT1, GL_POSITION, lightPosition);
  glBindTexture(GL_TEXTURE_2D, textures[textureIndex]);
  // The last transform applies first: the cube turns about its own centre, then moves 8 units
  // away.
  glTranslatef(0.0f, 0.0f, -8.0f);
  glRotatef(spinAngle, 1.0f, 1.0f, 1.0f);
  glBegin(GL_QUADS);
  for (const Face& face : kCube) {
    glNormal3f(face.nx, face.ny, face.nz);
    for (const Corner& c : face.corners) {
      glTexCoord2f(c.s, c.t);
      glVertex3f(c.x, c.y, c.z);
    }
  }
  glEnd();
  spinAngle += spinSpeed;
}

}  // namespace bare
