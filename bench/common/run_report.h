// What one benchmark run measures, printed the same way by the program's
// driver and by the bare reference so that bench/run.sh can compare them.
#pragma once

#include <cstdint>
#include <vector>

namespace benchrun {

// Monotonic wall clock and the process's CPU time (all threads), in ns.
int64_t WallNs();
int64_t CpuNs();
// Peak resident set (VmHWM) in kB, 0 when unknown.
long PeakRssKb();
// Current resident set (VmRSS) in kB, 0 when unknown.
long RssKb();

// Start-up time: from the launch time that bench/run.sh passes in
// VARNGL_BENCH_T0_NS (CLOCK_REALTIME, ns) to now; from the first call of
// this function when the variable is absent.
double MillisecondsSinceLaunch();

struct Run {
  int warmupFrames = 100;   // frames drawn before measuring
  int frames = 1000;        // frames measured
  int toggles = 0;          // close/reopen cycles measured after the frames
};

// Parses --warmup N --frames N --toggles N; false (with a message) on anything else.
bool ParseRun(int argc, char** argv, Run* run);

struct Report {
  double startupMs = 0;          // launch to just after the first buffer swap
  int frames = 0;
  int64_t frameWallNs = 0;       // over the measured frames
  int64_t frameCpuNs = 0;
  std::vector<int64_t> toggleNs; // one frame + close + reopen, each cycle
};

// key value lines on standard output.
void Print(const Report& report);

}  // namespace benchrun
