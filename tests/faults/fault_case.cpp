// One cell of the fault matrix, in a process of its own (a failed start
// leaves the window class registered, and a crash must not take the matrix
// with it): start windowed, F1 to fullscreen after the third frame, close
// after the sixth, with the Nth call of OPERATION made to fail.
//   fault_case [OPERATION NTH]
// Prints, one record a line, tab-separated, with \n, \t and \\ escaped:
//   call PHASE NAME HANDLE FAILED DETAIL   every traced call, in order
//   box CAPTION TEXT                       every box asked for
//   status N                               WinMain's result
// PHASE is start, run, toggle or shutdown; test marks what the test itself
// posted. The fullscreen question is answered No, every later box Yes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "program_driver.h"
#include "seam.h"

namespace {

const int kTogglePass = 3;  // F1 is posted after this frame
const int kClosePass = 6;   // WM_CLOSE from this frame on, until the loop ends

struct Span {
  size_t end;  // trace index where the span stops
  const char* phase;
};

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 1 && argc != 3) {
    std::fprintf(stderr, "usage: fault_case [OPERATION NTH]\n");
    return 2;
  }
  driver::EnterBuildDirectory();
  driver::ResetProgram();
  if (argc == 3) seam::FailCall(argv[1], std::atoi(argv[2]));

  std::vector<Span> spans;
  const char* phase = "start";
  const int status = driver::RunProgram({IDNO, IDYES}, [&](int pass) {
    spans.push_back({seam::Trace().size(), phase});
    if (pass == 1) phase = "run";
    if (pass == kTogglePass) {
      driver::PostKeyDown(VK_F1);
      phase = "toggle";
    } else if (pass == kTogglePass + 1) {
      phase = "run";
    }
    if (pass >= kClosePass) {
      driver::PostClose();
      phase = "shutdown";
    }
    spans.push_back({seam::Trace().size(), "test"});
  });
  spans.push_back({seam::Trace().size(), phase});

  const std::vector<seam::Call>& trace = seam::Trace();
  size_t span = 0;
  for (size_t i = 0; i < trace.size(); ++i) {
    while (span < spans.size() && i >= spans[span].end) ++span;
    const seam::Call& c = trace[i];
    std::printf("call\t%s\t%s\t%llu\t%d\t%s\n", span < spans.size() ? spans[span].phase : phase, c.name.c_str(),
                static_cast<unsigned long long>(c.handle), c.failed ? 1 : 0, Escaped(c.detail).c_str());
  }
  for (const seam::BoxRecord& box : seam::Boxes()) {
    std::printf("box\t%s\t%s\n", Escaped(box.caption).c_str(), Escaped(box.text).c_str());
  }
  std::printf("status\t%d\n", status);
  return 0;
}
