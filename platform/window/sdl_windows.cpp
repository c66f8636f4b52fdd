// The SDL window behind a window record, made once the visual is known: by
// SetPixelFormat, or by the first show of a window without a pixel format.
// The window manager puts its frame's corner at the position asked for.
#include "desktop.h"

namespace varngl_platform {

SDL_Window* CreateSdlWindow(const WindowRecord& record, int x, int y) {
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
  if ((record.style & WS_POPUP) != 0) flags |= SDL_WINDOW_BORDERLESS;
  if ((record.style & WS_THICKFRAME) != 0) flags |= SDL_WINDOW_RESIZABLE;
  if ((record.exStyle & WS_EX_TOPMOST) != 0) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  if (record.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
  std::string title = Utf8FromAnsi(record.title.c_str());
  SDL_Window* sdl =
      SDL_CreateWindow(title.c_str(), x, y, record.clientWidth, record.clientHeight, flags);
  if (sdl == nullptr) {
    ReportSdlError("SDL_CreateWindow");
    return nullptr;
  }
  NoteXConnection(sdl);
  // A fullscreen record is made only while a changed mode is in force.
  const SDL_DisplayMode* mode = ModeInForce();
  if (record.fullscreen && mode != nullptr && SDL_SetWindowDisplayMode(sdl, mode) != 0) {
    ReportSdlError("SDL_SetWindowDisplayMode");
  }
  return sdl;
}

SDL_Window* SdlWindowOf(WindowRecord* record) {
  if (record->native.sdl == nullptr) record->native.sdl = CreateSdlWindow(*record, record->x, record->y);
  return record->native.sdl;
}

WindowRecord* FindWindowBySdlId(Uint32 id) {
  for (auto& entry : Platform().windows) {
    SDL_Window* sdl = entry.second->native.sdl;
    if (sdl != nullptr && SDL_GetWindowID(sdl) == id) return entry.second.get();
  }
  return nullptr;
}

}  // namespace varngl_platform
