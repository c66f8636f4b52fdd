// The scene in a real GL context (Mesa on Xvfb), read back from the GL:
// projection, the state SetupScene leaves, and the drawn cube in the back
// buffer before the swap.
#include "winapi_extras.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "display_window.h"
#include "program_fixture.h"
#include "scene.h"

namespace {

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver::ResetProgram();
    ASSERT_TRUE(OpenTestWindow(false));
  }
  void TearDown() override { CloseDisplayWindow(); }
};

// ------------------------------------------------------------ projection

struct ResizeCase {
  const char* name;
  int width, height;
  GLint viewport[4];
  double aspect;  // 0: GLU refuses the perspective, the projection stays identity
};

const ResizeCase kResizeCases[] = {
    {"Window", 640, 480, {0, 0, 640, 480}, 640.0 / 480.0},
    {"HeightZeroBecomesOne", 640, 0, {0, 0, 640, 1}, 640.0},
    {"Minimised", 0, 0, {0, 0, 0, 1}, 0.0},
    {"WidthZeroPassedOn", 0, 480, {0, 0, 0, 480}, 0.0},
    {"Tall", 100, 700, {0, 0, 100, 700}, 100.0 / 700.0},
};

// gluPerspective(45, aspect, 0.1f, 100) written out (column-major).
std::vector<double> PerspectiveMatrix(double aspect) {
  std::vector<double> m(16, 0.0);
  if (aspect == 0.0) {
    for (int i = 0; i < 4; ++i) m[i * 5] = 1.0;
    return m;
  }
  const double zNear = 0.1f, zFar = 100.0;
  const double f = 1.0 / std::tan(45.0 / 2.0 * M_PI / 180.0);
  m[0] = f / aspect;
  m[5] = f;
  m[10] = (zFar + zNear) / (zNear - zFar);
  m[11] = -1.0;
  m[14] = 2.0 * zFar * zNear / (zNear - zFar);
  return m;
}

class ResizeTest : public SceneTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeTest, SetsViewportAndProjection) {
  const ResizeCase& c = GetParam();
  glMatrixMode(GL_PROJECTION);
  glTranslatef(1.0f, 2.0f, 3.0f);  // leftovers that the resize must replace
  ResizeScene(c.width, c.height);

  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(viewport[i], c.viewport[i]) << i;

  GLdouble projection[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  std::vector<double> expected = PerspectiveMatrix(c.aspect);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(projection[i], expected[i], 1e-5 * (1.0 + std::fabs(expected[i]))) << i;

  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  GLdouble modelview[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(modelview[i], i % 5 == 0 ? 1.0 : 0.0) << i;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Scene, ResizeTest, ::testing::ValuesIn(kResizeCases),
                         [](const ::testing::TestParamInfo<ResizeCase>& info) { return info.param.name; });

// ------------------------------------------------------------- set-up

TEST_F(SceneTest, SetupLeavesLightingOnTexturingOffWithoutPictures) {
  const struct { GLenum capability; bool enabled; } capabilities[] = {
      {GL_LIGHTING, true},        {GL_LIGHT1, true},          {GL_LIGHT0, false},
      {GL_DEPTH_TEST, true},      {GL_TEXTURE_2D, false},     {GL_COLOR_MATERIAL, false},
  };
  for (const auto& c : capabilities) EXPECT_EQ(glIsEnabled(c.capability) == GL_TRUE, c.enabled) << c.capability;

  const struct { GLenum name; GLint value; } values[] = {
      {GL_DEPTH_FUNC, GL_LEQUAL}, {GL_SHADE_MODEL, GL_SMOOTH}, {GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST}};
  for (const auto& v : values) {
    GLint value = 0;
    glGetIntegerv(v.name, &value);
    EXPECT_EQ(value, v.value) << v.name;
  }

  const struct { GLenum pname; GLfloat expected[4]; } light[] = {
      {GL_AMBIENT, {1, 1, 1, 1}}, {GL_DIFFUSE, {1, 1, 1, 1}}, {GL_POSITION, {0, 4, -5, 1}}};
  for (const auto& l : light) {
    GLfloat value[4] = {};
    glGetLightfv(GL_LIGHT1, l.pname, value);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(value[i], l.expected[i]) << l.pname;
  }
  // No material and no colour are set: the defaults stay (no red).
  GLfloat colour[4] = {}, diffuse[4] = {};
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(colour[i], 1.0f);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(diffuse[i], 0.8f);
  GLfloat clear[4] = {1, 1, 1, 1};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(clear[i], 0.0f);
}

// ------------------------------------------------------------- frames

struct Picture {
  std::vector<unsigned char> rgb;  // bottom row first
  unsigned char At(int x, int y, int channel) const { return rgb[(y * 640 + x) * 3 + channel]; }
  bool Black(int x, int y) const { return At(x, y, 0) + At(x, y, 1) + At(x, y, 2) < 12; }
};

// The frame as drawn, before SwapBuffers shows it.
Picture RenderAndRead() {
  RenderFrame();
  Picture p;
  p.rgb.resize(640 * 480 * 3);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, p.rgb.data());
  return p;
}

// The grey GL lighting gives at a front-face vertex (eye space) with the
// default material (ambient 0.2, diffuse 0.8), the default scene ambient 0.2
// and light 1 (ambient and diffuse 1) at `light`.
double VertexGrey(const double vertex[3], const double light[3]) {
  double l[3] = {light[0] - vertex[0], light[1] - vertex[1], light[2] - vertex[2]};
  double length = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
  double facing = std::fmax(0.0, l[2] / length);  // the front face's normal is +z
  return 0.2 * 0.2 + 0.2 + 0.8 * facing;
}

// The centre of the unturned front face lies on a diagonal of its quad, so
// smooth shading gives the mean of two opposite corners there.
int FrontCentreGrey(double lightY) {
  const double light[3] = {0.0, lightY, -5.0};
  const double a[3] = {-1.0, -1.0, -7.0}, b[3] = {1.0, 1.0, -7.0};
  return static_cast<int>(std::lround(255.0 * (VertexGrey(a, light) + VertexGrey(b, light)) / 2.0));
}

void ExpectGrey(const Picture& p, int x, int y, int grey) {
  for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(p.At(x, y, channel), grey, 4) << "channel " << channel;
}

TEST_F(SceneTest, FrameShowsTheLitGreyCubeCentredOnBlack) {
  Picture p = RenderAndRead();
  int left = 640, right = -1, bottom = 480, top = -1;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (p.Black(x, y)) continue;
      left = std::min(left, x), right = std::max(right, x);
      bottom = std::min(bottom, y), top = std::max(top, y);
    }
  }
  ASSERT_GE(right, left) << "nothing drawn";
  // The unturned front face, 2 units wide at 7 units: 2 / (2 * 7 * tan 22.5°) of the height.
  const double side = 480.0 * 2.0 / (2.0 * 7.0 * std::tan(22.5 * M_PI / 180.0));
  EXPECT_NEAR(right - left + 1, side, 2.0);
  EXPECT_NEAR(top - bottom + 1, side, 2.0);
  EXPECT_NEAR((left + right) / 2.0, 319.5, 1.0);
  EXPECT_NEAR((bottom + top) / 2.0, 239.5, 1.0);
  ExpectGrey(p, 320, 240, FrontCentreGrey(4.0));
  for (int corner : {0, 639}) EXPECT_TRUE(p.Black(corner, 0) && p.Black(corner, 479));
}

TEST_F(SceneTest, HeldButtonLowersTheLightPerFrame) {
  const int kFrames = 100;
  Picture before = RenderAndRead();
  AppState.leftButtonDown = true;
  for (int i = 0; i < kFrames - 1; ++i) RenderFrame();
  Picture after = RenderAndRead();
  EXPECT_NEAR(AppState.lightPosition[1], 4.0f - 0.01f * kFrames, 1e-4f);
  // Light 1's stored position is the eye-space one: the light does not turn with the cube.
  GLfloat position[4];
  glGetLightfv(GL_LIGHT1, GL_POSITION, position);
  EXPECT_FLOAT_EQ(position[1], AppState.lightPosition[1]);
  ExpectGrey(before, 320, 240, FrontCentreGrey(4.0));
  ExpectGrey(after, 320, 240, FrontCentreGrey(3.0));
  EXPECT_GT(after.At(320, 240, 1), before.At(320, 240, 1) + 8);

  AppState.leftButtonDown = false;
  float y = AppState.lightPosition[1];
  RenderFrame();
  EXPECT_EQ(AppState.lightPosition[1], y);
}

TEST_F(SceneTest, FrameShowsTheAngleBeforeItsIncrement) {
  Picture still = RenderAndRead();
  AppState.spinAngle = 0.0f;
  AppState.spinSpeed = 45.0f;
  Picture first = RenderAndRead();
  EXPECT_EQ(first.rgb, still.rgb);
  EXPECT_EQ(AppState.spinAngle, 45.0f);
  Picture second = RenderAndRead();
  EXPECT_NE(second.rgb, first.rgb);
}

struct AngleCase {
  const char* name;
  float angle, speed;
  float expected;  // after one frame
};

const AngleCase kAngleCases[] = {
    {"Still", 10.0f, 0.0f, 10.0f},       {"Step", 100.0f, 3.0f, 103.0f}, {"WrapsPast360", 359.0f, 3.0f, 2.0f},
    {"WrapsTo0", 357.0f, 3.0f, 0.0f},    {"FullTurnPerFrame", 180.0f, 360.0f, 180.0f},
    {"FastSpin", 300.0f, 1000.0f, 220.0f},
};

class AngleTest : public SceneTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(AngleTest, StaysWithinATurn) {
  const AngleCase& c = GetParam();
  AppState.spinAngle = c.angle;
  AppState.spinSpeed = c.speed;
  RenderFrame();
  EXPECT_EQ(AppState.spinAngle, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Scene, AngleTest, ::testing::ValuesIn(kAngleCases),
                         [](const ::testing::TestParamInfo<AngleCase>& info) { return info.param.name; });

// Left to grow, the float would stop changing at 2^26 degrees; kept within a
// turn, it changes on every frame however long the cube spins. At 3 degrees
// a frame the angle takes the same 120 exact values every 120 frames, so ten
// turns show every frame there will ever be.
TEST_F(SceneTest, CubeNeverStopsTurning) {
  AppState.spinSpeed = 3.0f;
  for (int frame = 0; frame < 1200; ++frame) {
    float before = AppState.spinAngle;
    RenderFrame();
    ASSERT_NE(AppState.spinAngle, before) << "frame " << frame;
    ASSERT_GE(AppState.spinAngle, 0.0f);
    ASSERT_LT(AppState.spinAngle, 360.0f);
  }
}

}  // namespace
