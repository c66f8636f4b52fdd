// The SDL window behind a window record, made once the visual is known: by
// SetPixelFormat, or by the first show of a window without a pixel format.
// The window manager puts its frame's corner at the position asked for, in
// Windows' screen coordinates (or where it likes, for CW_USEDEFAULT), and
// keeps the client area within the limits the procedure gave in
// WM_GETMINMAXINFO. It has the window's icon from the start. A fullscreen
// popup is a plain one until it is shown (display_mode.cpp switches the
// mode and makes it fullscreen then).
#include <algorithm>

#include "desktop.h"

namespace varngl_platform {

// The title is ANSI (taken as Latin-1); SDL takes UTF-8.
void ShowWindowTitle(WindowRecord* record) {
  if (record->native.sdl != nullptr) {
    SDL_SetWindowTitle(record->native.sdl, Utf8FromAnsi(record->title.c_str()).c_str());
  }
}

SDL_Window* CreateSdlWindow(const WindowRecord& record, int x, int y) {
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
  if ((record.style & WS_POPUP) != 0) flags |= SDL_WINDOW_BORDERLESS;
  if ((record.style & WS_THICKFRAME) != 0) flags |= SDL_WINDOW_RESIZABLE;
  if ((record.exStyle & WS_EX_TOPMOST) != 0) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  std::string title = Utf8FromAnsi(record.title.c_str());
  POINT at = XFromScreen(x, y);
  if (record.defaultPlace) at = POINT{SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED};
  SDL_Window* sdl =
      SDL_CreateWindow(title.c_str(), at.x, at.y, record.clientWidth, record.clientHeight, flags);
  if (sdl == nullptr) {
    ReportSdlError("SDL_CreateWindow");
    return nullptr;
  }
  if (record.limited) {
    RECT frame = FrameFor(record.style, FALSE, record.exStyle);
    LONG across = frame.left + frame.right;
    LONG down = frame.top + frame.bottom;
    SDL_SetWindowMinimumSize(sdl, std::max(1L, static_cast<long>(record.minTrack.x - across)),
                             std::max(1L, static_cast<long>(record.minTrack.y - down)));
    SDL_SetWindowMaximumSize(sdl, std::max(1L, static_cast<long>(record.maxTrack.x - across)),
                             std::max(1L, static_cast<long>(record.maxTrack.y - down)));
  }
  NoteXConnection(sdl);
  ShowIconOn(sdl, record);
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
