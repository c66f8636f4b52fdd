// wglGetProcAddress, wglGetCurrentDC and wglShareLists against Mesa
// (llvmpipe) on Xvfb: what the current context hands out, and lists and
// textures shared between contexts of one format and of two.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <string>

#include "platform_test_support.h"
#include "seam.h"

using namespace platform_test;

namespace {

// A window with its DC in a format of that colour depth.
HDC FormattedDc(const char* title, BYTE colour, HWND* window) {
  *window = CreateTestWindow(title, 64, 48);
  HDC dc = GetDC(*window);
  PIXELFORMATDESCRIPTOR request = PixelFormatRequest(colour, 16);
  EXPECT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
  return dc;
}

template <typename Function>
Function Proc(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)(void)>(wglGetProcAddress(name)));
}

class WglCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    seam::Reset();
    ASSERT_TRUE(RegisterTestClass());
    dc = FormattedDc("WglCalls", 16, &window);
  }
  void TearDown() override {
    wglMakeCurrent(nullptr, nullptr);
    TearDownWindows(window);
  }
  HWND window = nullptr;
  HDC dc = nullptr;
};

TEST_F(WglCalls, GetProcAddressHandsOutWhatTheContextHasBeyondGl11) {
  SetLastError(0);
  EXPECT_EQ(wglGetProcAddress("glActiveTextureARB"), nullptr) << "no context current";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  HGLRC context = wglCreateContext(dc);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  struct Case {
    const char* name;
    bool found;
  } cases[] = {
      {"glBegin", false},           {"glBindTexture", false},     {"glCallLists", false},  // GL 1.1's own
      {"glActiveTextureARB", true}, {"glActiveTexture", true},    {"glDrawRangeElements", true},
      {"glLockArraysEXT", true},    {"glGenBuffers", true},       {"glCompileShader", true},
      {"glColorTableEXT", false},   // GL_EXT_paletted_texture: Mesa has it not
      {"glNoSuchFunction", false},  {"", false},                  {"wglMakeCurrent", false},
      {"glXSwapIntervalSGI", false}, {"wglGetExtensionsStringARB", true}, {"wglGetExtensionsStringEXT", true},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(wglGetProcAddress(c.name) != nullptr, c.found) << c.name;
    EXPECT_EQ(GetLastError(), c.found ? 0u : static_cast<DWORD>(ERROR_PROC_NOT_FOUND)) << c.name;
  }
  EXPECT_EQ(wglGetProcAddress(nullptr), nullptr);

  // What it hands out works.
  auto activeTexture = Proc<void(APIENTRY*)(GLenum)>("glActiveTextureARB");
  ASSERT_NE(activeTexture, nullptr);
  activeTexture(0x84C1);  // GL_TEXTURE1_ARB
  GLint unit = 0;
  glGetIntegerv(0x84E0, &unit);  // GL_ACTIVE_TEXTURE_ARB
  EXPECT_EQ(unit, 0x84C1);
  activeTexture(0x84C0);

  // The swap control is offered exactly where it works (Xvfb's GL has none).
  auto extensions = Proc<const char*(WINAPI*)(HDC)>("wglGetExtensionsStringARB");
  ASSERT_NE(extensions, nullptr);
  const std::string list = std::string(" ") + extensions(dc) + " ";
  EXPECT_NE(list.find(" WGL_ARB_extensions_string "), std::string::npos);
  auto swapInterval = Proc<BOOL(WINAPI*)(int)>("wglSwapIntervalEXT");
  EXPECT_EQ(list.find(" WGL_EXT_swap_control ") != std::string::npos, swapInterval != nullptr);
  if (swapInterval != nullptr) {
    EXPECT_TRUE(swapInterval(0));
    EXPECT_EQ(Proc<int(WINAPI*)(void)>("wglGetSwapIntervalEXT")(), 0);
  }
  ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_EQ(wglGetProcAddress("glActiveTextureARB"), nullptr) << "none current again";
  wglDeleteContext(context);
}

TEST_F(WglCalls, CurrentDcFollowsTheCurrentContext) {
  EXPECT_EQ(wglGetCurrentDC(), nullptr);
  HWND other = nullptr;
  HDC otherDc = FormattedDc("WglOther", 16, &other);
  HGLRC context = wglCreateContext(dc);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  EXPECT_EQ(wglGetCurrentDC(), dc);
  ASSERT_TRUE(wglMakeCurrent(otherDc, context));  // one context, another window of its format
  EXPECT_EQ(wglGetCurrentDC(), otherDc);
  DestroyWindow(other);  // takes the context's currency with it
  EXPECT_EQ(wglGetCurrentDC(), nullptr);
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  EXPECT_TRUE(wglDeleteContext(context));
  EXPECT_EQ(wglGetCurrentDC(), nullptr);
}

// A list and a texture made in one context, and whether the other sees them.
bool SeesWhatTheFirstMade(HDC firstDc, HGLRC first, HDC secondDc, HGLRC second) {
  EXPECT_TRUE(wglMakeCurrent(firstDc, first));
  GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glColor3f(1, 0, 0);
  glEndList();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  EXPECT_TRUE(wglMakeCurrent(secondDc, second));
  bool listSeen = glIsList(list) == GL_TRUE;
  bool textureSeen = glIsTexture(texture) == GL_TRUE;
  EXPECT_EQ(listSeen, textureSeen);
  return listSeen && textureSeen;
}

TEST_F(WglCalls, ShareListsSharesListsAndTextures) {
  HGLRC first = wglCreateContext(dc);
  HGLRC second = wglCreateContext(dc);
  HGLRC alone = wglCreateContext(dc);
  ASSERT_TRUE(wglMakeCurrent(dc, first));
  SetLastError(0);
  EXPECT_TRUE(wglShareLists(first, second)) << GetLastError();
  EXPECT_EQ(wglGetCurrentContext(), first) << "sharing keeps what was current";
  EXPECT_TRUE(SeesWhatTheFirstMade(dc, first, dc, second));
  EXPECT_FALSE(SeesWhatTheFirstMade(dc, first, dc, alone));
  // What the first made outlives it.
  ASSERT_TRUE(wglMakeCurrent(dc, first));
  GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glEndList();
  EXPECT_TRUE(wglDeleteContext(first));
  ASSERT_TRUE(wglMakeCurrent(dc, second));
  EXPECT_EQ(glIsList(list), GL_TRUE);
  EXPECT_TRUE(wglDeleteContext(second));
  EXPECT_TRUE(wglDeleteContext(alone));
}

TEST_F(WglCalls, ShareListsAcrossFormatsAndAfterTheSourcesWindowIsGone) {
  HWND deep = nullptr;
  HDC deepDc = FormattedDc("WglDeep", 32, &deep);
  HGLRC source = wglCreateContext(deepDc);
  HGLRC destination = wglCreateContext(dc);  // 16-bit colour, the source 32
  DestroyWindow(deep);
  ASSERT_TRUE(wglShareLists(source, destination));
  HWND again = nullptr;
  HDC againDc = FormattedDc("WglAgain", 32, &again);
  EXPECT_TRUE(SeesWhatTheFirstMade(againDc, source, dc, destination));
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(source);
  wglDeleteContext(destination);
  DestroyWindow(again);
}

TEST_F(WglCalls, ShareListsRefusesWhatWouldLoseListsOrState) {
  HGLRC a = wglCreateContext(dc);
  HGLRC b = wglCreateContext(dc);
  HGLRC c = wglCreateContext(dc);
  HGLRC d = wglCreateContext(dc);
  ASSERT_TRUE(wglMakeCurrent(dc, b));  // b has been current: it may hold lists
  ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
  ASSERT_TRUE(wglShareLists(a, c));
  struct Case {
    const char* what;
    HGLRC source, destination;
    DWORD error;
  } cases[] = {
      {"into one that has been current", a, b, ERROR_BUSY},
      {"into one that shares already", d, c, ERROR_BUSY},
      {"again", a, c, ERROR_BUSY},
      {"into one others share with", d, a, ERROR_BUSY},
      {"into itself", d, d, ERROR_INVALID_HANDLE},
      {"from null", nullptr, d, ERROR_INVALID_HANDLE},
      {"into a non-context", a, reinterpret_cast<HGLRC>(0x5555), ERROR_INVALID_HANDLE},
  };
  for (const Case& k : cases) {
    SetLastError(0);
    EXPECT_FALSE(wglShareLists(k.source, k.destination)) << k.what;
    EXPECT_EQ(GetLastError(), k.error) << k.what;
  }
  seam::FailCall("wglShareLists");
  SetLastError(0);
  EXPECT_FALSE(wglShareLists(a, d));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(wglShareLists(a, d));
  for (HGLRC context : {a, b, c, d}) EXPECT_TRUE(wglDeleteContext(context));
}

}  // namespace
