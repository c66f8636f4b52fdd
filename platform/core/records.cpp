// The layer's records of classes and windows: lookups into them, and a
// window's record filed and forgotten.
#include "records.h"

#include <strings.h>

#include "focus.h"
#include "gdi_objects.h"
#include "queue.h"
#include "timers.h"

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

ClassRecord* ClassOf(const WindowRecord& record) {
  auto it = Platform().classes.find(record.classAtom);
  return it == Platform().classes.end() ? nullptr : &it->second;
}

HDC OwnDeviceContext(WindowRecord* record) {
  if (record->deviceContext == nullptr) {
    record->deviceContext = reinterpret_cast<HDC>(NewHandle());
    NoteWindowDc(record->deviceContext);  // GDI's, so that fonts can be selected into it
  }
  return record->deviceContext;
}

HWND AddWindowRecord(ClassRecord* windowClass, std::unique_ptr<WindowRecord> record) {
  uintptr_t handle = NewHandle();
  HWND window = reinterpret_cast<HWND>(handle);
  record->handle = window;
  ++windowClass->windowCount;
  Platform().windows[handle] = std::move(record);
  return window;
}

void RemoveWindowRecord(HWND window) {
  PlatformState& p = Platform();
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return;
  auto c = p.classes.find(record->classAtom);
  if (c != p.classes.end()) --c->second.windowCount;
  ForgetWindow(window);
  ForgetTimersOf(window);
  if (p.capture == window) p.capture = nullptr;
  p.windows.erase(reinterpret_cast<uintptr_t>(window));
  DropMessagesFor(window);
}

}  // namespace varngl_platform
