// The process entry: hands over to the program's WinMain, as the Windows
// run-time start-up code does, and returns its result as the exit status.
#include "winapi.h"

int main() {
  static char commandLine[] = "";
  return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
}
