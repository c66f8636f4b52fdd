// Device contexts, pixel formats and GL contexts on the page's canvas, and
// SwapBuffers paced by the display.
//
// Differences from Windows:
// - Every window has its own DC (as with CS_OWNDC), whatever its class.
// - Two formats: RGB and RGBA, 8 bits a channel, both double-buffered with
//   a 24-bit depth and an 8-bit stencil buffer, as WebGL gives them; a
//   request for 16-bit colour or depth gets the deeper one.
// - All GL contexts draw through the page's one WebGL 2 context, each with
//   its own OpenGL state (platform/webgl).
// - SwapBuffers shows the frame and waits for the display's next one, as a
//   swap with vertical sync does: the program draws no frame that would not
//   be seen, and none while the page is hidden.
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "gl_context.h"
#include "web.h"

using namespace varngl_platform;

namespace {

struct ContextRecord {
  varngl_gl::Context* gl;
  int pixelFormat;
};

struct WglState {
  std::map<uintptr_t, ContextRecord> contexts;
  HGLRC currentContext = nullptr;
  HDC currentDc = nullptr;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl = 0;  // the canvas's, made with the first GL context
  bool framePresented = false;
};

WglState& Wgl() {
  static WglState state;
  return state;
}

const int kFormatCount = 2;  // 1: RGB, 2: RGBA

uintptr_t HandleValue(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

WindowRecord* WindowOfDc(HDC deviceContext) {
  WindowRecord* record = FindWindowByDc(deviceContext);
  if (record == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return record;
}

int Choose(const PIXELFORMATDESCRIPTOR& request) {
  if (request.iPixelType != PFD_TYPE_RGBA) return 0;
  if ((request.dwFlags & (PFD_DRAW_TO_BITMAP | PFD_STEREO)) != 0) return 0;
  if ((request.dwFlags & PFD_SUPPORT_OPENGL) == 0) return 0;
  if (request.cDepthBits > 24 || request.cStencilBits > 8 || request.cAlphaBits > 8) return 0;
  return request.cAlphaBits > 0 || request.cColorBits > 24 ? 2 : 1;
}

PIXELFORMATDESCRIPTOR Describe(int format) {
  PIXELFORMATDESCRIPTOR d{};
  d.nSize = sizeof d;
  d.nVersion = 1;
  d.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  d.iPixelType = PFD_TYPE_RGBA;
  d.cColorBits = format == 2 ? 32 : 24;
  d.cRedBits = d.cGreenBits = d.cBlueBits = 8;
  d.cRedShift = 16;
  d.cGreenShift = 8;
  d.cAlphaBits = format == 2 ? 8 : 0;
  d.cAlphaShift = format == 2 ? 24 : 0;
  d.cDepthBits = 24;
  d.cStencilBits = 8;
  d.iLayerType = PFD_MAIN_PLANE;
  return d;
}

// The canvas's WebGL 2 context: no antialiasing (the GL's own rasterisation
// rules), alpha only for the RGBA format, so that a cleared frame is black
// and not see-through.
bool EnsureWebGl(int format) {
  WglState& p = Wgl();
  if (p.webgl > 0) return true;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = format == 2;
  attributes.depth = true;
  attributes.stencil = true;
  attributes.antialias = false;
  attributes.premultipliedAlpha = false;
  attributes.preserveDrawingBuffer = false;
  p.webgl = emscripten_webgl_create_context("#canvas", &attributes);
  return p.webgl > 0;
}

}  // namespace

namespace varngl_platform {

void ForgetCurrentContextOf(HDC deviceContext) {
  WglState& p = Wgl();
  if (deviceContext != nullptr && p.currentDc == deviceContext) {
    p.currentDc = nullptr;
    p.currentContext = nullptr;
    varngl_gl::MakeCurrent(nullptr, 0, 0);
  }
}

bool TakeFramePresented() {
  bool presented = Wgl().framePresented;
  Wgl().framePresented = false;
  return presented;
}

}  // namespace varngl_platform

HDC WINAPI GetDC(HWND window) {
  WindowRecord* record = ValidWindow(window);
  if (record == nullptr) return nullptr;
  if (record->deviceContext == nullptr) record->deviceContext = reinterpret_cast<HDC>(NewHandle());
  return record->deviceContext;
}

int WINAPI ReleaseDC(HWND window, HDC deviceContext) {
  WindowRecord* record = FindWindowRecord(window);
  return record != nullptr && deviceContext != nullptr && record->deviceContext == deviceContext;
}

int WINAPI ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* request) {
  if (WindowOfDc(deviceContext) == nullptr) return 0;
  int format = request != nullptr ? Choose(*request) : 0;
  if (format == 0) SetLastError(ERROR_INVALID_PIXEL_FORMAT);
  return format;
}

BOOL WINAPI SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR*) {
  WindowRecord* record = WindowOfDc(deviceContext);
  if (record == nullptr) return FALSE;
  // A window's pixel format is set once, as on Windows.
  if (format < 1 || format > kFormatCount || (record->pixelFormat != 0 && record->pixelFormat != format)) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  record->pixelFormat = format;
  return TRUE;
}

int WINAPI GetPixelFormat(HDC deviceContext) {
  WindowRecord* record = WindowOfDc(deviceContext);
  if (record != nullptr && record->pixelFormat == 0) SetLastError(ERROR_INVALID_PIXEL_FORMAT);
  return record != nullptr ? record->pixelFormat : 0;
}

int WINAPI DescribePixelFormat(HDC deviceContext, int format, UINT bytes, PIXELFORMATDESCRIPTOR* description) {
  if (WindowOfDc(deviceContext) == nullptr) return 0;
  if (description == nullptr) return kFormatCount;  // asking only how many there are
  if (format < 1 || format > kFormatCount) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return 0;
  }
  PIXELFORMATDESCRIPTOR full = Describe(format);
  std::memcpy(description, &full, std::min<size_t>(bytes, sizeof full));
  return kFormatCount;
}

HGLRC WINAPI wglCreateContext(HDC deviceContext) {
  WindowRecord* record = WindowOfDc(deviceContext);
  if (record == nullptr) return nullptr;
  if (record->pixelFormat == 0 || !EnsureWebGl(record->pixelFormat)) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return nullptr;
  }
  HGLRC handle = reinterpret_cast<HGLRC>(NewHandle());
  Wgl().contexts[HandleValue(handle)] = ContextRecord{varngl_gl::CreateContext(), record->pixelFormat};
  return handle;
}

BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC renderContext) {
  WglState& p = Wgl();
  if (renderContext == nullptr) {
    p.currentContext = nullptr;
    p.currentDc = nullptr;
    varngl_gl::MakeCurrent(nullptr, 0, 0);
    return TRUE;
  }
  auto context = p.contexts.find(HandleValue(renderContext));
  WindowRecord* record = WindowOfDc(deviceContext);
  if (context == p.contexts.end() || record == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (record->pixelFormat != context->second.pixelFormat) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  if (emscripten_webgl_make_context_current(p.webgl) != EMSCRIPTEN_RESULT_SUCCESS) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  p.currentContext = renderContext;
  p.currentDc = deviceContext;
  varngl_gl::MakeCurrent(context->second.gl, record->clientWidth, record->clientHeight);
  return TRUE;
}

BOOL WINAPI wglDeleteContext(HGLRC renderContext) {
  WglState& p = Wgl();
  auto context = p.contexts.find(HandleValue(renderContext));
  if (context == p.contexts.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // WGL first makes a context that is current not current.
  if (p.currentContext == renderContext) {
    p.currentContext = nullptr;
    p.currentDc = nullptr;
    varngl_gl::MakeCurrent(nullptr, 0, 0);
  }
  varngl_gl::DeleteContext(context->second.gl);
  p.contexts.erase(context);
  return TRUE;
}

HGLRC WINAPI wglGetCurrentContext(void) { return Wgl().currentContext; }

BOOL WINAPI SwapBuffers(HDC deviceContext) {
  WindowRecord* record = WindowOfDc(deviceContext);
  if (record == nullptr) return FALSE;
  WglState& p = Wgl();
  if (record->pixelFormat == 0 || p.currentContext == nullptr || p.currentDc != deviceContext) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  // The frame goes to the screen when the page's turn comes; the program
  // goes on with the next one at the display's next frame.
  p.framePresented = true;
  AwaitAnimationFrame();
  return TRUE;
}
