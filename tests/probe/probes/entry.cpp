// What WinMain is given: lpCmdLine, the arguments after the program's name
// as Windows quotes them, nCmdShow, and GetCommandLineA's whole line.
#include "probe.h"

#include <cstring>

using namespace probe;

PROBE(entry, "plain", "two words", "", "quo\"te", "back\\slash", "tail\\", "both \\\" and space", "tab\there") {
  Log("lpCmdLine [%s]", CommandLine());
  Log("nCmdShow %d", ShowCommand());
  const char* whole = GetCommandLineA();
  Note("GetCommandLineA [%s]", whole);
  // The program's name comes first, in quotes, then the same as lpCmdLine.
  const char* rest = whole[0] == '"' ? std::strchr(whole + 1, '"') : nullptr;
  Log("the whole line starts with the quoted name %d", rest != nullptr);
  if (rest != nullptr) Log("and then [%s]", rest + 1);
  Log("lpCmdLine points into it %d", std::strstr(whole, CommandLine()) != nullptr);
}
