// wglGetProcAddress: GL's functions beyond 1.1, and the WGL extensions the
// layer has, for the context that is current.
//
// Implemented features:
//  [X] A function of a GL version above 1.1 that the current context has, or
//      of an extension it lists, through SDL_GL_GetProcAddress. Which version
//      or extension brings a function is known from glext.h (the table is
//      made from it at build time, gl_functions.cmake).
//  [X] Null, as on Windows and Wine, with no context current, for GL 1.1's
//      own functions (programs call those directly), for names the context
//      lacks and for WGL's own calls.
//  [X] WGL_ARB_extensions_string, WGL_EXT_extensions_string and, where the
//      X server's GL has a swap control, WGL_EXT_swap_control (over SDL's
//      swap interval).
// Differences from Windows: the WGL extensions are only these three; the
// pixel-format and context-creation extensions are missing. Wine offers the
// swap control even where the server has none (Xvfb), and says yes to every
// interval asked; the layer lists it only where it works.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "desktop.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

struct GlFunction {
  const char* name;
  const char* feature;  // GL_VERSION_x_y or an extension's name
};

const GlFunction kGlFunctions[] = {
#include "gl_functions.inc"
};

// Whether SDL can set the swap interval of the current context: setting the
// one in force tells, and changes nothing.
bool HasSwapControl() { return SDL_GL_SetSwapInterval(SDL_GL_GetSwapInterval()) == 0; }

const char* ExtensionsString() {
  return HasSwapControl() ? "WGL_ARB_extensions_string WGL_EXT_extensions_string WGL_EXT_swap_control"
                          : "WGL_ARB_extensions_string WGL_EXT_extensions_string";
}

const char* WINAPI GetExtensionsStringArb(HDC) { return ExtensionsString(); }
const char* WINAPI GetExtensionsStringExt(void) { return ExtensionsString(); }

BOOL WINAPI SwapIntervalExt(int interval) {
  if (SDL_GL_SetSwapInterval(interval) != 0) {
    ReportSdlError("SDL_GL_SetSwapInterval");
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

int WINAPI GetSwapIntervalExt(void) { return SDL_GL_GetSwapInterval(); }

// Function pointers of other types pass through void(*)(void), which the
// compiler takes as the generic function type.
template <typename Function>
PROC AsProc(Function* function) {
  return reinterpret_cast<PROC>(reinterpret_cast<void (*)(void)>(function));
}

struct WglFunction {
  const char* name;
  PROC address;
  bool swapControl;  // offered only with the swap control
};

const WglFunction kWglFunctions[] = {
    {"wglGetExtensionsStringARB", AsProc(&GetExtensionsStringArb), false},
    {"wglGetExtensionsStringEXT", AsProc(&GetExtensionsStringExt), false},
    {"wglGetSwapIntervalEXT", AsProc(&GetSwapIntervalExt), true},
    {"wglSwapIntervalEXT", AsProc(&SwapIntervalExt), true},
};

const GlFunction* FindGlFunction(const char* name) {
  auto end = std::end(kGlFunctions);
  auto found = std::lower_bound(std::begin(kGlFunctions), end, name,
                                [](const GlFunction& f, const char* n) { return std::strcmp(f.name, n) < 0; });
  return found != end && std::strcmp(found->name, name) == 0 ? found : nullptr;
}

// Whether the current context has the version or extension.
bool ContextHas(const char* feature) {
  int major = 0;
  int minor = 0;
  if (std::sscanf(feature, "GL_VERSION_%d_%d", &major, &minor) == 2) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int haveMajor = 0;
    int haveMinor = 0;
    if (version == nullptr || std::sscanf(version, "%d.%d", &haveMajor, &haveMinor) != 2) return false;
    return haveMajor > major || (haveMajor == major && haveMinor >= minor);
  }
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (extensions == nullptr) return false;
  const size_t length = std::strlen(feature);
  for (const char* at = std::strstr(extensions, feature); at != nullptr; at = std::strstr(at + 1, feature)) {
    if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  }
  return false;
}

PROC Lookup(const char* name) {
  // WGL's current context is SDL's (wgl.cpp makes it so).
  if (name == nullptr || SDL_GL_GetCurrentContext() == nullptr) return nullptr;
  for (const WglFunction& f : kWglFunctions) {
    if (std::strcmp(f.name, name) == 0) return !f.swapControl || HasSwapControl() ? f.address : nullptr;
  }
  const GlFunction* function = FindGlFunction(name);
  if (function == nullptr || !ContextHas(function->feature)) return nullptr;
  return reinterpret_cast<PROC>(reinterpret_cast<void (*)(void)>(SDL_GL_GetProcAddress(name)));
}

}  // namespace

PROC WINAPI wglGetProcAddress(LPCSTR name) {
  SeamCall call("wglGetProcAddress", [&] { return std::string(name != nullptr ? name : ""); });
  if (call.FailsWith(ERROR_PROC_NOT_FOUND)) return nullptr;
  PROC address = Lookup(name);
  if (address == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
  call.Done(reinterpret_cast<uintptr_t>(address), address == nullptr);
  return address;
}
