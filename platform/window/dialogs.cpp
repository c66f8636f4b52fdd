// MessageBoxA on SDL's message box, with the buttons and default keys of the
// Windows box types: Return takes the first button, Escape takes Cancel, No
// on a Yes/No box, or OK on an OK box.
//
// Differences from Windows: while the box is open the window procedure is
// not called; what happens to the program's windows meanwhile is queued and
// delivered by the next PeekMessageA. The box's look is SDL's.
#include <iterator>

#include "platform_state.h"

using namespace varngl_platform;

namespace {

const Uint32 returnKey = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
const Uint32 escapeKey = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;

struct BoxButtons {
  UINT type;  // MB_OK, MB_YESNO, ...
  int count;
  SDL_MessageBoxButtonData buttons[3];
};

const BoxButtons boxTypes[] = {
    {MB_OK, 1, {{returnKey | escapeKey, IDOK, "OK"}}},
    {MB_OKCANCEL, 2, {{returnKey, IDOK, "OK"}, {escapeKey, IDCANCEL, "Cancel"}}},
    {0x2 /* MB_ABORTRETRYIGNORE */, 3, {{returnKey, IDABORT, "Abort"}, {0, IDRETRY, "Retry"}, {0, IDIGNORE, "Ignore"}}},
    {MB_YESNOCANCEL, 3, {{returnKey, IDYES, "Yes"}, {0, IDNO, "No"}, {escapeKey, IDCANCEL, "Cancel"}}},
    {MB_YESNO, 2, {{returnKey, IDYES, "Yes"}, {escapeKey, IDNO, "No"}}},
    {0x5 /* MB_RETRYCANCEL */, 2, {{returnKey, IDRETRY, "Retry"}, {escapeKey, IDCANCEL, "Cancel"}}},
};

const BoxButtons* ButtonsFor(UINT flags) {
  for (const BoxButtons& box : boxTypes) {
    if (box.type == (flags & MB_TYPEMASK)) return &box;
  }
  return nullptr;
}

Uint32 IconFor(UINT flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
      return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION:
      return SDL_MESSAGEBOX_WARNING;
    default:
      return SDL_MESSAGEBOX_INFORMATION;  // SDL has no question icon
  }
}

// The real, modal box; 0 when it cannot be shown, as on Windows.
int ShowRealBox(HWND owner, const char* text, const char* caption, UINT flags) {
  const BoxButtons* buttons = ButtonsFor(flags);
  if (buttons == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // What is already waiting goes ahead of what arrives while the box is up.
  PumpSdlEvents();
  WindowRecord* ownerRecord = FindWindowRecord(owner);
  std::string utf8Text = Utf8FromAnsi(text);
  std::string utf8Caption = Utf8FromAnsi(caption);
  SDL_MessageBoxData box{};
  box.flags = IconFor(flags);
  box.window = ownerRecord != nullptr ? ownerRecord->sdl : nullptr;
  box.title = utf8Caption.c_str();
  box.message = utf8Text.c_str();
  box.numbuttons = buttons->count;
  box.buttons = buttons->buttons;
  int chosen = 0;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    ReportSdlError("SDL_ShowMessageBox");
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  // SDL answers -1 when the box was closed without a button: like Escape.
  if (chosen < 0) {
    for (int i = 0; i < buttons->count; ++i) {
      if ((buttons->buttons[i].flags & escapeKey) != 0) chosen = buttons->buttons[i].buttonid;
    }
  }
  return chosen;
}

}  // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return RunMessageBox(owner, text, caption, type, ShowRealBox);
}
