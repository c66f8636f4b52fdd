// The layer's record of classes, windows and contexts, and lookups into it.
#include "platform_state.h"

#include <strings.h>

namespace varngl_platform {

PlatformState& Platform() {
  static PlatformState state;
  return state;
}

WindowRecord* FindWindowRecord(HWND window) {
  auto& windows = Platform().windows;
  auto it = windows.find(reinterpret_cast<uintptr_t>(window));
  return it == windows.end() ? nullptr : it->second.get();
}

WindowRecord* ValidWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return record;
}

WindowRecord* FindWindowBySdlId(Uint32 id) {
  for (auto& entry : Platform().windows) {
    SDL_Window* sdl = entry.second->sdl;
    if (sdl != nullptr && SDL_GetWindowID(sdl) == id) return entry.second.get();
  }
  return nullptr;
}

WindowRecord* FindWindowByDc(HDC deviceContext) {
  if (deviceContext == nullptr) return nullptr;
  for (auto& entry : Platform().windows) {
    if (entry.second->deviceContext == deviceContext) return entry.second.get();
  }
  return nullptr;
}

// Class names are case-insensitive on Windows; a name below 0x10000 is an atom.
ClassRecord* FindClass(LPCSTR name, HINSTANCE instance) {
  if (name == nullptr) return nullptr;
  uintptr_t value = reinterpret_cast<uintptr_t>(name);
  for (auto& entry : Platform().classes) {
    ClassRecord& c = entry.second;
    if (c.instance != instance) continue;
    if (value < 0x10000 ? c.atom == value : strcasecmp(c.name.c_str(), name) == 0) return &c;
  }
  return nullptr;
}

}  // namespace varngl_platform
