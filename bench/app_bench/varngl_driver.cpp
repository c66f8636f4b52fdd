// Runs the program itself (its WinMain and every library it is made of) for
// a set number of frames and fullscreen toggles, then closes it the way a
// user would, and prints the same figures as the bare reference.
//   varngl_driver [--warmup N] [--frames N] [--toggles N]
// The tests' program driver runs it: the seam answers the boxes (No to the
// fullscreen question, Yes to "use windowed mode instead"), and once per idle
// pass of the loop, each of which draws and swaps one frame, this posts the
// F1 key presses and the final WM_CLOSE. Nothing else of the program is
// changed.
#include <cstdio>

#include "app_state.h"
#include "program_driver.h"
#include "run_report.h"
#include "seam.h"
#include "winapi_extras.h"

namespace {

benchrun::Run run;
benchrun::Report report;
int64_t frameWall0 = 0;
int64_t frameCpu0 = 0;
int64_t toggleStart = 0;

// Right after each idle pass's frame, swap and key actions.
void OnPass(int idle) {
  const int framesEnd = run.warmupFrames + run.frames;
  const int togglesEnd = framesEnd + run.toggles;
  const int64_t now = benchrun::WallNs();
  if (idle == 1) report.startupMs = benchrun::MillisecondsSinceLaunch();
  if (idle == run.warmupFrames) {
    frameWall0 = now;
    frameCpu0 = benchrun::CpuNs();
  }
  if (idle == framesEnd) {
    report.frames = run.frames;
    report.frameWallNs = now - frameWall0;
    report.frameCpuNs = benchrun::CpuNs() - frameCpu0;
  }
  if (idle > framesEnd && idle <= togglesEnd) report.toggleNs.push_back(now - toggleStart);
  if (idle >= framesEnd && idle < togglesEnd) {
    toggleStart = now;
    driver::PostKeyDown(VK_F1);
  }
  if (idle >= togglesEnd && idle >= run.warmupFrames) driver::PostClose();
}

}  // namespace

int main(int argc, char** argv) {
  if (!benchrun::ParseRun(argc, argv, &run)) return 2;
  if (run.warmupFrames < 1) run.warmupFrames = 1;
  // Windowed, as the bare reference starts; a long run keeps no trace.
  const int status = driver::RunProgram({IDNO, IDYES, false}, OnPass);
  for (const seam::BoxRecord& box : seam::Boxes()) {
    if (box.caption != "Start FullScreen?" && box.caption != "Varn GL") {
      std::fprintf(stderr, "varngl_driver: unexpected box \"%s\" (%s)\n", box.text.c_str(), box.caption.c_str());
    }
  }
  benchrun::Print(report);
  return status;
}
