// OpenGL 1.1 beyond what the program itself calls, each scene written as a
// PPM file into the working folder: built for the desktop (Mesa) and for the
// page (our OpenGL over WebGL), so that the browser tests compare the two.
// Texture images of internal formats 1 to 4, the texture environments,
// every primitive that fills, flat and smooth shading, directional,
// positional and spot lights with a material of its own, the depth test,
// culling, blending and the matrix stack.
#include "winapi.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <vector>

#include "frame_file.h"

namespace {

const int kWidth = 640;
const int kHeight = 480;

// An 8 x 8 RGBA picture: a colour checker whose alpha falls from left to right.
std::vector<unsigned char> Checker() {
  std::vector<unsigned char> texels;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool dark = (x + y) % 2 == 0;
      texels.push_back(static_cast<unsigned char>(dark ? 40 : 230));
      texels.push_back(static_cast<unsigned char>(x * 32));
      texels.push_back(static_cast<unsigned char>(y * 32));
      texels.push_back(static_cast<unsigned char>(255 - x * 30));
    }
  }
  return texels;
}

GLuint MakeTexture(GLint internalFormat, GLenum minFilter) {
  static const std::vector<unsigned char> checker = Checker();
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  if (minFilter != 0) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, checker.data());
  return name;
}

// A unit square at (x, y) in the 2D view below, its corners' colours given.
void Square(float x, float y, float size, const float colours[4][3]) {
  const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  glBegin(GL_QUADS);
  for (int k = 0; k < 4; ++k) {
    if (colours != nullptr) glColor3f(colours[k][0], colours[k][1], colours[k][2]);
    glTexCoord2f(corners[k][0], corners[k][1]);
    glVertex2f(x + corners[k][0] * size, y + corners[k][1] * size);
  }
  glEnd();
}

// A view 640 x 480 units, y up, as pixels.
void FlatView() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kWidth, 0, kHeight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

const float kCorners[4][3] = {{1, 0.2f, 0.2f}, {0.2f, 1, 0.2f}, {0.2f, 0.2f, 1}, {1, 1, 0.3f}};

void TextureFormats() {
  glClearColor(0.3f, 0.3f, 0.35f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  FlatView();
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const GLint formats[] = {1, 2, 3, 4, GL_LUMINANCE, GL_RGB8};
  for (int k = 0; k < 6; ++k) {
    GLuint texture = MakeTexture(formats[k], GL_NEAREST);
    Square(20.0f + (k % 3) * 205, 30.0f + (k / 3) * 220, 192, k % 2 == 0 ? nullptr : kCorners);
    glColor3f(1, 1, 1);
    glDeleteTextures(1, &texture);
  }
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
}

void TextureEnvironments() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  FlatView();
  glEnable(GL_TEXTURE_2D);
  const GLint modes[] = {GL_MODULATE, GL_REPLACE, GL_DECAL, GL_BLEND};
  const float environment[4] = {0.9f, 0.5f, 0.1f, 1};
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, environment);
  GLuint texture = MakeTexture(4, GL_NEAREST);
  for (int k = 0; k < 4; ++k) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, modes[k]);
    Square(20.0f + (k % 2) * 310, 20.0f + (k / 2) * 230, 208, kCorners);  // 26 pixels a texel: no pixel centre on a texel edge
  }
  // Only level 0 under the default, mipmapped filter: incomplete, so drawn
  // as if texturing were off.
  GLuint incomplete = MakeTexture(3, 0);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  Square(250, 200, 80, kCorners);
  glDeleteTextures(1, &incomplete);
  glDeleteTextures(1, &texture);
  glDisable(GL_TEXTURE_2D);
}

void Primitives() {
  glClearColor(0.1f, 0.1f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  FlatView();
  const GLenum modes[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUAD_STRIP, GL_POLYGON, GL_QUADS};
  for (int shade = 0; shade < 2; ++shade) {
    glShadeModel(shade == 0 ? GL_SMOOTH : GL_FLAT);
    for (int k = 0; k < 6; ++k) {
      const float x0 = 15.0f + k * 104;
      const float y0 = 30.0f + shade * 230;
      glBegin(modes[k]);
      for (int v = 0; v < 6; ++v) {
        const float angle = static_cast<float>(v) * 1.047f + 0.3f * static_cast<float>(k);
        glColor3f(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle), static_cast<float>(v) / 5);
        // Strips zigzag; the rest go round a hexagon.
        const bool strip = modes[k] == GL_TRIANGLE_STRIP || modes[k] == GL_QUAD_STRIP;
        const float px = strip ? x0 + (v / 2) * 45.0f : x0 + 45 + 45 * std::cos(static_cast<float>(v) * 1.047f);
        const float py = strip ? y0 + (v % 2) * 170.0f : y0 + 85 + 85 * std::sin(static_cast<float>(v) * 1.047f);
        glVertex2f(px, py);
      }
      glEnd();
    }
  }
  glShadeModel(GL_SMOOTH);
}

// A sphere of quad strips, its normals its points.
void Sphere(float radius, int slices, int stacks) {
  for (int i = 0; i < stacks; ++i) {
    const float a0 = static_cast<float>(M_PI) * (-0.5f + static_cast<float>(i) / stacks);
    const float a1 = static_cast<float>(M_PI) * (-0.5f + static_cast<float>(i + 1) / stacks);
    glBegin(GL_QUAD_STRIP);
    for (int j = 0; j <= slices; ++j) {
      const float b = 2 * static_cast<float>(M_PI) * static_cast<float>(j) / slices;
      for (float a : {a1, a0}) {
        const float n[3] = {std::cos(a) * std::cos(b), std::sin(a), std::cos(a) * std::sin(b)};
        glNormal3fv(n);
        glVertex3f(radius * n[0], radius * n[1], radius * n[2]);
      }
    }
    glEnd();
  }
}

void Lights() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(50, 640.0 / 480.0, 1, 50);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);  // the spheres are scaled below
  const float sceneAmbient[4] = {0.1f, 0.1f, 0.15f, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, sceneAmbient);
  // Light 0: directional, white, with its specular part.
  const float towards[4] = {-0.5f, 0.7f, 0.6f, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, towards);
  glEnable(GL_LIGHT0);
  // Light 2: positional and attenuated, red.
  const float red[4] = {0.9f, 0.2f, 0.1f, 1};
  const float redPlace[4] = {3, -1, -6, 1};
  glLightfv(GL_LIGHT2, GL_DIFFUSE, red);
  glLightfv(GL_LIGHT2, GL_POSITION, redPlace);
  glLightf(GL_LIGHT2, GL_LINEAR_ATTENUATION, 0.3f);
  glEnable(GL_LIGHT2);
  // Light 3: a blue spot from the left, set under a turned matrix.
  glPushMatrix();
  glRotatef(20, 0, 1, 0);
  const float blue[4] = {0.2f, 0.3f, 1, 1};
  const float spotPlace[4] = {-5, 0, -8, 1};
  const float spotDirection[3] = {1, 0, 0};
  glLightfv(GL_LIGHT3, GL_DIFFUSE, blue);
  glLightfv(GL_LIGHT3, GL_SPECULAR, blue);
  glLightfv(GL_LIGHT3, GL_POSITION, spotPlace);
  glLightfv(GL_LIGHT3, GL_SPOT_DIRECTION, spotDirection);
  glLightf(GL_LIGHT3, GL_SPOT_CUTOFF, 25);
  glLightf(GL_LIGHT3, GL_SPOT_EXPONENT, 8);
  glEnable(GL_LIGHT3);
  glPopMatrix();
  const float places[3][3] = {{-2.2f, 0, -9}, {0, 0.3f, -10}, {2.4f, -0.2f, -9}};
  for (int k = 0; k < 3; ++k) {
    const float diffuse[4] = {0.8f, 0.7f - 0.2f * k, 0.4f + 0.2f * k, 1};
    const float specular[4] = {0.6f, 0.6f, 0.6f, 1};
    const float emission[4] = {0.05f * k, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glMaterialf(GL_FRONT, GL_SHININESS, 10.0f + 30 * k);
    glPushMatrix();
    glTranslatef(places[k][0], places[k][1], places[k][2]);
    glScalef(1.2f, 1.2f, 1.2f);
    Sphere(1, 40, 24);
    glPopMatrix();
  }
  glDisable(GL_LIGHTING);
  glDisable(GL_NORMALIZE);
  glDisable(GL_DEPTH_TEST);
}

void DepthAndCulling() {
  glClearColor(0.2f, 0.2f, 0.2f, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  FlatView();
  glEnable(GL_DEPTH_TEST);
  const GLenum functions[] = {GL_LESS, GL_GREATER, GL_LEQUAL, GL_ALWAYS};
  for (int k = 0; k < 4; ++k) {
    glDepthFunc(functions[k]);
    glPushMatrix();
    glTranslatef(20.0f + k * 155, 260, 0);
    // A far square, then a nearer one across it: which shows depends on the function.
    glColor3f(0.9f, 0.3f, 0.2f);
    glBegin(GL_QUADS);
    glVertex3f(0, 0, 0.5f);
    glVertex3f(100, 0, 0.5f);
    glVertex3f(100, 100, 0.5f);
    glVertex3f(0, 100, 0.5f);
    glColor3f(0.2f, 0.4f, 0.9f);
    glVertex3f(40, 40, -0.3f);
    glVertex3f(140, 40, -0.3f);
    glVertex3f(140, 140, -0.3f);
    glVertex3f(40, 140, -0.3f);
    glEnd();
    glPopMatrix();
  }
  glDepthFunc(GL_LESS);
  glDisable(GL_DEPTH_TEST);
  // Culling: clockwise squares dropped as back faces, then as front faces.
  glEnable(GL_CULL_FACE);
  const GLenum culled[] = {GL_BACK, GL_FRONT};
  for (int k = 0; k < 2; ++k) {
    glCullFace(culled[k]);
    glColor3f(0.3f, 0.9f, 0.4f);
    Square(40.0f + k * 300, 40, 150, nullptr);
    glFrontFace(GL_CW);
    glColor3f(0.9f, 0.9f, 0.3f);
    Square(120.0f + k * 300, 80, 100, nullptr);
    glFrontFace(GL_CCW);
  }
  glDisable(GL_CULL_FACE);
}

struct Scene {
  const char* name;
  void (*draw)();
};

const Scene kScenes[] = {
    {"gl_texture_formats", TextureFormats}, {"gl_texture_environments", TextureEnvironments},
    {"gl_primitives", Primitives},          {"gl_lights", Lights},
    {"gl_depth_and_culling", DepthAndCulling},
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "GlScenes";
  if (RegisterClassA(&windowClass) == 0) return 1;
  RECT rect = {0, 0, kWidth, kHeight};
  AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
  HWND window = CreateWindowExA(0, "GlScenes", "OpenGL scenes", WS_OVERLAPPEDWINDOW, 0, 0, rect.right - rect.left,
                                rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
  HDC dc = window != nullptr ? GetDC(window) : nullptr;
  PIXELFORMATDESCRIPTOR request = {};
  request.nSize = sizeof request;
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = 24;
  request.cDepthBits = 24;
  const int format = dc != nullptr ? ChoosePixelFormat(dc, &request) : 0;
  HGLRC context = format != 0 && SetPixelFormat(dc, format, &request) ? wglCreateContext(dc) : nullptr;
  if (context == nullptr || !wglMakeCurrent(dc, context)) return 1;
  ShowWindow(window, SW_SHOW);
  glViewport(0, 0, kWidth, kHeight);
  int failures = 0;
  for (const Scene& scene : kScenes) {
    scene.draw();
    if (!WriteFrame(scene.name, kWidth, kHeight)) ++failures;
    SwapBuffers(dc);
  }
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
  DestroyWindow(window);
  return failures;
}
