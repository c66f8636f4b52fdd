// lpCmdLine and GetCommandLineA as a program started with our main() gets
// them: every argument comes back through Windows' own parsing rules
// (CommandLineToArgvW's, the C run-time's), and the quoting is Wine's (the
// same lines tests/probe/ compares with Wine's).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "test_tree.h"

extern char** environ;

namespace {

struct Given {
  std::string commandLine;
  std::string whole;
  int showCommand = -1;
};

// Runs the program with the arguments and reads its three lines.
bool RunProgram(const std::vector<std::string>& arguments, Given* given) {
  std::string program = tree::BinaryDir() + "/tests/platform/command_line_program";
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  size_t first = text.find("]\n[");
  size_t second = text.rfind("]\n");
  if (text.empty() || text[0] != '[' || first == std::string::npos || second == first) return false;
  given->commandLine = text.substr(1, first - 1);
  given->whole = text.substr(first + 3, second - first - 3);
  given->showCommand = std::stoi(text.substr(second + 2));
  return true;
}

// Windows' rules for the arguments after the program's name: white space
// outside quotes separates them; 2n backslashes and a quote are n
// backslashes and the quote opens or closes; 2n+1 backslashes and a quote
// are n backslashes and a quote; other backslashes are themselves.
std::vector<std::string> ParseLikeWindows(const std::string& line) {
  std::vector<std::string> arguments;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) break;
    std::string argument;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      size_t backslashes = 0;
      while (i < line.size() && line[i] == '\\') {
        ++backslashes;
        ++i;
      }
      if (i < line.size() && line[i] == '"') {
        argument.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          argument += '"';
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        argument.append(backslashes, '\\');
        if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) argument += line[i++];
      }
    }
    arguments.push_back(argument);
  }
  return arguments;
}

TEST(CommandLineTest, EveryArgumentComesBackThroughWindowsParsing) {
  const std::vector<std::string> arguments = {
      "plain", "two words", "", "quo\"te", "back\\slash", "tail\\", "both \\\" and space", "tab\there",
      "\\\\", "\"", "a\\\\\"b", " ", "ends in space ", "trailing \\\\", "caf\xC3\xA9", "--flag=x y"};
  Given given;
  ASSERT_TRUE(RunProgram(arguments, &given));
  EXPECT_EQ(ParseLikeWindows(given.commandLine), arguments) << given.commandLine;
  EXPECT_EQ(given.showCommand, 1) << "SW_SHOWNORMAL";
  // The whole line: the program's name in quotes, then lpCmdLine.
  std::string program = tree::BinaryDir() + "/tests/platform/command_line_program";
  EXPECT_EQ(given.whole, "\"" + program + "\" " + given.commandLine);
}

TEST(CommandLineTest, QuotedAsWineQuotes) {
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{}, ""},
      {{"a", "b"}, "a b"},
      {{"two words"}, "\"two words\""},
      {{""}, "\"\""},
      {{"quo\"te"}, "quo\\\"te"},
      {{"tail\\"}, "tail\\"},
      {{"spaced tail\\"}, "\"spaced tail\\\\\""},
      {{"both \\\" and space"}, "\"both \\\\\\\" and space\""},
  };
  for (const Case& c : cases) {
    Given given;
    ASSERT_TRUE(RunProgram(c.arguments, &given));
    EXPECT_EQ(given.commandLine, c.line);
  }
}

}  // namespace
