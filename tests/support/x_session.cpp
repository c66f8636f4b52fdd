#include "x_session.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "peer.h"

namespace xs {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point Deadline(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

using peer::Quote;

std::string lastFailure;

std::string Id(WindowId window) { return std::to_string(window); }

}  // namespace

bool Succeeds(const std::string& command) {
  const peer::Result result = peer::Run(command);
  lastFailure = result.Ok() ? std::string() : peer::Describe(command, result);
  return result.Ok();
}

std::string LastFailure() { return lastFailure; }

std::string HexId(WindowId window) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}

std::string Shell(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, n);
  pclose(pipe);
  return output;
}

void SleepSeconds(double seconds) {
  timespec t{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
  while (nanosleep(&t, &t) != 0) {
  }
}

// ------------------------------------------------------------ processes

std::string MakeWorkDir() {
  char path[] = "/tmp/varngl-e2e-XXXXXX";
  return mkdtemp(path) ? std::string(path) : std::string();
}

Process Start(const std::string& program, const std::string& workDir, const std::vector<std::string>& environment) {
  Process process;
  process.log = workDir + "/varngl.log";
  pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& change : environment) {
      size_t equals = change.find('=');
      if (equals == std::string::npos) {
        unsetenv(change.c_str());
      } else {
        setenv(change.substr(0, equals).c_str(), change.c_str() + equals + 1, 1);
      }
    }
    int out = open(process.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
      close(out);
    }
    if (chdir(workDir.c_str()) != 0) _exit(126);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  process.pid = pid;
  return process;
}

static void NoteStatus(Process& process, int status) {
  process.exited = true;
  process.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool Running(Process& process) {
  if (process.pid <= 0 || process.exited) return false;
  int status = 0;
  pid_t done = waitpid(process.pid, &status, WNOHANG);
  if (done == process.pid) {
    NoteStatus(process, status);
    return false;
  }
  return done == 0;
}

bool WaitForExit(Process& process, double seconds) {
  Clock::time_point deadline = Deadline(seconds);
  while (Running(process)) {
    if (Clock::now() > deadline) return false;
    SleepSeconds(0.02);
  }
  return process.exited;
}

void Kill(Process& process) {
  if (!Running(process)) return;
  kill(process.pid, SIGKILL);
  int status = 0;
  if (waitpid(process.pid, &status, 0) == process.pid) NoteStatus(process, status);
}

std::string ReadLog(const Process& process) {
  std::ifstream in(process.log);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// --------------------------------------------------------------- windows

std::vector<WindowId> FindWindows(const std::string& nameRegex) {
  std::vector<WindowId> windows;
  std::istringstream lines(Shell("xdotool search --onlyvisible --name " + Quote(nameRegex) + " 2>/dev/null"));
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty()) windows.push_back(std::stoul(line));
  }
  return windows;
}

WindowId WaitForWindow(const std::string& nameRegex, double seconds, Process* process) {
  Clock::time_point deadline = Deadline(seconds);
  for (;;) {
    std::vector<WindowId> windows = FindWindows(nameRegex);
    if (!windows.empty()) return windows.front();
    if (Clock::now() > deadline || (process && !Running(*process))) return 0;
    SleepSeconds(0.05);
  }
}

WindowId FindTitled(const std::string& title) {
  // Lines look like:   0x400002 "Start FullScreen?": ()  391x153+1+20  +317+225
  std::istringstream lines(Shell("xwininfo -root -tree 2>/dev/null"));
  std::string line, key = "\"" + title + "\":";
  while (std::getline(lines, line)) {
    size_t at = line.find(key);
    if (at == std::string::npos) continue;
    std::istringstream fields(line);
    std::string id;
    fields >> id;
    return std::stoul(id, nullptr, 16);
  }
  return 0;
}

WindowId WaitForTitled(const std::string& title, double seconds, Process* process) {
  Clock::time_point deadline = Deadline(seconds);
  for (;;) {
    WindowId window = FindTitled(title);
    if (window != 0) return window;
    if (Clock::now() > deadline || (process && !Running(*process))) return 0;
    SleepSeconds(0.05);
  }
}

bool WaitForTitledGone(const std::string& title, double seconds) {
  Clock::time_point deadline = Deadline(seconds);
  while (FindTitled(title) != 0) {
    if (Clock::now() > deadline) return false;
    SleepSeconds(0.05);
  }
  return true;
}

std::string WindowName(WindowId window) {
  std::string name = Shell("xdotool getwindowname " + Id(window) + " 2>/dev/null");
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  return name;
}

std::string WaitForName(WindowId window, const std::string& nameRegex, double seconds) {
  std::regex pattern(nameRegex, std::regex::extended);
  Clock::time_point deadline = Deadline(seconds);
  for (;;) {
    std::string name = WindowName(window);
    if (std::regex_search(name, pattern) || Clock::now() > deadline) return name;
    SleepSeconds(0.05);
  }
}

bool AnswerBox(const std::string& title, const std::string& key, double seconds, Process* process) {
  Clock::time_point deadline = Deadline(seconds);
  WindowId box = WaitForTitled(title, seconds, process);
  if (box == 0) return false;
  // A box may take a moment to listen to keys after it is mapped: press again
  // until it goes.
  while (FindTitled(title) == box) {
    KeyTo(box, key);
    if (Clock::now() > deadline) return false;
    SleepSeconds(0.2);
  }
  return true;
}

bool GetGeometry(WindowId window, Geometry* geometry) {
  std::istringstream lines(Shell("xwininfo -id " + Id(window) + " 2>/dev/null"));
  const struct { const char* label; int Geometry::*field; } fields[] = {
      {"Absolute upper-left X:", &Geometry::x},
      {"Absolute upper-left Y:", &Geometry::y},
      {"Width:", &Geometry::width},
      {"Height:", &Geometry::height},
  };
  int found = 0;
  std::string line;
  while (std::getline(lines, line)) {
    for (const auto& f : fields) {
      size_t at = line.find(f.label);
      if (at == std::string::npos) continue;
      geometry->*f.field = std::atoi(line.c_str() + at + std::string(f.label).size());
      ++found;
    }
  }
  return found == 4;
}

bool FrameExtents(WindowId window, Extents* extents) {
  // _NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 5
  std::string line = Shell("xprop -id " + Id(window) + " _NET_FRAME_EXTENTS 2>/dev/null");
  size_t at = line.find(" = ");
  return at != std::string::npos && std::sscanf(line.c_str() + at, " = %d, %d, %d, %d", &extents->left,
                                                 &extents->right, &extents->top, &extents->bottom) == 4;
}

bool OuterCorner(WindowId window, int* x, int* y) {
  Geometry client;
  if (!GetGeometry(window, &client)) return false;
  Extents frame;
  if (!FrameExtents(window, &frame)) frame = Extents();
  *x = client.x - frame.left;
  *y = client.y - frame.top;
  return true;
}

bool ScreenSize(int* width, int* height) {
  // Screen 0: minimum 1 x 1, current 1024 x 768, maximum 1024 x 768
  std::string line = Shell("xrandr 2>/dev/null | head -n 1");
  size_t at = line.find("current ");
  return at != std::string::npos && std::sscanf(line.c_str() + at, "current %d x %d", width, height) == 2;
}

bool WaitForScreenSize(int width, int height, double seconds) {
  Clock::time_point deadline = Deadline(seconds);
  for (;;) {
    int w = 0, h = 0;
    if (ScreenSize(&w, &h) && w == width && h == height) return true;
    if (Clock::now() > deadline) return false;
    SleepSeconds(0.05);
  }
}

std::vector<Output> Outputs() {
  // DUMMY1 connected primary 1024x768+1024+0 0mm x 0mm
  std::vector<Output> outputs;
  std::istringstream lines(Shell("xrandr 2>/dev/null"));
  std::regex pattern("^([^ ]+) connected( primary)? ([0-9]+)x([0-9]+)\\+(-?[0-9]+)\\+(-?[0-9]+)",
                     std::regex::extended);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (!std::regex_search(line, m, pattern)) continue;
    Output output;
    output.name = m[1];
    output.primary = m[2].matched;
    output.area = {std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[3]), std::stoi(m[4])};
    outputs.push_back(output);
  }
  return outputs;
}

std::string RandrLayout() { return Shell("xrandr 2>/dev/null; xrandr --listmonitors 2>/dev/null"); }

bool NetWmFullscreen(WindowId window) {
  return Shell("xprop -id " + Id(window) + " _NET_WM_STATE 2>/dev/null").find("_NET_WM_STATE_FULLSCREEN") !=
         std::string::npos;
}

// ----------------------------------------------------------------- input

bool KeyTo(WindowId window, const std::string& keys) {
  return Succeeds("xdotool key --window " + Id(window) + " " + Quote(keys));
}

// Held for a quarter second, as a person presses a key: the program reads key
// states once per frame, so a press and release that arrive between two
// frames do nothing.
bool Type(const std::string& keys) {
  return Succeeds("xdotool keydown " + Quote(keys) + " sleep 0.25 keyup " + Quote(keys));
}

bool Activate(WindowId window) {
  // Without a window manager there is no activation, only the focus.
  return peer::Run("xdotool windowactivate --sync " + Id(window)).Ok() ||
         Succeeds("xdotool windowfocus --sync " + Id(window));
}

bool Minimise(WindowId window) { return Succeeds("xdotool windowminimize --sync " + Id(window)); }

static bool HasFocus(WindowId window) {
  std::string focus = Shell("xdotool getwindowfocus -f 2>/dev/null");
  return !focus.empty() && std::strtoul(focus.c_str(), nullptr, 10) == window;
}

bool Press(WindowId window, const std::string& keys) {
  Activate(window);  // fails harmlessly when the window already has the focus
  Clock::time_point deadline = Deadline(5);
  while (!HasFocus(window) && Clock::now() < deadline) SleepSeconds(0.05);
  // SDL takes a gained focus as settled only after a short delay (about
  // 200 ms); keys typed before then reach no window.
  SleepSeconds(0.4);
  return Type(keys);
}

// ---------------------------------------------------------------- screen

// The part of `area` that lies on the picture.
static Geometry Clip(const Picture& picture, const Geometry& area) {
  Geometry g;
  g.x = std::max(0, area.x);
  g.y = std::max(0, area.y);
  g.width = std::max(0, std::min(picture.width, area.x + area.width) - g.x);
  g.height = std::max(0, std::min(picture.height, area.y + area.height) - g.y);
  return g;
}

bool LitBounds(const Picture& picture, const Geometry& area, Bounds* bounds, int threshold) {
  Geometry g = Clip(picture, area);
  bool any = false;
  for (int y = g.y; y < g.y + g.height; ++y) {
    for (int x = g.x; x < g.x + g.width; ++x) {
      const uint8_t* p = picture.At(x, y);
      if (p[0] <= threshold && p[1] <= threshold && p[2] <= threshold) continue;
      if (!any) *bounds = {x, y, x, y};
      any = true;
      bounds->left = std::min(bounds->left, x);
      bounds->right = std::max(bounds->right, x);
      bounds->top = std::min(bounds->top, y);
      bounds->bottom = std::max(bounds->bottom, y);
    }
  }
  return any;
}

long CountDifferent(const Picture& a, const Picture& b, const Geometry& area) {
  if (a.width != b.width || a.height != b.height) return -1;
  Geometry g = Clip(a, area);
  long count = 0;
  for (int y = g.y; y < g.y + g.height; ++y) {
    for (int x = g.x; x < g.x + g.width; ++x) {
      if (!std::equal(a.At(x, y), a.At(x, y) + 3, b.At(x, y))) ++count;
    }
  }
  return count;
}

long MostChanged(const Geometry& area, int looks) {
  Picture before, now;
  if (!Screenshot(&before)) return -1;
  long most = 0;
  for (int i = 1; i < looks; ++i) {
    SleepSeconds(0.3);
    if (!Screenshot(&now)) return -1;
    most = std::max(most, CountDifferent(before, now, area));
    before = now;
  }
  return most;
}

static std::vector<Picture> recentScreenshots;

const std::vector<Picture>& RecentScreenshots() { return recentScreenshots; }

bool Screenshot(Picture* picture) {
  const char* variable = std::getenv("VARNGL_SCREENSHOT");
  const std::string command = variable != nullptr && variable[0] != 0 ? variable : "import -window root ppm:-";
  const peer::Result result = peer::Run(command);
  if (!result.Ok() || !ParsePpm(result.out, picture)) {
    lastFailure = result.Ok() ? "`" + command + "` wrote no PPM picture (" + std::to_string(result.out.size()) +
                                    " bytes)"
                              : peer::Describe(command, result);
    std::fprintf(stderr, "screenshot failed: %s\n", lastFailure.c_str());
    return false;
  }
  if (recentScreenshots.size() == 3) recentScreenshots.erase(recentScreenshots.begin());
  recentScreenshots.push_back(*picture);
  return true;
}

bool ParsePpm(const std::string& bytes, Picture* picture) {
  // Header: "P6", width, height, maxval, separated by whitespace (with
  // optional comments), then one whitespace byte and the samples.
  size_t at = 0;
  auto skipSpace = [&]() {
    while (at < bytes.size()) {
      if (bytes[at] == '#') {
        while (at < bytes.size() && bytes[at] != '\n') ++at;
      } else if (std::isspace(static_cast<unsigned char>(bytes[at]))) {
        ++at;
      } else {
        break;
      }
    }
  };
  auto number = [&](long* value) {
    skipSpace();
    size_t start = at;
    long v = 0;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) && at - start < 6) {
      v = v * 10 + (bytes[at++] - '0');
    }
    *value = v;
    return at > start;
  };
  if (bytes.compare(0, 2, "P6") != 0) return false;
  at = 2;
  long width = 0, height = 0, maxval = 0;
  if (!number(&width) || !number(&height) || !number(&maxval)) return false;
  if (width <= 0 || height <= 0 || maxval <= 0 || maxval > 65535) return false;
  if (at >= bytes.size() || !std::isspace(static_cast<unsigned char>(bytes[at]))) return false;
  ++at;
  const size_t sampleBytes = maxval > 255 ? 2 : 1;
  const size_t samples = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
  if (bytes.size() - at < samples * sampleBytes) return false;

  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(height);
  picture->rgb.resize(samples);
  const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  for (size_t i = 0; i < samples; ++i) {
    long v = sampleBytes == 2 ? (data[2 * i] << 8 | data[2 * i + 1]) : data[i];
    picture->rgb[i] = static_cast<uint8_t>((v * 255 + maxval / 2) / maxval);
  }
  return true;
}

}  // namespace xs
