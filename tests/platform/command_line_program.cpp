// Prints what WinMain was given and GetCommandLineA, one a line between
// brackets, for command_line_test.
#include <cstdio>

#include "winapi_extras.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int showCommand) {
  std::printf("[%s]\n[%s]\n%d\n", commandLine, GetCommandLineA(), showCommand);
  return 0;
}
