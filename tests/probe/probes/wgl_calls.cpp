// The WGL calls around a context: DescribePixelFormat's count,
// wglGetCurrentContext and wglGetCurrentDC, wglGetProcAddress (what it hands
// out, and the null it gives for GL 1.1's own functions), wglShareLists
// (which contexts may still be made to share, and that lists are shared).
// The pixel formats themselves differ (Wine offers hundreds): only their
// common part is compared. Last errors are notes: Wine sets none here, the
// layer sets one on each failure.
#include <GL/gl.h>

#include <string>

#include "gl_window.h"

using namespace probe;

namespace {

// The value compared; the last error as a note.
int Checked(const char* what, int value) {
  Note("%s: last error %lu", what, static_cast<unsigned long>(GetLastError()));
  return value;
}

}  // namespace

PROBE(wgl_calls) {
  HWND window = nullptr;
  HDC dc = OpenGlWindow("WglProbe", 200, 150, &window);
  const int count = DescribePixelFormat(dc, 1, 0, nullptr);
  Note("pixel formats: %d", count);
  PIXELFORMATDESCRIPTOR format{};
  const bool anyIndex = DescribePixelFormat(dc, 0, 0, nullptr) == count;
  const bool last = DescribePixelFormat(dc, count, sizeof format, &format) == count;
  const int pastLast = DescribePixelFormat(dc, count + 1, sizeof format, &format);
  Log("count whatever the index: %d; the last described: %d; past the last: %d", anyIndex, last, pastLast);
  const int chosen = GetPixelFormat(dc);
  DescribePixelFormat(dc, chosen, sizeof format, &format);
  Log("the format set: RGBA %d, double-buffered %d, OpenGL %d, window %d, colour >= 24 %d, depth >= 16 %d",
      format.iPixelType == PFD_TYPE_RGBA, (format.dwFlags & PFD_DOUBLEBUFFER) != 0,
      (format.dwFlags & PFD_SUPPORT_OPENGL) != 0, (format.dwFlags & PFD_DRAW_TO_WINDOW) != 0, format.cColorBits >= 24,
      format.cDepthBits >= 16);

  SetLastError(0);
  Log("no context current: context null %d, DC null %d, glActiveTextureARB null %d",
      wglGetCurrentContext() == nullptr, wglGetCurrentDC() == nullptr,
      Checked("wglGetProcAddress without a context", wglGetProcAddress("glActiveTextureARB") == nullptr));

  HGLRC first = wglCreateContext(dc);
  HGLRC second = wglCreateContext(dc);
  HGLRC third = wglCreateContext(dc);
  HGLRC fourth = wglCreateContext(dc);
  SetLastError(0);
  Log("share into one never current: %d", Checked("share", wglShareLists(first, second)));
  SetLastError(0);
  Log("share into it again: %d", Checked("again", wglShareLists(first, second)));
  wglMakeCurrent(dc, first);
  Log("current: context %d, DC %d", wglGetCurrentContext() == first, wglGetCurrentDC() == dc);
  GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glEndList();
  wglMakeCurrent(dc, second);
  Log("the sharing context sees the list: %d", glIsList(list));
  wglMakeCurrent(dc, third);
  Log("a context not sharing sees it: %d", glIsList(list));
  SetLastError(0);
  Log("share into one that has been current: %d", Checked("been current", wglShareLists(first, third)));
  SetLastError(0);
  Log("share from the current one: %d", Checked("from current", wglShareLists(third, fourth)));
  SetLastError(0);
  const int withNull = Checked("null", wglShareLists(nullptr, first));
  const int withItself = Checked("itself", wglShareLists(first, first));
  const int withNonContext = Checked("non-context", wglShareLists(first, reinterpret_cast<HGLRC>(static_cast<INT_PTR>(0x5555))));
  Log("share null, itself, a non-context: %d %d %d", withNull, withItself, withNonContext);

  wglMakeCurrent(dc, first);
  const char* names[] = {"glBegin", "glVertex3f", "glBindTexture", "glGenTextures", "glCallLists",
                         "glActiveTextureARB", "glActiveTexture", "glMultiTexCoord2fARB", "glLockArraysEXT",
                         "glDrawRangeElements", "glBlendColor", "glGenBuffers", "glCompileShader",
                         "glColorTableEXT", "glNoSuchFunction", "", "wglMakeCurrent", "wglGetProcAddress",
                         "glXSwapIntervalSGI", "wglGetExtensionsStringARB", "wglGetExtensionsStringEXT"};
  for (const char* name : names) {
    SetLastError(0);
    Log("wglGetProcAddress(\"%s\"): %s", name, Checked(name, wglGetProcAddress(name) != nullptr) ? "found" : "null");
  }
  // The swap control is the X server's to have: Xvfb has none, which Wine
  // offers all the same and the layer does not.
  typedef BOOL(WINAPI * SwapInterval)(int);
  typedef int(WINAPI * GetSwapInterval)(void);
  typedef const char*(WINAPI * ExtensionsString)(HDC);
  auto setInterval = reinterpret_cast<SwapInterval>(reinterpret_cast<void (*)(void)>(wglGetProcAddress("wglSwapIntervalEXT")));
  auto getInterval =
      reinterpret_cast<GetSwapInterval>(reinterpret_cast<void (*)(void)>(wglGetProcAddress("wglGetSwapIntervalEXT")));
  auto extensions =
      reinterpret_cast<ExtensionsString>(reinterpret_cast<void (*)(void)>(wglGetProcAddress("wglGetExtensionsStringARB")));
  Note("the swap control's functions: %d %d", setInterval != nullptr, getInterval != nullptr);
  if (setInterval != nullptr && getInterval != nullptr) {
    const BOOL off = setInterval(0);
    const int afterOff = getInterval();
    const BOOL on = setInterval(1);
    const int afterOn = getInterval();
    Note("swap interval 0: %d, then %d; 1: %d, then %d", off, afterOff, on, afterOn);
  }
  if (extensions != nullptr) {
    std::string list = std::string(" ") + extensions(dc) + " ";
    Log("WGL extensions: the extensions string %d", list.find(" WGL_ARB_extensions_string ") != std::string::npos);
    Note("WGL extensions: the swap control %d", list.find(" WGL_EXT_swap_control ") != std::string::npos);
  }
  typedef void(APIENTRY * ActiveTexture)(GLenum);
  auto activeTexture =
      reinterpret_cast<ActiveTexture>(reinterpret_cast<void (*)(void)>(wglGetProcAddress("glActiveTextureARB")));
  if (activeTexture != nullptr) {
    activeTexture(0x84C1);  // GL_TEXTURE1_ARB
    GLint unit = 0;
    glGetIntegerv(0x84E0, &unit);  // GL_ACTIVE_TEXTURE_ARB
    Log("glActiveTextureARB works: %d", unit == 0x84C1);
    activeTexture(0x84C0);
  }
  wglMakeCurrent(nullptr, nullptr);
  Log("released: context null %d, DC null %d", wglGetCurrentContext() == nullptr, wglGetCurrentDC() == nullptr);
  for (HGLRC context : {first, second, third, fourth}) wglDeleteContext(context);
  ReleaseDC(window, dc);
  DestroyWindow(window);
}
