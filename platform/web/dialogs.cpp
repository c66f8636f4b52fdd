// MessageBoxA as a modal dialog on the page, with the buttons and keys of the
// Windows box types: Return takes the first button, Escape takes Cancel, No
// on a Yes/No box, or OK on an OK box. While it is up the program waits and
// its window hears nothing: the page's keys go to the box.
#include "system_state.h"
#include "web.h"

using namespace varngl_platform;

namespace {

struct BoxButtons {
  UINT type;  // MB_OK, MB_YESNO, ...
  int count;
  PageButton buttons[3];
};

const BoxButtons boxTypes[] = {
    {MB_OK, 1, {{IDOK, "OK", 1, 1}}},
    {MB_OKCANCEL, 2, {{IDOK, "OK", 1, 0}, {IDCANCEL, "Cancel", 0, 1}}},
    {0x2 /* MB_ABORTRETRYIGNORE */, 3, {{IDABORT, "Abort", 1, 0}, {IDRETRY, "Retry", 0, 0}, {IDIGNORE, "Ignore", 0, 0}}},
    {MB_YESNOCANCEL, 3, {{IDYES, "Yes", 1, 0}, {IDNO, "No", 0, 0}, {IDCANCEL, "Cancel", 0, 1}}},
    {MB_YESNO, 2, {{IDYES, "Yes", 1, 0}, {IDNO, "No", 0, 1}}},
    {0x5 /* MB_RETRYCANCEL */, 2, {{IDRETRY, "Retry", 1, 0}, {IDCANCEL, "Cancel", 0, 1}}},
};

PageIcon IconFor(UINT flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
      return PageIcon::Error;
    case MB_ICONQUESTION:
      return PageIcon::Question;
    case MB_ICONEXCLAMATION:
      return PageIcon::Warning;
    default:
      return PageIcon::Information;
  }
}

int ShowOnPage(HWND, LPCSTR text, LPCSTR caption, UINT flags) {
  for (const BoxButtons& box : boxTypes) {
    if (box.type == (flags & MB_TYPEMASK)) return ShowPageBox(caption, text, IconFor(flags), box.buttons, box.count);
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

}  // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return RunMessageBox(owner, text, caption, type, ShowOnPage);
}
