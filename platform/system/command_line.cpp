// The command line, as Windows hands it over: one string, the program's
// name first in quotes, then each argument quoted so that Windows' own
// parsing (CommandLineToArgvW, the C run-time's argv) gives it back, as Wine
// quotes them: an argument with a space or a tab in it, or none at all, is
// put in quotes; a quote in it is preceded by a backslash, and the
// backslashes before a quote or before the closing quote are doubled. lpCmdLine is the part
// after the name and the spaces that follow it.
//
// Differences from Windows: the bytes of the arguments are passed as they
// are (UTF-8 on Linux), not converted to the ANSI code page; a quote in the
// program's name, which Windows cannot have, is dropped. A program started
// without our main() (a test) gets the line its /proc/self/cmdline makes.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "seam_hooks.h"
#include "system_state.h"

namespace varngl_platform {

namespace {

std::string& Line() {
  static std::string line;
  return line;
}
bool made = false;

void AppendQuoted(std::string& line, const std::string& argument) {
  const bool quoted = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
  if (quoted) line += '"';
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote escape each other, and one more the quote.
    line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  // Before the closing quote they are doubled; at the end of a bare word
  // they stand as they are.
  line.append(quoted ? 2 * backslashes : backslashes, '\\');
  if (quoted) line += '"';
}

void Make(const std::vector<std::string>& arguments) {
  std::string& line = Line();
  line = "\"";
  if (!arguments.empty()) {
    for (char c : arguments[0]) {
      if (c != '"') line += c;
    }
  }
  line += '"';
  for (size_t i = 1; i < arguments.size(); ++i) {
    line += ' ';
    AppendQuoted(line, arguments[i]);
  }
  made = true;
}

void MakeFromProcess() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    arguments.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  Make(arguments);
}

}  // namespace

void KeepCommandLine(int argc, char** argv) { Make(std::vector<std::string>(argv, argv + argc)); }

LPSTR CommandTail() {
  LPSTR line = GetCommandLineA();
  // The name is in quotes; what follows it after the spaces is the tail.
  char* tail = line + 1;
  while (*tail != 0 && *tail != '"') ++tail;
  if (*tail == '"') ++tail;
  while (*tail == ' ' || *tail == '\t') ++tail;
  return tail;
}

}  // namespace varngl_platform

LPSTR WINAPI GetCommandLineA(void) {
  using namespace varngl_platform;
  SeamCall call("GetCommandLineA");
  if (!made) MakeFromProcess();
  call.Done(nullptr, false);
  return &Line()[0];
}
