// A window's title: SetWindowTextA and GetWindowTextA, in ANSI, kept in the
// window's record; the back end shows it. Differences from Windows:
// SetWindowTextA sets the title directly (no WM_SETTEXT is sent).
#include <algorithm>
#include <cstring>

#include "back_end.h"
#include "records.h"
#include "seam_hooks.h"

using namespace varngl_platform;

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
  SeamCall call("SetWindowTextA", [&] { return std::string(text != nullptr ? text : ""); });
  if (call.Fails()) return FALSE;
  WindowRecord* record = ValidWindow(window);
  if (record != nullptr) {
    record->title = text != nullptr ? text : "";
    ShowWindowTitle(record);
  }
  call.Done(window, record == nullptr);
  return record != nullptr;
}

int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int bufferSize) {
  SeamCall call("GetWindowTextA");
  if (call.Fails()) return 0;
  WindowRecord* record = ValidWindow(window);
  int copied = 0;
  if (record != nullptr && buffer != nullptr && bufferSize > 0) {
    copied = static_cast<int>(std::min(record->title.size(), static_cast<size_t>(bufferSize - 1)));
    std::memcpy(buffer, record->title.data(), static_cast<size_t>(copied));
    buffer[copied] = 0;
  }
  call.Done(window, record == nullptr,
            [&] { return std::string(buffer != nullptr && copied > 0 ? buffer : ""); });
  return copied;
}
