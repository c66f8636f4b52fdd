// Device contexts, pixel formats and WGL contexts against Mesa (llvmpipe)
// on a 640x480x16 Xvfb screen.
#include <gtest/gtest.h>

#include "platform_test_support.h"
#include "seam.h"

#include <GL/gl.h>

using namespace platform_test;

namespace {

// What the program asks for.
PIXELFORMATDESCRIPTOR ProgramRequest() {
  PIXELFORMATDESCRIPTOR request{};
  request.nSize = sizeof request;
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = 16;
  request.cDepthBits = 16;
  request.iLayerType = PFD_MAIN_PLANE;
  return request;
}

class GlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seam::Reset();
    ASSERT_TRUE(RegisterTestClass());
    window = CreateTestWindow("GlTest", 64, 48);
    ASSERT_NE(window, nullptr);
    dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
  }
  void TearDown() override {
    wglMakeCurrent(nullptr, nullptr);
    TearDownWindows(window);
  }
  HWND window = nullptr;
  HDC dc = nullptr;
};

TEST_F(GlTest, WindowHasOneOwnDeviceContext) {
  EXPECT_EQ(GetDC(window), dc);
  EXPECT_EQ(ReleaseDC(window, dc), 1);
  EXPECT_EQ(GetDC(window), dc);  // still its own after release
  HWND other = CreateTestWindow("GlOther", 64, 48);
  HDC otherDc = GetDC(other);
  EXPECT_NE(otherDc, dc);
  EXPECT_EQ(ReleaseDC(other, dc), 0);  // not that window's DC
  EXPECT_EQ(ReleaseDC(window, nullptr), 0);
  DestroyWindow(other);
  EXPECT_EQ(ReleaseDC(other, otherDc), 0);
  EXPECT_EQ(GetDC(other), nullptr);
}

TEST_F(GlTest, ChoosePixelFormatGivesTheClosestOrNothing) {
  struct Case {
    const char* what;
    void (*change)(PIXELFORMATDESCRIPTOR&);
    int colour;  // 0: nothing fits
    int depth;
  } cases[] = {
      {"program request", [](PIXELFORMATDESCRIPTOR&) {}, 16, 16},
      {"24-bit colour, 24-bit depth", [](PIXELFORMATDESCRIPTOR& r) { r.cColorBits = 24; r.cDepthBits = 24; }, 24, 24},
      {"alpha", [](PIXELFORMATDESCRIPTOR& r) { r.cColorBits = 24; r.cAlphaBits = 8; }, 32, 16},
      {"no depth", [](PIXELFORMATDESCRIPTOR& r) { r.cDepthBits = 0; }, 16, 0},
      {"stencil", [](PIXELFORMATDESCRIPTOR& r) { r.cStencilBits = 8; }, 16, 24},
      {"15-bit colour", [](PIXELFORMATDESCRIPTOR& r) { r.cColorBits = 15; }, 16, 16},
      {"colour index", [](PIXELFORMATDESCRIPTOR& r) { r.iPixelType = PFD_TYPE_COLORINDEX; }, 0, 0},
      {"bitmap", [](PIXELFORMATDESCRIPTOR& r) { r.dwFlags |= PFD_DRAW_TO_BITMAP; }, 0, 0},
      {"stereo", [](PIXELFORMATDESCRIPTOR& r) { r.dwFlags |= PFD_STEREO; }, 0, 0},
      {"no OpenGL", [](PIXELFORMATDESCRIPTOR& r) { r.dwFlags &= ~static_cast<DWORD>(PFD_SUPPORT_OPENGL); }, 0, 0},
      {"48-bit depth", [](PIXELFORMATDESCRIPTOR& r) { r.cDepthBits = 48; }, 0, 0},
  };
  for (const Case& c : cases) {
    PIXELFORMATDESCRIPTOR request = ProgramRequest();
    c.change(request);
    int format = ChoosePixelFormat(dc, &request);
    if (c.colour == 0) {
      EXPECT_EQ(format, 0) << c.what;
      continue;
    }
    ASSERT_GT(format, 0) << c.what;
    PIXELFORMATDESCRIPTOR described{};
    ASSERT_GT(DescribePixelFormat(dc, format, sizeof described, &described), 0);
    EXPECT_EQ(described.cColorBits, c.colour) << c.what;
    EXPECT_EQ(described.cDepthBits, c.depth) << c.what;
    EXPECT_EQ(described.dwFlags & PFD_DOUBLEBUFFER, static_cast<DWORD>(PFD_DOUBLEBUFFER)) << c.what;
  }
  EXPECT_EQ(ChoosePixelFormat(nullptr, nullptr), 0);
}

TEST_F(GlTest, DescribePixelFormatCountsAndChecksTheIndex) {
  int count = DescribePixelFormat(dc, 1, 0, nullptr);
  EXPECT_GT(count, 0);
  PIXELFORMATDESCRIPTOR described{};
  EXPECT_EQ(DescribePixelFormat(dc, count + 1, sizeof described, &described), 0);
  EXPECT_EQ(DescribePixelFormat(dc, 0, sizeof described, &described), 0);
  EXPECT_EQ(DescribePixelFormat(dc, count, sizeof described, &described), count);
  EXPECT_EQ(described.nSize, sizeof described);
}

TEST_F(GlTest, PixelFormatIsSetOncePerWindow) {
  PIXELFORMATDESCRIPTOR request = ProgramRequest();
  int format = ChoosePixelFormat(dc, &request);
  ASSERT_GT(format, 0);
  EXPECT_EQ(GetPixelFormat(dc), 0);
  ASSERT_TRUE(SetPixelFormat(dc, format, &request));
  EXPECT_EQ(GetPixelFormat(dc), format);
  EXPECT_TRUE(SetPixelFormat(dc, format, &request));  // the same again is fine
  EXPECT_FALSE(SetPixelFormat(dc, format == 1 ? 2 : 1, &request));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PIXEL_FORMAT));
  EXPECT_EQ(GetPixelFormat(dc), format);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(GetDC(window), dc);  // the SDL window was re-created, the handles stay
}

TEST_F(GlTest, ContextNeedsAPixelFormat) {
  EXPECT_EQ(wglCreateContext(dc), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PIXEL_FORMAT));
  EXPECT_EQ(wglCreateContext(nullptr), nullptr);
}

TEST_F(GlTest, ClearedFrameReadsBackAsTheClearColour) {
  PIXELFORMATDESCRIPTOR request = ProgramRequest();
  int format = ChoosePixelFormat(dc, &request);
  ASSERT_TRUE(SetPixelFormat(dc, format, &request));
  HGLRC context = wglCreateContext(dc);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(wglGetCurrentContext(), nullptr);  // creating does not make it current
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  EXPECT_EQ(wglGetCurrentContext(), context);
  ShowWindow(window, SW_SHOW);

  GLint red = 0, green = 0, blue = 0, depth = 0;
  glGetIntegerv(GL_RED_BITS, &red);
  glGetIntegerv(GL_GREEN_BITS, &green);
  glGetIntegerv(GL_BLUE_BITS, &blue);
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  EXPECT_EQ(red, 5);  // the 16-bit screen's R5G6B5 visual
  EXPECT_EQ(green, 6);
  EXPECT_EQ(blue, 5);
  EXPECT_GE(depth, 16);
  RecordProperty("depth_bits", depth);
  std::printf("16-bit depth request got %d depth bits\n", depth);

  // Colours a 5-6-5 buffer holds exactly.
  glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
  glClearDepth(0.5);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFinish();
  glReadBuffer(GL_BACK);  // llvmpipe's front buffer reads back black
  GLubyte pixel[4] = {};
  glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 255);
  EXPECT_EQ(pixel[1], 0);
  EXPECT_EQ(pixel[2], 255);
  GLfloat depthValue = 0;
  glReadPixels(10, 10, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depthValue);
  EXPECT_NEAR(depthValue, 0.5f, 0.001f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(SwapBuffers(dc));

  ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_FALSE(SwapBuffers(dc));  // nothing current to swap
  EXPECT_TRUE(wglDeleteContext(context));
  EXPECT_FALSE(wglDeleteContext(context));
  EXPECT_FALSE(wglMakeCurrent(dc, context));
}

TEST_F(GlTest, CreatingAnotherContextKeepsTheCurrentOne) {
  PIXELFORMATDESCRIPTOR request = ProgramRequest();
  ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
  HGLRC first = wglCreateContext(dc);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(wglMakeCurrent(dc, first));
  HGLRC second = wglCreateContext(dc);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(wglGetCurrentContext(), first);
  // Deleting the current context leaves none current.
  EXPECT_TRUE(wglDeleteContext(first));
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_TRUE(wglDeleteContext(second));
  EXPECT_FALSE(wglDeleteContext(reinterpret_cast<HGLRC>(0x4321)));
}

TEST_F(GlTest, InjectedFailuresOfTheContextCalls) {
  PIXELFORMATDESCRIPTOR request = ProgramRequest();
  ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
  seam::FailCall("wglCreateContext");
  EXPECT_EQ(wglCreateContext(dc), nullptr);
  HGLRC context = wglCreateContext(dc);
  ASSERT_NE(context, nullptr);
  seam::FailCall("wglMakeCurrent");
  EXPECT_FALSE(wglMakeCurrent(dc, context));
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_TRUE(wglMakeCurrent(dc, context));
  seam::ClearTrace();
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
  ReleaseDC(window, dc);
  EXPECT_EQ(seam::TraceNames(), (std::vector<std::string>{"wglMakeCurrent", "wglDeleteContext", "ReleaseDC"}));
  EXPECT_EQ(seam::Trace()[1].handle, reinterpret_cast<uintptr_t>(context));
}

}  // namespace
