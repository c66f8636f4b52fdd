// What the program shows: a lit cube, 2 units on a side, spinning about the
// (1, 1, 1) axis 8 units in front of the viewer, and its two controls.
#include "scene.h"

// Windows needs its API declared before the GL headers.
#include "winapi.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "app_state.h"
#include "frame_rate.h"
#include "texture_set.h"

struct CubeCorner {
  GLfloat s, t;     // texture coordinate
  GLfloat x, y, z;  // vertex
};

struct CubeFace {
  GLfloat normal[3];
  CubeCorner corners[4];  // counter-clockwise seen from outside
};

// Every face maps the whole texture; t = 0 is the picture's bottom edge.
static const CubeFace kCubeFaces[] = {
    // front
    {{0, 0, 1}, {{0, 0, -1, -1, 1}, {1, 0, 1, -1, 1}, {1, 1, 1, 1, 1}, {0, 1, -1, 1, 1}}},
    // back
    {{0, 0, -1}, {{1, 0, -1, -1, -1}, {1, 1, -1, 1, -1}, {0, 1, 1, 1, -1}, {0, 0, 1, -1, -1}}},
    // top
    {{0, 1, 0}, {{0, 1, -1, 1, -1}, {0, 0, -1, 1, 1}, {1, 0, 1, 1, 1}, {1, 1, 1, 1, -1}}},
    // bottom
    {{0, -1, 0}, {{1, 1, -1, -1, -1}, {0, 1, 1, -1, -1}, {0, 0, 1, -1, 1}, {1, 0, -1, -1, 1}}},
    // right
    {{1, 0, 0}, {{1, 0, 1, -1, -1}, {1, 1, 1, 1, -1}, {0, 1, 1, 1, 1}, {0, 0, 1, -1, 1}}},
    // left
    {{-1, 0, 0}, {{0, 0, -1, -1, -1}, {1, 0, -1, -1, 1}, {1, 1, -1, 1, 1}, {0, 1, -1, 1, -1}}},
};

void SetupScene() {
  if (LoadTextureSet()) {
    glEnable(GL_TEXTURE_2D);
  } else {
    // Texturing stays off: the cube shows the default material's lit grey.
    MessageBoxA(nullptr, "Texture Loading Failed.", "Warning", MB_OK | MB_ICONEXCLAMATION);
  }

  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

  // Light 0 stays off; no material is set, so the GL's default one applies.
  glLightfv(GL_LIGHT1, GL_AMBIENT, AppState.lightAmbient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, AppState.lightDiffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, AppState.lightPosition);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
}

// Also runs from WM_SIZE during window creation, before any context is
// current; the GL calls then have nothing to act on.
void ResizeScene(int width, int height) {
  if (height == 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The near plane is the single-precision 0.1 widened to double.
  gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), static_cast<double>(0.1f), 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

static void DrawCube() {
  glBegin(GL_QUADS);
  for (const CubeFace& face : kCubeFaces) {
    glNormal3fv(face.normal);
    for (const CubeCorner& c : face.corners) {
      glTexCoord2f(c.s, c.t);
      glVertex3f(c.x, c.y, c.z);
    }
  }
  glEnd();
}

void RenderFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();

  // The light sinks per frame drawn, so its speed follows the frame rate.
  if (AppState.leftButtonDown) AppState.lightPosition[1] -= 0.01f;
  // Set under the identity matrix: the light stays fixed in eye space.
  glLightfv(GL_LIGHT1, GL_POSITION, AppState.lightPosition);

  // A slot that never loaded holds name 0, the default texture.
  glBindTexture(GL_TEXTURE_2D, AppState.textures[AppState.textureIndex]);
  glTranslatef(0.0f, 0.0f, -8.0f);
  glRotatef(AppState.spinAngle, 1.0f, 1.0f, 1.0f);
  DrawCube();

  // After drawing: a frame shows the angle before its own increment. Kept in
  // [0, 360) so that the float never grows too coarse to change.
  AppState.spinAngle = std::fmod(AppState.spinAngle + AppState.spinSpeed, 360.0f);

  UpdateFrameRate();
}

void AdjustSpinSpeed(float delta) {
  AppState.spinSpeed += delta;
  if (AppState.spinSpeed < 0.0f) AppState.spinSpeed = 0.0f;
}

void StepTexture(int delta) {
  AppState.textureIndex += delta;
  if (AppState.textureIndex >= kTextureSlots) AppState.textureIndex -= kTextureSlots;
  if (AppState.textureIndex < 0) AppState.textureIndex += kTextureSlots;
}
