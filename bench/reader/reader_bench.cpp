// ReadBitmapFile beside stb_image's stbi_load (flipped to bottom row first,
// as our record is) and SDL2's SDL_LoadBMP converted to 24-bit RGB, on files
// this program writes with our BMP writer: every encoding at 64², 256², 2048²
// and 8192². Beside them, for 8-bit and RLE8 files, the floor: a plain loop
// that maps the file and converts its pixels into fresh memory in one pass,
// checking nothing. Three ways of measuring, each printing a Markdown table
// of min / median figures and the peers' times as multiples of ours:
//
//   reader_bench [--sizes 64,256] [--kinds 8bit,24bit] [--keep DIR] [Google Benchmark flags]
//       steady state: each reader in a loop (Google Benchmark, repetitions
//       interleaved at random when asked with --benchmark_enable_random_interleaving);
//   reader_bench --first-call ROUNDS [--sizes ...] [--kinds ...]
//       one call in a fresh process, ROUNDS processes per reader and file,
//       the readers taking turns; also what the call adds to the process's
//       peak resident memory, over the size of the output;
//   reader_bench --whole-process ROUNDS BMPCHECK STB_CHECK [--sizes ...] [--kinds ...]
//       the two command-line tools from start to exit, taking turns, with
//       their peak resident memory.
//
// Every file is checked first: each reader must give our pixels. --keep DIR
// keeps the files in DIR for the next run. VARNGL_SIMD=portable in the
// environment makes our reader take its portable paths, as on a processor
// without the vector instructions it looks for.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bitmap_reader.h"
#include "bmp_writer.h"
#include "simd_level.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

extern char** environ;

namespace {

using bmpwrite::Compression;

struct Kind {
  const char* name;
  int bitCount;
  Compression compression;
  bool topDown;
  int colors;  // distinct colours in the picture; 0 = any
};

// Every encoding the three readers share, and the RLE ones stb_image lacks.
// The bitfields files have the writer's default masks: 5-6-5 and 8-8-8.
const Kind kKinds[] = {
    {"1bit", 1, Compression::None, false, 2},          {"4bit", 4, Compression::None, false, 16},
    {"8bit", 8, Compression::None, false, 256},        {"16bit", 16, Compression::None, false, 0},
    {"24bit", 24, Compression::None, false, 0},        {"32bit", 32, Compression::None, false, 0},
    {"bitfields16", 16, Compression::Bitfields, false, 0}, {"bitfields32", 32, Compression::Bitfields, false, 0},
    {"rle4", 4, Compression::Rle4, false, 16},         {"rle8", 8, Compression::Rle8, false, 64},
    {"topdown24", 24, Compression::None, true, 0},
};

struct BenchFile {
  std::string name;  // kind/side
  const Kind* kind;
  int side;
  std::string path;
};

// The floor twice: the plain loop stores a pixel byte by byte, the packed
// one eight pixels in three 8-byte stores, as our own conversion does.
enum Reader { kOurs, kStb, kSdl, kLoop, kPacked, kReaders };
const char* const kReaderNames[kReaders] = {"ReadBitmapFile", "stbi_load", "SDL_LoadBMP", "OnePassLoop",
                                            "OnePassPacked"};
// The readers of the main table; the loop has one of its own.
constexpr int kPeers = 3;

bool StbReads(const Kind& k) { return k.compression != Compression::Rle4 && k.compression != Compression::Rle8; }
bool LoopReads(const Kind& k) { return k.bitCount == 8 && !k.topDown; }

size_t OutputBytes(const BenchFile& f) { return 3 * static_cast<size_t>(f.side) * static_cast<size_t>(f.side); }

// Photograph-like for the direct colours; bands of one colour for palettes,
// runs of a few to a few dozen pixels, as in a painted texture.
bmpwrite::Picture MakePicture(const Kind& k, int side) {
  bmpwrite::Picture p;
  p.width = side;
  p.height = side;
  p.rgb.resize(3 * static_cast<size_t>(side) * side);
  uint32_t seed = 12345;
  size_t i = 0;
  for (int y = 0; y < side; ++y) {
    int run = 0;
    uint32_t index = 0;
    for (int x = 0; x < side; ++x, i += 3) {
      seed = seed * 1103515245u + 12345u;
      if (k.colors == 0) {
        p.rgb[i] = static_cast<uint8_t>(x + (seed >> 28));
        p.rgb[i + 1] = static_cast<uint8_t>(y + (seed >> 24));
        p.rgb[i + 2] = static_cast<uint8_t>((x ^ y) + (seed >> 20));
        continue;
      }
      if (run == 0) {
        run = 1 + static_cast<int>((seed >> 16) % (k.colors > 2 ? 40 : 7));
        index = (seed >> 8) % static_cast<uint32_t>(k.colors);
      }
      --run;
      p.rgb[i] = static_cast<uint8_t>(index * 37);
      p.rgb[i + 1] = static_cast<uint8_t>(index * 11 + 3);
      p.rgb[i + 2] = static_cast<uint8_t>(255 - index);
    }
  }
  return p;
}

// ------------------------------------------------------------ the floor

uint32_t Le32(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24; }

// The one-pass loop on our writer's 8-bit and RLE8 files (file header, info
// header, palette): maps the file and writes each output pixel once, in one
// pass over the pixels, into fresh memory; byte by byte, or `packed`. Null
// when the file cannot be mapped.
uint8_t* LoopRead(const BenchFile& f, bool packed) {
  int fd = open(f.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info{};
  void* mapped = fstat(fd, &info) == 0 ? mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                                       : MAP_FAILED;
  close(fd);
  if (mapped == MAP_FAILED) return nullptr;
  const uint8_t* file = static_cast<const uint8_t*>(mapped);
  const uint8_t* header = file + 14;
  const int width = static_cast<int>(Le32(header + 4));
  const int height = static_cast<int>(Le32(header + 8));
  const uint8_t* palette = header + 40;
  const uint8_t* pixels = file + Le32(file + 10);
  const size_t rowBytes = 3 * static_cast<size_t>(width);
  uint32_t colors = Le32(header + 32) != 0 ? Le32(header + 32) : 256;
  uint8_t entries[256][4] = {};  // blue, green, red, 0
  memcpy(entries, palette, 4 * (colors < 256 ? colors : 256));
  uint64_t rgb[256];  // red | green << 8 | blue << 16
  for (int i = 0; i < 256; ++i) rgb[i] = entries[i][2] | entries[i][1] << 8 | static_cast<uint64_t>(entries[i][0]) << 16;
  auto put = [&](uint8_t* to, int count, auto indexAt) {
    int i = 0;
    for (; packed && i + 8 <= count; i += 8) {
      uint64_t p[8];
      for (int k = 0; k < 8; ++k) p[k] = rgb[indexAt(i + k)];
      uint64_t words[3] = {p[0] | p[1] << 24 | p[2] << 48, p[2] >> 16 | p[3] << 8 | p[4] << 32 | p[5] << 56,
                           p[5] >> 8 | p[6] << 16 | p[7] << 40};
      memcpy(to + 3 * i, &words[0], 8);
      memcpy(to + 3 * i + 8, &words[1], 8);
      memcpy(to + 3 * i + 16, &words[2], 8);
    }
    for (; i < count; ++i) {
      const uint8_t* entry = entries[indexAt(i)];
      to[3 * i] = entry[2];
      to[3 * i + 1] = entry[1];
      to[3 * i + 2] = entry[0];
    }
  };
  uint8_t* out = static_cast<uint8_t*>(malloc(rowBytes * static_cast<size_t>(height)));
  if (out != nullptr && Le32(header + 16) == 0) {
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
    for (int y = 0; y < height; ++y) {
      const uint8_t* from = pixels + y * stride;
      uint8_t* to = out + y * rowBytes;
      put(to, width, [&](int x) { return from[x]; });
    }
  } else if (out != nullptr) {
    // Writes go in raster order, so the pixels the stream skips (deltas, the
    // rest of a line or of the picture) are the bytes between the last write
    // and the cursor: made black as the cursor passes them.
    const uint8_t* p = pixels;
    const uint8_t* end = file + info.st_size;
    int64_t x = 0, y = 0;
    size_t done = 0;  // bytes written, from the start
    auto at = [&](int64_t cx, int64_t cy) {
      if (cy >= height) return rowBytes * static_cast<size_t>(height);
      return static_cast<size_t>(cy) * rowBytes + 3 * static_cast<size_t>(cx < width ? cx : width);
    };
    auto moveTo = [&](int64_t cx, int64_t cy) {
      size_t to = at(cx, cy);
      if (to > done) memset(out + done, 0, to - done);
      done = to > done ? to : done;
      x = cx;
      y = cy;
    };
    auto run = [&](int count, auto indexAt) {
      uint8_t* to = out + at(x, y);
      int n = y < height && x < width ? static_cast<int>(count < width - x ? count : width - x) : 0;
      put(to, n, indexAt);
      x += count;
      done = at(x, y);
    };
    while (p + 2 <= end && y < height) {
      uint8_t count = p[0], value = p[1];
      p += 2;
      if (count > 0) {
        run(count, [&](int) { return value; });
      } else if (value == 0) {
        moveTo(0, y + 1);
      } else if (value == 1) {
        break;
      } else if (value == 2) {
        if (p + 2 > end) break;
        moveTo(x + p[0], y + p[1]);
        p += 2;
      } else {
        if (p + value > end) break;
        const uint8_t* indices = p;
        run(value, [&](int i) { return indices[i]; });
        p += value + (value & 1);
      }
    }
    moveTo(0, height);
  }
  munmap(mapped, static_cast<size_t>(info.st_size));
  return out;
}

// ------------------------------------------------------------ the readers

// One read into fresh memory, freed again; false when the reader refused.
// `out` receives the pixels (bottom row first) when not null.
bool ReadOnce(Reader reader, const BenchFile& f, std::vector<uint8_t>* out) {
  if (reader == kOurs) {
    RgbImage* image = ReadBitmapFile(f.path.c_str());
    if (image == nullptr) return false;
    benchmark::DoNotOptimize(image->pixels[0]);
    if (out != nullptr) out->assign(image->pixels, image->pixels + OutputBytes(f));
    free(image->pixels);
    free(image);
    return true;
  }
  if (reader == kStb) {
    stbi_set_flip_vertically_on_load(1);
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(f.path.c_str(), &w, &h, &n, 3);
    if (pixels == nullptr) return false;
    benchmark::DoNotOptimize(pixels[0]);
    if (out != nullptr) out->assign(pixels, pixels + OutputBytes(f));
    stbi_image_free(pixels);
    return true;
  }
  if (reader == kLoop || reader == kPacked) {
    uint8_t* pixels = LoopRead(f, reader == kPacked);
    if (pixels == nullptr) return false;
    benchmark::DoNotOptimize(pixels[0]);
    if (out != nullptr) out->assign(pixels, pixels + OutputBytes(f));
    free(pixels);
    return true;
  }
  SDL_Surface* loaded = SDL_LoadBMP(f.path.c_str());
  SDL_Surface* rgb = loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
  bool ok = rgb != nullptr;
  if (ok) {
    const uint8_t* pixels = static_cast<const uint8_t*>(rgb->pixels);
    benchmark::DoNotOptimize(pixels[0]);
    if (out != nullptr) {
      // Top row first: turned over for the comparison only.
      size_t row = 3 * static_cast<size_t>(f.side);
      out->resize(OutputBytes(f));
      for (int y = 0; y < f.side; ++y) memcpy(out->data() + (f.side - 1 - y) * row, pixels + y * rgb->pitch, row);
    }
  }
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(loaded);
  return ok;
}

bool Reads(Reader reader, const BenchFile& f) {
  if (reader == kStb) return StbReads(*f.kind);
  if (reader == kLoop || reader == kPacked) return LoopReads(*f.kind);
  return true;
}

// Channel by channel within `slack`.
bool Near(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int slack) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::abs(a[i] - b[i]) > slack) return false;
  }
  return true;
}

// Every reader must deliver our pixels, or the race is unfair. SDL2 widens
// 5-bit channels by scaling (v * 255 / 31) where we and stb_image repeat the
// bits, so its 16-bit pixels may differ by one.
bool SamePixels(const BenchFile& f) {
  std::vector<uint8_t> ours, theirs;
  if (!ReadOnce(kOurs, f, &ours)) {
    fprintf(stderr, "reader_bench: ReadBitmapFile refused %s\n", f.name.c_str());
    return false;
  }
  for (Reader r : {kStb, kSdl, kLoop, kPacked}) {
    if (!Reads(r, f)) continue;
    int slack = r == kSdl && f.kind->bitCount == 16 ? 1 : 0;
    if (!ReadOnce(r, f, &theirs) || !Near(theirs, ours, slack)) {
      fprintf(stderr, "reader_bench: %s: %s gives other pixels\n", f.name.c_str(), kReaderNames[r]);
      return false;
    }
  }
  return true;
}

// ------------------------------------------------------------ the files

std::string& Dir() {
  static std::string dir;
  return dir;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

std::vector<std::string> ParseNames(const char* list) {
  std::vector<std::string> names;
  for (const char* at = list; *at != '\0';) {
    const char* comma = strchr(at, ',');
    names.emplace_back(at, comma != nullptr ? static_cast<size_t>(comma - at) : strlen(at));
    if (comma == nullptr) break;
    at = comma + 1;
  }
  return names;
}

std::vector<int> ParseSizes(const char* list) {
  std::vector<int> sizes;
  for (const std::string& name : ParseNames(list)) sizes.push_back(atoi(name.c_str()));
  return sizes;
}

std::vector<BenchFile> MakeFiles(const std::vector<int>& sizes, const std::vector<std::string>& kinds) {
  std::vector<BenchFile> files;
  for (int side : sizes) {
    for (const Kind& k : kKinds) {
      if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), k.name) == kinds.end()) continue;
      bmpwrite::Encoding e;
      e.bitCount = k.bitCount;
      e.compression = k.compression;
      e.topDown = k.topDown;
      BenchFile f{std::string(k.name) + "/" + std::to_string(side), &k, side, ""};
      f.path = Dir() + "/" + k.name + "_" + std::to_string(side) + ".bmp";
      files.push_back(f);
      if (access(f.path.c_str(), R_OK) == 0) continue;  // made and checked by an earlier run
      std::string error;
      std::vector<uint8_t> bytes = bmpwrite::Encode(MakePicture(k, side), e, &error);
      // Written under another name until checked, so a file by the name is a good one.
      std::string fresh = f.path + ".new";
      if (bytes.empty() || !bmpwrite::WriteFile(fresh, bytes)) {
        fprintf(stderr, "reader_bench: cannot make %s: %s\n", f.name.c_str(), error.c_str());
        exit(1);
      }
      BenchFile check = f;
      check.path = fresh;
      if (!SamePixels(check) || rename(fresh.c_str(), f.path.c_str()) != 0) exit(1);
    }
  }
  return files;
}

// ------------------------------------------------------------ figures

struct Figure {
  double min = 0;
  double median = 0;
};

Figure Summarise(std::vector<double> values) {
  Figure f;
  if (values.empty()) return f;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  f.min = values[0];
  f.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return f;
}

std::string Time(double seconds) {
  char text[32];
  if (seconds < 1e-3) {
    snprintf(text, sizeof text, "%.1f µs", seconds * 1e6);
  } else if (seconds < 1) {
    snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  } else {
    snprintf(text, sizeof text, "%.2f s", seconds);
  }
  return text;
}

std::string Pair(const Figure& f) { return Time(f.min) + " / " + Time(f.median); }

// A peer's time as a multiple of ours, by minimum and by median.
std::string Ratio(const Figure& peer, const Figure& ours) {
  char text[48];
  snprintf(text, sizeof text, "%.2f / %.2f", peer.min / ours.min, peer.median / ours.median);
  return text;
}

void PrintTable(const std::vector<BenchFile>& files, const std::map<std::string, Figure> (&figures)[kReaders],
                const char* what) {
  printf("\n%s, vector paths: %s; each cell min / median; ratios are the peer's time over ours\n\n", what, SimdName(SimdLevel()));
  printf("| file | ReadBitmapFile | stbi_load | SDL_LoadBMP | stb / ours | SDL2 / ours |\n");
  printf("|---|---|---|---|---|---|\n");
  for (const BenchFile& f : files) {
    auto ours = figures[kOurs].find(f.name);
    if (ours == figures[kOurs].end()) continue;
    std::string cells[kPeers], ratios[kPeers];
    for (int r = 0; r < kPeers; ++r) {
      auto it = figures[r].find(f.name);
      cells[r] = it == figures[r].end() ? "cannot read" : Pair(it->second);
      ratios[r] = it == figures[r].end() ? "—" : Ratio(it->second, ours->second);
    }
    printf("| %s | %s | %s | %s | %s | %s |\n", f.name.c_str(), cells[kOurs].c_str(), cells[kStb].c_str(),
           cells[kSdl].c_str(), ratios[kStb].c_str(), ratios[kSdl].c_str());
  }
  if (figures[kLoop].empty()) return;
  printf("\nAgainst the floor, the one-pass loops (ratios: our time over the loop's, min / median)\n\n");
  printf("| file | ReadBitmapFile | one-pass loop | ours / loop | packed loop | ours / packed |\n|---|---|---|---|---|---|\n");
  for (const BenchFile& f : files) {
    auto ours = figures[kOurs].find(f.name);
    auto loop = figures[kLoop].find(f.name);
    auto packed = figures[kPacked].find(f.name);
    if (ours == figures[kOurs].end() || loop == figures[kLoop].end() || packed == figures[kPacked].end()) continue;
    printf("| %s | %s | %s | %s | %s | %s |\n", f.name.c_str(), Pair(ours->second).c_str(), Pair(loop->second).c_str(),
           Ratio(ours->second, loop->second).c_str(), Pair(packed->second).c_str(),
           Ratio(ours->second, packed->second).c_str());
  }
}

// ------------------------------------------------------------ steady state

void BM_Read(benchmark::State& state, Reader reader, const BenchFile* f) {
  for (auto _ : state) {
    if (!ReadOnce(reader, *f, nullptr)) {
      state.SkipWithError("read failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * OutputBytes(*f)));
}

// Prints what Google Benchmark prints, and keeps the min and median of each
// benchmark for the table.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, Figure> figures[kReaders];

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate) continue;
      std::string name = run.run_name.function_name;  // reader/kind/side
      size_t slash = name.find('/');
      for (int r = 0; r < kReaders; ++r) {
        if (name.compare(0, slash, kReaderNames[r]) != 0) continue;
        // Aggregates are in the run's time unit, nanoseconds here.
        double seconds = run.GetAdjustedRealTime() * 1e-9;
        Figure& f = figures[r][name.substr(slash + 1)];
        if (run.aggregate_name == "min") f.min = seconds;
        if (run.aggregate_name == "median") f.median = seconds;
      }
    }
  }
};

int SteadyState(const std::vector<BenchFile>& files, int argc, char** argv) {
  for (const BenchFile& f : files) {
    for (int r = 0; r < kReaders; ++r) {
      if (!Reads(static_cast<Reader>(r), f)) continue;
      benchmark::RegisterBenchmark((std::string(kReaderNames[r]) + "/" + f.name).c_str(), BM_Read,
                                   static_cast<Reader>(r), &f)
          ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
          ->Unit(benchmark::kNanosecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintTable(files, reporter.figures, "Steady state (a loop)");
  return 0;
}

// ------------------------------------------------------------ fresh processes

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The process's peak resident memory so far, in bytes.
double PeakBytes() {
  FILE* status = fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  double kb = 0;
  while (fgets(line, sizeof line, status) != nullptr) {
    if (strncmp(line, "VmHWM:", 6) == 0) kb = atof(line + 6);
  }
  fclose(status);
  return kb * 1024;
}

// The child of --first-call: one timed read; prints its seconds and what it
// added to the peak resident memory, in bytes.
int FirstCall(const char* readerName, const char* path, int side, const char* kindName) {
  BenchFile f{"", nullptr, side, path};
  for (const Kind& k : kKinds) {
    if (strcmp(k.name, kindName) == 0) f.kind = &k;
  }
  int reader = 0;
  while (reader < kReaders && strcmp(kReaderNames[reader], readerName) != 0) ++reader;
  if (f.kind == nullptr || reader == kReaders) return 2;
  double before = PeakBytes();
  double start = Now();
  bool ok = ReadOnce(static_cast<Reader>(reader), f, nullptr);
  double seconds = Now() - start;
  printf("%.9f %.0f\n", seconds, PeakBytes() - before);
  return ok ? 0 : 1;
}

// The child of --whole-process: runs a tool (its output thrown away) and
// prints its seconds from start to exit and its peak resident memory in
// bytes. A process of its own, so that the big benchmark process's memory
// is not counted with the tool's.
int TimeTool(char** args) {
  double start = Now();
  pid_t pid = fork();
  if (pid == 0) {
    if (freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
    execv(args[0], args);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 1;
  printf("%.9f %.0f\n", Now() - start, static_cast<double>(usage.ru_maxrss) * 1024);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

struct ProcessRun {
  bool ok = false;  // it ran and exited with 0
  std::string out;
};

// Runs `args` to its end.
ProcessRun RunProcess(const std::vector<std::string>& args) {
  ProcessRun run;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::string text;
  char buffer[256];
  ssize_t got = 0;
  while (spawned == 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0) text.append(buffer, got);
  close(pipeFds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid) return run;
  run.out = text;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// The two numbers a child prints.
void ReadPair(const std::string& out, double* first, double* second) {
  *first = *second = 0;
  sscanf(out.c_str(), "%lf %lf", first, second);
}

std::string& Self() {
  static std::string self;
  return self;
}

int FirstCalls(const std::vector<BenchFile>& files, int rounds) {
  std::map<std::string, Figure> figures[kReaders];
  std::map<std::string, Figure> peaks[kReaders];  // what the call adds to the peak, over the output size
  for (const BenchFile& f : files) {
    std::vector<double> times[kReaders], growth[kReaders];
    for (int round = 0; round < rounds; ++round) {
      for (int k = 0; k < kReaders; ++k) {
        Reader r = static_cast<Reader>((round + k) % kReaders);  // a different reader first each round
        if (!Reads(r, f)) continue;
        ProcessRun run = RunProcess({Self(), "--one", kReaderNames[r], f.path, std::to_string(f.side), f.kind->name});
        if (!run.ok) {
          fprintf(stderr, "reader_bench: %s failed on %s\n", kReaderNames[r], f.name.c_str());
          return 1;
        }
        double seconds, added;
        ReadPair(run.out, &seconds, &added);
        times[r].push_back(seconds);
        growth[r].push_back(added / static_cast<double>(OutputBytes(f)));
      }
    }
    for (int r = 0; r < kReaders; ++r) {
      if (times[r].empty()) continue;
      figures[r][f.name] = Summarise(times[r]);
      peaks[r][f.name] = Summarise(growth[r]);
    }
  }
  PrintTable(files, figures, ("First call in a fresh process (" + std::to_string(rounds) + " processes each)").c_str());
  printf("\nPeak resident memory the first call adds to its process, over the output size (min / median)\n\n");
  printf("| file | ReadBitmapFile | stbi_load | SDL_LoadBMP |\n|---|---|---|---|\n");
  for (const BenchFile& f : files) {
    printf("| %s |", f.name.c_str());
    for (int r = 0; r < kPeers; ++r) {
      auto it = peaks[r].find(f.name);
      if (it == peaks[r].end()) {
        printf(" — |");
      } else {
        printf(" %.2f / %.2f |", it->second.min, it->second.median);
      }
    }
    printf("\n");
  }
  return 0;
}

int WholeProcess(const std::vector<BenchFile>& files, int rounds, const std::string& bmpcheck,
                 const std::string& stbCheck) {
  printf("\nWhole process, start to exit (%d runs each, taking turns); min / median; peak resident memory, median\n\n",
         rounds);
  printf("| file | bmpcheck | stb_check | stb_check / bmpcheck | bmpcheck peak | stb_check peak |\n");
  printf("|---|---|---|---|---|---|\n");
  for (const BenchFile& f : files) {
    std::vector<double> times[2], peaks[2];
    for (int round = 0; round < rounds; ++round) {
      for (int k = 0; k < 2; ++k) {
        int tool = (round + k) % 2;
        ProcessRun run = RunProcess({Self(), "--time", tool == 0 ? bmpcheck : stbCheck, f.path});
        if (!run.ok) {
          fprintf(stderr, "reader_bench: %s failed on %s\n", tool == 0 ? "bmpcheck" : "stb_check", f.name.c_str());
          return 1;
        }
        double seconds, peak;
        ReadPair(run.out, &seconds, &peak);
        times[tool].push_back(seconds);
        peaks[tool].push_back(peak);
      }
    }
    Figure ours = Summarise(times[0]), stb = Summarise(times[1]);
    printf("| %s | %s | %s | %s | %.1f MiB | %.1f MiB |\n", f.name.c_str(), Pair(ours).c_str(), Pair(stb).c_str(),
           Ratio(stb, ours).c_str(), Summarise(peaks[0]).median / 1048576, Summarise(peaks[1]).median / 1048576);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && strcmp(argv[1], "--one") == 0) return FirstCall(argv[2], argv[3], atoi(argv[4]), argv[5]);
  if (argc >= 3 && strcmp(argv[1], "--time") == 0) return TimeTool(argv + 2);
  char resolved[4096];
  ssize_t length = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
  Self() = length > 0 ? std::string(resolved, static_cast<size_t>(length)) : argv[0];

  std::vector<int> sizes = {64, 256, 2048, 8192};
  std::vector<std::string> kinds;  // all
  int firstCallRounds = 0, wholeRounds = 0;
  std::string bmpcheck, stbCheck, keep;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--sizes") == 0 && i + 1 < argc) {
      sizes = ParseSizes(argv[++i]);
    } else if (strcmp(argv[i], "--keep") == 0 && i + 1 < argc) {
      keep = argv[++i];
    } else if (strcmp(argv[i], "--kinds") == 0 && i + 1 < argc) {
      kinds = ParseNames(argv[++i]);
    } else if (strcmp(argv[i], "--first-call") == 0 && i + 1 < argc) {
      firstCallRounds = atoi(argv[++i]);
    } else if (strcmp(argv[i], "--whole-process") == 0 && i + 3 < argc) {
      wholeRounds = atoi(argv[++i]);
      bmpcheck = argv[++i];
      stbCheck = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }

  // The files go into a fresh folder, removed at the end, or into the one
  // that --keep names, where a later run finds them made and checked.
  if (keep.empty()) {
    char pattern[] = "/tmp/varngl_reader_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    Dir() = pattern;
  } else {
    Dir() = keep;
    mkdir(keep.c_str(), 0755);
  }
  std::vector<BenchFile> files = MakeFiles(sizes, kinds);
  int status = 0;
  {
    if (wholeRounds > 0) {
      std::vector<BenchFile> shared;
      for (const BenchFile& f : files) {
        if (StbReads(*f.kind)) shared.push_back(f);
      }
      status = WholeProcess(shared, wholeRounds, bmpcheck, stbCheck);
    } else if (firstCallRounds > 0) {
      status = FirstCalls(files, firstCallRounds);
    } else {
      int restCount = static_cast<int>(rest.size());
      status = SteadyState(files, restCount, rest.data());
    }
  }
  if (keep.empty()) nftw(Dir().c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  return status;
}
