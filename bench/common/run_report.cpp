/*
 * Reads a benchmark run's options, takes its times from the system clocks and its memory figures
 * from /proc, and prints the finished report. Durations are differences between two readings of
 * the same clock, held in nanoseconds and turned into milliseconds only for output.
 */
#include "run_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <unistd.h>

namespace benchrun {
namespace {

int64_t ClockNs(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Finds the line whose name is exactly `field`: the colon check rejects longer names that merely
// start with it. Gives 0 when the file or the line is absent.
long StatusKb(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0;
  char line[256];
  long kb = 0;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof(line), f) != nullptr) {
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
      kb = std::strtol(line + n + 1, nullptr, 10);
      break;
    }
  }
  std::fclose(f);
  return kb;
}

// Takes a copy, so sorting leaves the caller's order alone. 1, 2, 4, 10 gives 3; an empty list
// gives 0.
double Median(std::vector<int64_t> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// The kernel's start time of this process (clock ticks since boot, field 22
// of /proc/self/stat), in ns; coarse, only for runs without a launch time.
int64_t ProcessStartBootNs() {
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (f == nullptr) return ClockNs(CLOCK_BOOTTIME);
  char buffer[1024];
  const size_t n = std::fread(buffer, 1, sizeof(buffer) - 1, f);
  std::fclose(f);
  buffer[n] = 0;
  const char* p = std::strrchr(buffer, ')');  // the command name may hold spaces
  if (p == nullptr) return ClockNs(CLOCK_BOOTTIME);
  // From the bracket that ends field 2, twenty steps of one space each reach field 22.
  for (int field = 2; field < 22 && p != nullptr; ++field) p = std::strchr(p + 1, ' ');  // to the space before field 22
  if (p == nullptr) return ClockNs(CLOCK_BOOTTIME);
  const long long ticks = std::strtoll(p + 1, nullptr, 10);
  return ticks * (1000000000 / sysconf(_SC_CLK_TCK));
}

}  // namespace

int64_t WallNs() { return ClockNs(CLOCK_MONOTONIC); }
int64_t CpuNs() { return ClockNs(CLOCK_PROCESS_CPUTIME_ID); }
long PeakRssKb() { return StatusKb("VmHWM"); }
long RssKb() { return StatusKb("VmRSS"); }

double MillisecondsSinceLaunch() {
  const char* t0 = std::getenv("VARNGL_BENCH_T0_NS");
  // The launch time is a CLOCK_REALTIME value, so the same clock is read here; the fallback uses
  // CLOCK_BOOTTIME because the kernel counts the start time from boot.
  if (t0 != nullptr) return (ClockNs(CLOCK_REALTIME) - std::strtoll(t0, nullptr, 10)) / 1e6;
  return (ClockNs(CLOCK_BOOTTIME) - ProcessStartBootNs()) / 1e6;
}

bool ParseRun(int argc, char** argv, Run* run) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    int* target = flag == "--warmup" ? &run->warmupFrames
                  : flag == "--frames" ? &run->frames
                  : flag == "--toggles" ? &run->toggles
                                        : nullptr;
    // An unknown flag and a flag without a value both end here.
    if (target == nullptr || i + 1 >= argc) {
      std::fprintf(stderr, "usage: %s [--warmup N] [--frames N] [--toggles N]\n", argv[0]);
      return false;
    }
    *target = std::atoi(argv[++i]);
    // Negative counts become 0, and so does text that is not a number, through atoi.
    if (*target < 0) *target = 0;
  }
  return true;
}

void Print(const Report& r) {
  std::printf("startup_ms %.3f\n", r.startupMs);
  std::printf("frames %d\n", r.frames);
  // Skips the rates when a divisor would be zero. 1000 frames in 2,000,000,000 ns print as 500.0
  // fps.
  if (r.frames > 0 && r.frameWallNs > 0) {
    std::printf("fps %.1f\n", r.frames * 1e9 / r.frameWallNs);
    std::printf("cpu_ms_per_frame %.4f\n", r.frameCpuNs / 1e6 / r.frames);
  }
  std::printf("toggles %zu\n", r.toggleNs.size());
  if (!r.toggleNs.empty()) std::printf("toggle_ms_median %.3f\n", Median(r.toggleNs) / 1e6);
  std::printf("peak_rss_kb %ld\n", PeakRssKb());
  std::fflush(stdout);
}

}  // namespace benchrun
