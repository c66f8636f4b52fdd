// MessageBoxA and GetFocus for bmpcheck, in place of a windowing layer's:
// the reader shows one box per failed read, and its text is what the
// program would have shown for the file.
#include "reader_boxes.h"

#include "winapi.h"

namespace {

std::string lastMessage;

}  // namespace

std::string TakeReaderMessage() {
  std::string message;
  message.swap(lastMessage);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  return message;
}

int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR, UINT) {
  lastMessage = text != nullptr ? text : "";
  return IDOK;
}

HWND WINAPI GetFocus(void) { return nullptr; }
