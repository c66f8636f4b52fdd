// What every MessageBoxA of the layer shares, whoever shows the box.
#include <cstdio>
#include <cstring>

#include "seam_hooks.h"
#include "system_state.h"

namespace varngl_platform {

int RunMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type, ShowBox show) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "Error";  // Windows' caption for none
  SeamCall call("MessageBoxA", [&] { return std::string(caption); });
  if (call.Fails()) return 0;
  int answer = 0;
  bool shown = false;
  if (!SeamTakeBoxAnswer(&answer)) {  // a test's answer shows nothing
    answer = show(owner, text, caption, type);
    shown = answer != 0;
  }
  SeamRecordBox(owner, text, caption, type, answer, shown);
  call.Done(owner, answer == 0);
  return answer;
}

int DefaultButton(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
      return IDOK;
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    default:
      return 0;  // a kind of box this layer does not make
  }
}

int ShowBoxOnConsole(HWND, LPCSTR text, LPCSTR, UINT type) {
  size_t length = std::strlen(text);
  std::fputs(text, stderr);
  if (length == 0 || text[length - 1] != '\n') std::fputc('\n', stderr);
  return DefaultButton(type);
}

}  // namespace varngl_platform
