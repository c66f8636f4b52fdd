// Window device contexts, pixel formats and WGL contexts over SDL's GL
// support.
//
// Differences from Windows:
// - Every window has its own DC (as with CS_OWNDC), whatever its class.
// - We offer twelve RGBA, double-buffered, window formats: colour 16
//   (R5G6B5), 24 and 32 (with 8 alpha bits) by depth 0, 16, 24 (with 8
//   stencil bits) and 32. GLX may give more depth bits than the format says.
// - The X visual is fixed when an X window is made, so a window gets its SDL
//   window from SetPixelFormat, in the visual of the format; one shown before
//   its format is set has its SDL window made again (the HWND stays).
// - SwapBuffers needs the DC's window to have the current context (SDL
//   swaps only the current window).
// - wglShareLists makes the destination context again, sharing with the
//   source (GLX shares only at creation), so, as under Wine, the destination
//   must never have been current nor have shared already: it has no lists
//   or state to lose then. Contexts share for good, as groups: one that
//   joins a context joins everything that context shares with.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>

#include "desktop.h"
#include "gdi_objects.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

struct OfferedFormat {
  BYTE colour, red, green, blue, alpha, redShift, greenShift, blueShift, alphaShift, depth, stencil;
};

const OfferedFormat offeredFormats[] = {
    {16, 5, 6, 5, 0, 11, 5, 0, 0, 0, 0},
    {16, 5, 6, 5, 0, 11, 5, 0, 0, 16, 0},
    {16, 5, 6, 5, 0, 11, 5, 0, 0, 24, 8},
    {16, 5, 6, 5, 0, 11, 5, 0, 0, 32, 0},
    {24, 8, 8, 8, 0, 16, 8, 0, 0, 0, 0},
    {24, 8, 8, 8, 0, 16, 8, 0, 0, 16, 0},
    {24, 8, 8, 8, 0, 16, 8, 0, 0, 24, 8},
    {24, 8, 8, 8, 0, 16, 8, 0, 0, 32, 0},
    {32, 8, 8, 8, 8, 16, 8, 0, 24, 0, 0},
    {32, 8, 8, 8, 8, 16, 8, 0, 24, 16, 0},
    {32, 8, 8, 8, 8, 16, 8, 0, 24, 24, 8},
    {32, 8, 8, 8, 8, 16, 8, 0, 24, 32, 0},
};
const int formatCount = static_cast<int>(std::size(offeredFormats));
const DWORD formatFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;

uintptr_t HandleValue(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

struct ContextRecord {
  SDL_GLContext sdl;
  int pixelFormat;
  uintptr_t shareGroup;  // contexts of one group share lists and textures
  bool everCurrent;      // has been made current: may hold lists or state
  bool joined;           // made again by wglShareLists to share with another
};

struct WglState {
  std::map<uintptr_t, ContextRecord> contexts;
  HGLRC currentContext = nullptr;
  HDC currentDc = nullptr;
};

WglState& Wgl() {
  static WglState state;
  return state;
}

const OfferedFormat* Format(int index) {
  return index >= 1 && index <= formatCount ? &offeredFormats[index - 1] : nullptr;
}

WindowRecord* WindowOfDc(HDC deviceContext) {
  WindowRecord* record = FindWindowByDc(deviceContext);
  if (record == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return record;
}

int ScreenBits() {
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(kPrimaryDisplay, &mode) != 0) return 32;
  return static_cast<int>(SDL_BITSPERPIXEL(mode.format));
}

// 0 when nothing we offer can serve the request; otherwise the closest:
// enough depth, stencil and alpha first, then the nearest colour depth,
// then the fewest surplus depth bits.
int Choose(const PIXELFORMATDESCRIPTOR& request) {
  if (request.iPixelType != PFD_TYPE_RGBA) return 0;
  if ((request.dwFlags & (PFD_DRAW_TO_BITMAP | PFD_STEREO)) != 0) return 0;
  if ((request.dwFlags & PFD_SUPPORT_OPENGL) == 0) return 0;
  if (request.cDepthBits > 32) return 0;
  int colour = request.cColorBits != 0 ? request.cColorBits : ScreenBits();
  const int missing = 1000;  // a shortfall outweighs any difference in size
  int best = 0;
  int bestCost = 0;
  for (int i = 1; i <= formatCount; ++i) {
    const OfferedFormat& f = offeredFormats[i - 1];
    int cost = std::abs(f.colour - colour) * 4 + (f.depth - request.cDepthBits);
    if (f.depth < request.cDepthBits) cost += missing;
    if (f.stencil < request.cStencilBits) cost += missing;
    if (f.alpha < request.cAlphaBits) cost += missing;
    if (best == 0 || cost < bestCost) {
      best = i;
      bestCost = cost;
    }
  }
  return best;
}

PIXELFORMATDESCRIPTOR Describe(const OfferedFormat& f) {
  PIXELFORMATDESCRIPTOR d{};
  d.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  d.nVersion = 1;
  d.dwFlags = formatFlags;
  d.iPixelType = PFD_TYPE_RGBA;
  d.cColorBits = f.colour;
  d.cRedBits = f.red;
  d.cRedShift = f.redShift;
  d.cGreenBits = f.green;
  d.cGreenShift = f.greenShift;
  d.cBlueBits = f.blue;
  d.cBlueShift = f.blueShift;
  d.cAlphaBits = f.alpha;
  d.cAlphaShift = f.alphaShift;
  d.cDepthBits = f.depth;
  d.cStencilBits = f.stencil;
  d.iLayerType = PFD_MAIN_PLANE;
  return d;
}

// SDL's GL attributes are global: set them from the format before anything
// that chooses a visual or makes a context.
void ApplyGlAttributes(const OfferedFormat& f) {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, f.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, f.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, f.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, f.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, f.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, f.stencil);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

BOOL SetFormat(HDC deviceContext, int format) {
  WindowRecord* record = WindowOfDc(deviceContext);
  if (record == nullptr) return FALSE;
  const OfferedFormat* offered = Format(format);
  // A window's pixel format is set once, as on Windows.
  if (offered == nullptr || (record->pixelFormat != 0 && record->pixelFormat != format)) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  if (record->pixelFormat == format) return TRUE;
  ApplyGlAttributes(*offered);
  if (record->native.sdl == nullptr) {
    // The usual order: the window gets its one SDL window now, in the visual
    // the format asks for.
    if (SdlWindowOf(record) == nullptr) {
      SetLastError(ERROR_INVALID_PIXEL_FORMAT);
      return FALSE;
    }
    record->pixelFormat = format;
    return TRUE;
  }
  // Shown before its format was set: the visual is fixed, so the SDL window
  // is made again where the old one's frame is. The new one is made before
  // the old one goes, so a failure leaves the window as it was.
  int x = 0;
  int y = 0;
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  SDL_GetWindowPosition(record->native.sdl, &x, &y);
  if (SDL_GetWindowBordersSize(record->native.sdl, &top, &left, &bottom, &right) != 0) top = left = 0;
  const POINT corner = ScreenFromX(x - left, y - top);
  SDL_Window* fresh = CreateSdlWindow(*record, corner.x, corner.y);
  if (fresh == nullptr) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  if (record->visible) SDL_ShowWindow(fresh);
  if (record->visible && record->fullscreen) ShowFullscreen(fresh);
  SDL_DestroyWindow(record->native.sdl);
  record->native.sdl = fresh;
  record->pixelFormat = format;
  return TRUE;
}

HGLRC CreateContext(HDC deviceContext) {
  WindowRecord* record = WindowOfDc(deviceContext);
  if (record == nullptr) return nullptr;
  const OfferedFormat* offered = Format(record->pixelFormat);
  if (offered == nullptr) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return nullptr;
  }
  ApplyGlAttributes(*offered);
  // SDL makes a new context current; WGL does not, so put back what was.
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
  SDL_GLContext context = SDL_GL_CreateContext(record->native.sdl);
  if (context == nullptr) {
    ReportSdlError("SDL_GL_CreateContext");
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return nullptr;
  }
  if (SDL_GL_MakeCurrent(previousWindow, previousContext) != 0) ReportSdlError("SDL_GL_MakeCurrent");
  HGLRC handle = reinterpret_cast<HGLRC>(NewHandle());
  Wgl().contexts[HandleValue(handle)] = ContextRecord{context, record->pixelFormat, HandleValue(handle), false, false};
  return handle;
}

BOOL MakeCurrent(HDC deviceContext, HGLRC renderContext) {
  WglState& p = Wgl();
  if (renderContext == nullptr) {
    if (p.currentContext != nullptr && SDL_GL_MakeCurrent(nullptr, nullptr) != 0) {
      ReportSdlError("SDL_GL_MakeCurrent");
      return FALSE;
    }
    p.currentContext = nullptr;
    p.currentDc = nullptr;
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
  if (SDL_GL_MakeCurrent(record->native.sdl, context->second.sdl) != 0) {
    ReportSdlError("SDL_GL_MakeCurrent");
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  p.currentContext = renderContext;
  p.currentDc = deviceContext;
  context->second.everCurrent = true;
  return TRUE;
}

BOOL DeleteContext(HGLRC renderContext) {
  WglState& p = Wgl();
  auto context = p.contexts.find(HandleValue(renderContext));
  if (context == p.contexts.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // WGL first makes a context that is current not current.
  if (p.currentContext == renderContext) {
    SDL_GL_MakeCurrent(nullptr, nullptr);
    p.currentContext = nullptr;
    p.currentDc = nullptr;
  }
  SDL_GL_DeleteContext(context->second.sdl);
  p.contexts.erase(context);
  return TRUE;
}

// A hidden SDL window in a format's visual, for a context of that format
// to be current on while no window of the program need be.
SDL_Window* HelperWindow(int pixelFormat) {
  ApplyGlAttributes(*Format(pixelFormat));
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window == nullptr) ReportSdlError("SDL_CreateWindow");
  return window;
}

// The destination made again, sharing with the source: SDL shares a new
// context with the current one, so the source is made current for it, on a
// hidden window (its own window may be gone), and what was current is put
// back after.
bool MakeSharing(ContextRecord& source, ContextRecord& destination) {
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
  SDL_Window* sourceWindow = HelperWindow(source.pixelFormat);
  SDL_Window* destinationWindow =
      source.pixelFormat == destination.pixelFormat ? sourceWindow : HelperWindow(destination.pixelFormat);
  SDL_GLContext fresh = nullptr;
  if (sourceWindow != nullptr && destinationWindow != nullptr) {
    if (SDL_GL_MakeCurrent(sourceWindow, source.sdl) != 0) {
      ReportSdlError("SDL_GL_MakeCurrent");
    } else {
      ApplyGlAttributes(*Format(destination.pixelFormat));
      SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
      fresh = SDL_GL_CreateContext(destinationWindow);
      SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
      if (fresh == nullptr) ReportSdlError("SDL_GL_CreateContext");
    }
  }
  if (SDL_GL_MakeCurrent(previousWindow, previousContext) != 0) ReportSdlError("SDL_GL_MakeCurrent");
  if (destinationWindow != sourceWindow && destinationWindow != nullptr) SDL_DestroyWindow(destinationWindow);
  if (sourceWindow != nullptr) SDL_DestroyWindow(sourceWindow);
  if (fresh == nullptr) return false;
  SDL_GL_DeleteContext(destination.sdl);
  destination.sdl = fresh;
  destination.shareGroup = source.shareGroup;
  destination.joined = true;
  return true;
}

BOOL ShareLists(HGLRC sourceHandle, HGLRC destinationHandle) {
  WglState& p = Wgl();
  auto source = p.contexts.find(HandleValue(sourceHandle));
  auto destination = p.contexts.find(HandleValue(destinationHandle));
  if (source == p.contexts.end() || destination == p.contexts.end() || source == destination) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ContextRecord& d = destination->second;
  // Another context sharing with the destination would be left behind.
  bool othersShareIt = false;
  for (const auto& entry : p.contexts) {
    if (entry.first != destination->first && entry.second.shareGroup == d.shareGroup) othersShareIt = true;
  }
  if (d.everCurrent || d.joined || othersShareIt) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  if (!MakeSharing(source->second, d)) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  return TRUE;
}

BOOL Swap(HDC deviceContext) {
  WindowRecord* record = WindowOfDc(deviceContext);
  if (record == nullptr) return FALSE;
  if (record->pixelFormat == 0 || SDL_GL_GetCurrentWindow() != record->native.sdl ||
      Wgl().currentContext == nullptr) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  SDL_GL_SwapWindow(record->native.sdl);
  return TRUE;
}

}  // namespace

namespace varngl_platform {

void ForgetDeviceContext(HDC deviceContext) {
  ForgetWindowDc(deviceContext);
  WglState& p = Wgl();
  if (deviceContext != nullptr && p.currentDc == deviceContext) {
    p.currentDc = nullptr;
    p.currentContext = nullptr;
  }
}

}  // namespace varngl_platform

HDC WINAPI GetDC(HWND window) {
  SeamCall call("GetDC");
  if (call.FailsWith(ERROR_INVALID_WINDOW_HANDLE)) return nullptr;
  // No screen DC (window null): the program draws only into its window.
  WindowRecord* record = ValidWindow(window);
  HDC deviceContext = record != nullptr ? OwnDeviceContext(record) : nullptr;
  call.Done(deviceContext, deviceContext == nullptr);
  return deviceContext;
}

int WINAPI ReleaseDC(HWND window, HDC deviceContext) {
  SeamCall call("ReleaseDC");
  if (call.Fails()) return 0;
  // A window's own DC stays with it until it is destroyed; releasing is a check.
  WindowRecord* record = FindWindowRecord(window);
  int released = record != nullptr && deviceContext != nullptr && record->deviceContext == deviceContext;
  call.Done(deviceContext, released == 0);
  return released;
}

int WINAPI ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* request) {
  SeamCall call("ChoosePixelFormat");
  if (call.Fails()) return 0;
  int format = 0;
  if (WindowOfDc(deviceContext) != nullptr) {
    if (request != nullptr) format = Choose(*request);
    if (format == 0) SetLastError(ERROR_INVALID_PIXEL_FORMAT);
  }
  call.Done(deviceContext, format == 0, [&] { return std::to_string(format); });
  return format;
}

BOOL WINAPI SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR*) {
  SeamCall call("SetPixelFormat", [&] { return std::to_string(format); });
  if (call.FailsWith(ERROR_INVALID_PIXEL_FORMAT)) return FALSE;
  BOOL ok = SetFormat(deviceContext, format);
  call.Done(deviceContext, !ok);
  return ok;
}

int WINAPI GetPixelFormat(HDC deviceContext) {
  SeamCall call("GetPixelFormat");
  if (call.Fails()) return 0;
  WindowRecord* record = WindowOfDc(deviceContext);
  int format = record != nullptr ? record->pixelFormat : 0;
  if (record != nullptr && format == 0) SetLastError(ERROR_INVALID_PIXEL_FORMAT);
  call.Done(deviceContext, format == 0, [&] { return std::to_string(format); });
  return format;
}

int WINAPI DescribePixelFormat(HDC deviceContext, int format, UINT bytes, PIXELFORMATDESCRIPTOR* description) {
  SeamCall call("DescribePixelFormat", [&] { return std::to_string(format); });
  if (call.Fails()) return 0;
  int result = 0;
  if (WindowOfDc(deviceContext) != nullptr) {
    const OfferedFormat* offered = Format(format);
    if (description == nullptr) {
      result = formatCount;  // asking only how many there are
    } else if (offered == nullptr) {
      SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    } else {
      PIXELFORMATDESCRIPTOR full = Describe(*offered);
      std::memcpy(description, &full, std::min<size_t>(bytes, sizeof full));
      result = formatCount;
    }
  }
  call.Done(deviceContext, result == 0);
  return result;
}

BOOL WINAPI SwapBuffers(HDC deviceContext) {
  SeamCall call("SwapBuffers");
  if (call.Fails()) return FALSE;
  BOOL ok = Swap(deviceContext);
  call.Done(deviceContext, !ok);
  return ok;
}

HGLRC WINAPI wglCreateContext(HDC deviceContext) {
  SeamCall call("wglCreateContext");
  if (call.FailsWith(ERROR_INVALID_PIXEL_FORMAT)) return nullptr;
  HGLRC context = CreateContext(deviceContext);
  call.Done(context, context == nullptr);
  return context;
}

BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC renderContext) {
  SeamCall call("wglMakeCurrent");
  if (call.FailsWith(ERROR_INVALID_HANDLE)) return FALSE;
  BOOL ok = MakeCurrent(deviceContext, renderContext);
  call.Done(renderContext, !ok);
  return ok;
}

BOOL WINAPI wglDeleteContext(HGLRC renderContext) {
  SeamCall call("wglDeleteContext");
  if (call.FailsWith(ERROR_INVALID_HANDLE)) return FALSE;
  BOOL ok = DeleteContext(renderContext);
  call.Done(renderContext, !ok);
  return ok;
}

HGLRC WINAPI wglGetCurrentContext(void) {
  SeamCall call("wglGetCurrentContext");
  if (call.Fails()) return nullptr;
  HGLRC context = Wgl().currentContext;
  call.Done(context, false);
  return context;
}

HDC WINAPI wglGetCurrentDC(void) {
  SeamCall call("wglGetCurrentDC");
  if (call.Fails()) return nullptr;
  HDC deviceContext = Wgl().currentDc;
  call.Done(deviceContext, false);
  return deviceContext;
}

BOOL WINAPI wglShareLists(HGLRC source, HGLRC destination) {
  SeamCall call("wglShareLists");
  if (call.FailsWith(ERROR_INVALID_HANDLE)) return FALSE;
  BOOL ok = ShareLists(source, destination);
  call.Done(destination, !ok);
  return ok;
}
