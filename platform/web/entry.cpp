// The page's program entry: WinMain, as the Windows start-up code calls it,
// and then the page says the program has ended, with its exit status.
#include "page.h"
#include "winapi.h"

int main() {
  static char commandLine[] = "";
  int status = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
  varngl_platform::ShowProgramEnded(status);
  return status;
}
