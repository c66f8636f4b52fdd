// Running a peer program (ImageMagick, xdotool, a compositor's tools) as an
// oracle or a tool, keeping what a test needs to trust its answer: the exit
// status, its output, and its standard error to show when it refuses. A
// peer that exits non-zero has refused, whatever it wrote.
#pragma once

#include <string>

namespace peer {

struct Result {
  int status = -1;  // exit code, 128 + signal number, -1 when it could not be started
  std::string out;  // standard output
  std::string err;  // standard error
  bool Ok() const { return status == 0; }
};

// Runs `command` through /bin/sh with `input` on its standard input (empty:
// /dev/null) and waits for it.
Result Run(const std::string& command, const std::string& input = std::string());

// For a failure message: the command, its exit status and its standard error.
std::string Describe(const std::string& command, const Result& result);

// Single quotes for the shell.
std::string Quote(const std::string& text);

}  // namespace peer
