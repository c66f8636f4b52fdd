// A window's and a class's values by index: GetWindowLongPtrA and
// SetWindowLongPtrA (the procedure, the instance, the owner, the id, the user
// data, the style with the messages Windows sends for a change of it, and
// the window's own extra bytes), their 32-bit forms, GetClassLongPtrA and
// SetClassLongPtrA.
//
// Differences from Windows: a new style is kept but changes neither the
// frame nor the visibility (SetWindowPos with SWP_FRAMECHANGED applies the
// frame); a null procedure is refused (ERROR_INVALID_PARAMETER), rather
// than kept to fail at the next message; the 32-bit forms refuse the
// pointer-valued indexes where pointers are 64 bits, as 64-bit Windows does.
#include <cstring>

#include "back_end.h"
#include "queue.h"
#include "records.h"
#include "seam_hooks.h"

using namespace varngl_platform;

namespace {

constexpr bool kWidePointers = sizeof(void*) > sizeof(LONG);

DWORD StyleSeen(const WindowRecord& record) {
  DWORD style = record.style;
  if (record.visible) style |= WS_VISIBLE;
  if (record.minimized) style |= WS_MINIMIZE;
  if (record.maximized) style |= WS_MAXIMIZE;
  return style;
}

// The window's own bytes at `index`, `size` of them, if they are there.
unsigned char* ExtraBytes(WindowRecord& record, int index, size_t size) {
  if (index < 0 || static_cast<size_t>(index) + size > record.extra.size()) return nullptr;
  return record.extra.data() + index;
}

bool PointerIndex(int index) { return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT; }

// Reads a value; false (ERROR_INVALID_INDEX set) for an index not there.
bool ReadValue(WindowRecord& record, int index, size_t size, LONG_PTR* value) {
  if (index >= 0) {
    const unsigned char* bytes = ExtraBytes(record, index, size);
    if (bytes == nullptr) {
      SetLastError(ERROR_INVALID_INDEX);
      return false;
    }
    if (size == sizeof(LONG)) {
      LONG small;
      std::memcpy(&small, bytes, sizeof small);
      *value = small;
    } else {
      std::memcpy(value, bytes, sizeof *value);
    }
    return true;
  }
  switch (index) {
    case GWL_STYLE: *value = static_cast<LONG>(StyleSeen(record)); return true;
    case GWL_EXSTYLE: *value = static_cast<LONG>(record.exStyle); return true;
    case GWLP_WNDPROC: *value = reinterpret_cast<LONG_PTR>(record.procedure); return true;
    case GWLP_HINSTANCE: *value = reinterpret_cast<LONG_PTR>(record.instance); return true;
    case GWLP_HWNDPARENT: *value = reinterpret_cast<LONG_PTR>(record.owner); return true;
    case GWLP_ID: *value = record.id; return true;
    case GWLP_USERDATA: *value = record.userData; return true;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return false;
  }
}

// WM_STYLECHANGING may change the new style before it is kept.
void ChangeStyle(HWND window, int index, DWORD newStyle) {
  WindowRecord* record = FindWindowRecord(window);
  STYLESTRUCT change{index == GWL_STYLE ? StyleSeen(*record) : record->exStyle, newStyle};
  SendToProcedure(window, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  record = FindWindowRecord(window);
  if (record == nullptr) return;
  if (index == GWL_STYLE) {
    record->style = change.styleNew & ~static_cast<DWORD>(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  } else {
    record->exStyle = change.styleNew;
  }
  SendToProcedure(window, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
}

// Writes a value, the old one in *old; false (the error set) when it cannot.
bool WriteValue(HWND window, WindowRecord& record, int index, size_t size, LONG_PTR value, LONG_PTR* old) {
  if (!ReadValue(record, index, size, old)) return false;
  if (index >= 0) {
    unsigned char* bytes = ExtraBytes(record, index, size);
    if (size == sizeof(LONG)) {
      LONG small = static_cast<LONG>(value);
      std::memcpy(bytes, &small, sizeof small);
    } else {
      std::memcpy(bytes, &value, sizeof value);
    }
    return true;
  }
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
      ChangeStyle(window, index, static_cast<DWORD>(value));
      return true;
    case GWLP_WNDPROC:
      if (value == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
      }
      record.procedure = reinterpret_cast<WNDPROC>(value);
      return true;
    case GWLP_HINSTANCE: record.instance = reinterpret_cast<HINSTANCE>(value); return true;
    case GWLP_HWNDPARENT: record.owner = reinterpret_cast<HWND>(value); return true;
    case GWLP_ID: record.id = value; return true;
    default: record.userData = value; return true;  // GWLP_USERDATA: ReadValue took no other
  }
}

// The window whose value is asked for, or null with the error set: a
// non-window, or a pointer asked for in 32 bits where pointers are 64.
WindowRecord* WindowForValue(HWND window, int index, size_t size) {
  WindowRecord* record = ValidWindow(window);
  if (record != nullptr && size == sizeof(LONG) && kWidePointers && PointerIndex(index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return nullptr;
  }
  return record;
}

LONG_PTR GetValue(const char* operation, HWND window, int index, size_t size) {
  SeamCall call(operation, [&] { return std::to_string(index); });
  if (call.FailsWith(ERROR_INVALID_WINDOW_HANDLE)) return 0;
  LONG_PTR value = 0;
  WindowRecord* record = WindowForValue(window, index, size);
  bool ok = record != nullptr && ReadValue(*record, index, size, &value);
  call.Done(window, !ok);
  return ok ? value : 0;
}

LONG_PTR SetValue(const char* operation, HWND window, int index, size_t size, LONG_PTR value) {
  SeamCall call(operation, [&] { return std::to_string(index); });
  if (call.FailsWith(ERROR_INVALID_WINDOW_HANDLE)) return 0;
  LONG_PTR old = 0;
  WindowRecord* record = WindowForValue(window, index, size);
  bool ok = record != nullptr && WriteValue(window, *record, index, size, value, &old);
  call.Done(window, !ok);
  return ok ? old : 0;
}

// A class's value by index; false (ERROR_INVALID_INDEX) for one not there.
bool ClassValue(const ClassRecord& c, int index, ULONG_PTR* value) {
  switch (index) {
    case GCLP_HBRBACKGROUND: *value = reinterpret_cast<ULONG_PTR>(c.background); return true;
    case GCLP_HCURSOR: *value = reinterpret_cast<ULONG_PTR>(c.cursor); return true;
    case GCLP_HICON: *value = reinterpret_cast<ULONG_PTR>(c.icon); return true;
    case GCLP_HICONSM: *value = reinterpret_cast<ULONG_PTR>(c.smallIcon); return true;
    case GCLP_WNDPROC: *value = reinterpret_cast<ULONG_PTR>(c.procedure); return true;
    case GCLP_HMODULE: *value = reinterpret_cast<ULONG_PTR>(c.instance); return true;
    case GCL_STYLE: *value = c.style; return true;
    case GCL_CBWNDEXTRA: *value = static_cast<ULONG_PTR>(c.windowExtra); return true;
    case GCL_CBCLSEXTRA: *value = 0; return true;
    case GCLP_MENUNAME: *value = 0; return true;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return false;
  }
}

void SetClassValue(ClassRecord& c, int index, LONG_PTR value) {
  switch (index) {
    case GCLP_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON:
    case GCLP_HICONSM:
      (index == GCLP_HICON ? c.icon : c.smallIcon) = reinterpret_cast<HICON>(value);
      // Its windows without icons of their own show the new one.
      for (auto& entry : Platform().windows) {
        if (entry.second->classAtom == c.atom) ShowWindowIcon(entry.second.get());
      }
      break;
    case GCLP_WNDPROC:
      if (value != 0) c.procedure = reinterpret_cast<WNDPROC>(value);  // new windows only, as on Windows
      break;
    case GCL_STYLE:
      c.style = static_cast<UINT>(value);
      // The style is the class's: its windows follow at once.
      for (auto& entry : Platform().windows) {
        if (entry.second->classAtom == c.atom) entry.second->classStyle = c.style;
      }
      break;
    default: break;  // the sizes and the module stay as registered
  }
}

}  // namespace

LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) {
  return GetValue("GetWindowLongPtrA", window, index, sizeof(LONG_PTR));
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  return SetValue("SetWindowLongPtrA", window, index, sizeof(LONG_PTR), value);
}

LONG WINAPI GetWindowLongA(HWND window, int index) {
  return static_cast<LONG>(GetValue("GetWindowLongA", window, index, sizeof(LONG)));
}

LONG WINAPI SetWindowLongA(HWND window, int index, LONG value) {
  return static_cast<LONG>(SetValue("SetWindowLongA", window, index, sizeof(LONG), value));
}

ULONG_PTR WINAPI GetClassLongPtrA(HWND window, int index) {
  SeamCall call("GetClassLongPtrA", [&] { return std::to_string(index); });
  if (call.FailsWith(ERROR_INVALID_WINDOW_HANDLE)) return 0;
  ULONG_PTR value = 0;
  WindowRecord* record = ValidWindow(window);
  ClassRecord* windowClass = record != nullptr ? ClassOf(*record) : nullptr;
  bool ok = windowClass != nullptr && ClassValue(*windowClass, index, &value);
  call.Done(window, !ok);
  return ok ? value : 0;
}

ULONG_PTR WINAPI SetClassLongPtrA(HWND window, int index, LONG_PTR value) {
  SeamCall call("SetClassLongPtrA", [&] { return std::to_string(index); });
  if (call.FailsWith(ERROR_INVALID_WINDOW_HANDLE)) return 0;
  ULONG_PTR old = 0;
  WindowRecord* record = ValidWindow(window);
  ClassRecord* windowClass = record != nullptr ? ClassOf(*record) : nullptr;
  bool ok = windowClass != nullptr && ClassValue(*windowClass, index, &old);
  if (ok) SetClassValue(*windowClass, index, value);
  call.Done(window, !ok);
  return ok ? old : 0;
}
