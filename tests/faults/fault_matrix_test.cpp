// The fault matrix: every platform call the program makes while starting,
// toggling to fullscreen and shutting down is made to fail in turn, each in
// a fault_case process of its own. The calls come from the trace of a run
// without faults; what each failure must show comes from one table.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_texts.h"
#include "test_tree.h"

extern char** environ;

namespace {

// ---------------------------------------------------------------- a case

struct TracedCall {
  std::string phase;
  std::string name;
  unsigned long long handle = 0;
  bool failed = false;
  std::string detail;
};

struct Box {
  std::string caption;
  std::string text;
  bool operator==(const Box& o) const { return caption == o.caption && text == o.text; }
};

std::ostream& operator<<(std::ostream& out, const Box& box) { return out << box.caption << ": \"" << box.text << '"'; }

struct CaseRun {
  std::string label;   // "operation #n", or "reference"
  bool leakCheck = true;
  std::string output;  // file receiving the child's standard output
  pid_t pid = -1;
  int waitStatus = 0;
  bool timedOut = false;
  std::vector<TracedCall> calls;
  std::vector<Box> boxes;
  bool hasStatus = false;
  int status = -1;
};

std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.push_back("");
  return fields;
}

void Parse(CaseRun& run) {
  std::ifstream in(run.output);
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() == 6 && f[0] == "call") {
      run.calls.push_back({f[1], f[2], std::stoull(f[3]), f[4] == "1", Unescaped(f[5])});
    } else if (f.size() == 3 && f[0] == "box") {
      run.boxes.push_back({Unescaped(f[1]), Unescaped(f[2])});
    } else if (f.size() == 2 && f[0] == "status") {
      run.hasStatus = true;
      run.status = std::stoi(f[1]);
    }
  }
}

std::string CasePath() { return tree::BinaryDir() + "/tests/faults/fault_case"; }

// The environment with LeakSanitizer's check turned off (a later option wins).
std::vector<std::string> WithoutLeakCheck() {
  std::vector<std::string> env;
  bool seen = false;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    if (entry.compare(0, 13, "ASAN_OPTIONS=") == 0) {
      entry += ":detect_leaks=0";
      seen = true;
    }
    env.push_back(entry);
  }
  if (!seen) env.push_back("ASAN_OPTIONS=detect_leaks=0");
  return env;
}

void Start(CaseRun& run, const std::vector<std::string>& args, int index) {
  run.output = "/tmp/varngl-fault-" + std::to_string(getpid()) + "-" + std::to_string(index) + ".txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, run.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argv = {CasePath()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(&a[0]);
  cargv.push_back(nullptr);
  std::vector<std::string> env = run.leakCheck ? std::vector<std::string>() : WithoutLeakCheck();
  std::vector<char*> cenv;
  for (std::string& e : env) cenv.push_back(&e[0]);
  cenv.push_back(nullptr);
  if (posix_spawn(&run.pid, cargv[0], &actions, nullptr, cargv.data(), run.leakCheck ? environ : cenv.data()) != 0) {
    run.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
}

// Runs every case, a few at a time: each spends most of its time waiting
// for the X server, not on a CPU.
void RunAll(std::vector<CaseRun>& runs, const std::vector<std::vector<std::string>>& args) {
  const size_t parallel = 8;
  const auto limit = std::chrono::seconds(60);
  std::map<pid_t, std::pair<size_t, std::chrono::steady_clock::time_point>> running;
  size_t next = 0;
  while (next < runs.size() || !running.empty()) {
    while (next < runs.size() && running.size() < parallel) {
      Start(runs[next], args[next], static_cast<int>(next));
      if (runs[next].pid > 0) running[runs[next].pid] = {next, std::chrono::steady_clock::now()};
      ++next;
    }
    int status = 0;
    const pid_t done = waitpid(-1, &status, WNOHANG);
    if (done > 0 && running.count(done)) {
      CaseRun& run = runs[running[done].first];
      run.waitStatus = status;
      Parse(run);
      std::remove(run.output.c_str());
      running.erase(done);
      continue;
    }
    for (auto& entry : running) {
      if (std::chrono::steady_clock::now() - entry.second.second > limit && !runs[entry.second.first].timedOut) {
        runs[entry.second.first].timedOut = true;  // a hang: the loop never ended
        kill(entry.first, SIGKILL);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// ---------------------------------------------------------------- the table

enum class After {
  Continues,        // the program goes on
  EndsAfterClose,   // the open tears down what it built, shows the box and WinMain returns 1
  EndsAtOnce,       // the box, then WinMain returns 1; nothing to release
};

struct FailureRule {
  const char* operation;
  const char* site;       // "" for any call of the operation
  const texts::Box* box;  // "%s" in its text stands for the file being read
  After after;
};

const std::string kOpenFailedTemplate = texts::OpenFailedText("%s");
const texts::Box kOpenFailed = {kOpenFailedTemplate.c_str(), texts::kReaderCaption, texts::kReaderFlags};

// The message each failing call must show, as the program's design gives it.
const FailureRule kRules[] = {
    {"RegisterClassA", "", &texts::kRegisterFailed, After::EndsAtOnce},
    // Answered Yes: the program goes on in a window.
    {"ChangeDisplaySettingsA", "mode", &texts::kModeRefused, After::Continues},
    {"CreateWindowExA", "", &texts::kWindowFailed, After::EndsAfterClose},
    {"GetDC", "", &texts::kDeviceContextFailed, After::EndsAfterClose},
    {"ChoosePixelFormat", "", &texts::kChooseFormatFailed, After::EndsAfterClose},
    {"SetPixelFormat", "", &texts::kSetFormatFailed, After::EndsAfterClose},
    {"wglCreateContext", "", &texts::kCreateContextFailed, After::EndsAfterClose},
    {"wglMakeCurrent", "activate", &texts::kActivateContextFailed, After::EndsAfterClose},
    {"wglMakeCurrent", "release", &texts::kReleaseDcRcFailed, After::Continues},
    {"wglDeleteContext", "", &texts::kReleaseRcFailed, After::Continues},
    {"ReleaseDC", "", &texts::kReleaseDcFailed, After::Continues},
    {"DestroyWindow", "", &texts::kReleaseWindowFailed, After::Continues},
    {"UnregisterClassA", "", &texts::kUnregisterFailed, After::Continues},
    // The reader: the picture is skipped, the others still load.
    {"CreateFileA", "", &kOpenFailed, After::Continues},
    {"GetFileSize", "", &kOpenFailed, After::Continues},
    {"CreateFileMappingA", "", &kOpenFailed, After::Continues},
    {"MapViewOfFile", "", &kOpenFailed, After::Continues},
    {"LocalAlloc", "", &texts::kOutOfMemory, After::Continues},
    {"CreateCompatibleDC", "", &texts::kOutOfMemory, After::Continues},
    {"CreateDIBSection", "", &texts::kOutOfMemory, After::Continues},
    {"SelectObject", "", &texts::kOutOfMemory, After::Continues},
    {"SetDIBits", "", &texts::kConversionError, After::Continues},
};

const Box kQuestionBox = {texts::kStartQuestion.caption, texts::kStartQuestion.text};

// Calls whose failure the program turns into a message tell their site
// apart by what they were asked to do.
std::string SiteOf(const TracedCall& call) {
  if (call.name == "wglMakeCurrent") return call.handle != 0 ? "activate" : "release";
  if (call.name == "ChangeDisplaySettingsA") return call.detail == "desktop" ? "desktop" : "mode";
  return "";
}

const FailureRule* RuleFor(const std::string& operation, const std::string& site) {
  for (const FailureRule& rule : kRules) {
    if (operation == rule.operation && (rule.site[0] == 0 || site == rule.site)) return &rule;
  }
  return nullptr;
}

// A failure that follows from the injected one, as it would on Windows.
struct Consequence {
  const char* operation;
  const char* cause;  // an earlier failed call that explains it
};
const Consequence kConsequences[] = {
    // WM_NCCREATE answered FALSE (by the failed default handling) ends the creation.
    {"CreateWindowExA", "DefWindowProcA"},
    // A bitmap still selected into a DC that could not be deleted stays in use.
    {"DeleteObject", "DeleteDC"},
    // A window that could not be destroyed keeps its class registered...
    {"UnregisterClassA", "DestroyWindow"},
    // ...and a class still registered cannot be registered again on reopen.
    {"RegisterClassA", "UnregisterClassA"},
    // A picture not found in the current folder is looked for beside the
    // program, where the test's pictures are not.
    {"GetFileAttributesA", "GetFileAttributesA"},
};

bool Explained(const TracedCall& call, const std::vector<std::string>& earlierFailures) {
  for (const Consequence& c : kConsequences) {
    if (call.name != c.operation) continue;
    for (const std::string& f : earlierFailures) {
      if (f == c.cause) return true;
    }
  }
  return false;
}

std::string WithFile(const std::string& text, const std::string& file) {
  const size_t at = text.find("%s");
  return at == std::string::npos ? text : text.substr(0, at) + file + text.substr(at + 2);
}

// ---------------------------------------------------------------- releases

struct Pair {
  const char* acquire;
  const char* acquireDetail;  // "" for any
  const char* release;
  const char* releaseDetail;
  bool byHandle;              // released by the handle acquired, else by count
};

// What the program acquires in these runs and what gives each back.
const Pair kPairs[] = {
    {"RegisterClassA", "", "UnregisterClassA", "", true},
    {"ChangeDisplaySettingsA", "640x480x16", "ChangeDisplaySettingsA", "desktop", false},
    {"ShowCursor", "FALSE", "ShowCursor", "TRUE", false},
    {"CreateWindowExA", "", "DestroyWindow", "", true},
    {"GetDC", "", "ReleaseDC", "", true},
    {"wglCreateContext", "", "wglDeleteContext", "", true},
    {"CreateFileA", "", "CloseHandle", "", true},
    {"CreateFileMappingA", "", "CloseHandle", "", true},
    {"MapViewOfFile", "", "UnmapViewOfFile", "", true},
    {"LocalAlloc", "", "LocalFree", "", true},
    {"CreateCompatibleDC", "", "DeleteDC", "", true},
    {"CreateDIBSection", "", "DeleteObject", "", true},
};

bool IsRelease(const std::string& operation) {
  for (const Pair& pair : kPairs) {
    if (operation == pair.release) return true;
  }
  return false;
}

bool Matches(const TracedCall& call, const char* name, const char* detail) {
  return call.name == name && (detail[0] == 0 || call.detail == detail);
}

// The handle a release was asked for: an injected failure is traced with
// no handle, but most releases name theirs in the detail.
unsigned long long ReleasedHandle(const TracedCall& call) {
  if (call.handle != 0 || call.detail.compare(0, 2, "0x") != 0) return call.handle;
  return std::strtoull(call.detail.c_str(), nullptr, 16);
}

// Acquisitions with no release asked for afterwards (a failed release
// counts: the program did ask). A release that names no handle settles the
// oldest acquisition still open of its kind.
std::vector<std::string> Unreleased(const std::vector<TracedCall>& calls) {
  std::vector<std::string> missing;
  for (const Pair& pair : kPairs) {
    std::vector<const TracedCall*> open;
    for (const TracedCall& call : calls) {
      if (Matches(call, pair.acquire, pair.acquireDetail) && !call.failed) {
        open.push_back(&call);
        continue;
      }
      if (!Matches(call, pair.release, pair.releaseDetail) || open.empty()) continue;
      auto it = open.begin();
      const unsigned long long handle = ReleasedHandle(call);
      if (pair.byHandle && handle != 0) {
        while (it != open.end() && (*it)->handle != handle) ++it;
      }
      if (it != open.end()) open.erase(it);
    }
    for (const TracedCall* call : open) missing.push_back(std::string(pair.acquire) + " " + call->detail);
  }
  return missing;
}

// ---------------------------------------------------------------- the matrix

struct Cell {
  std::string operation;
  int nth;           // call number of the operation in the whole run
  std::string phase;
  std::string site;
};

// Every call of the reference run's start, toggle and shutdown. The frames
// between them repeat the calls of the toggle's own frame.
std::vector<Cell> MatrixFrom(const std::vector<TracedCall>& reference) {
  std::vector<Cell> cells;
  std::map<std::string, int> count;
  for (const TracedCall& call : reference) {
    const int nth = ++count[call.name];
    if (call.phase == "start" || call.phase == "toggle" || call.phase == "shutdown") {
      cells.push_back({call.name, nth, call.phase, SiteOf(call)});
    }
  }
  return cells;
}

struct Expectation {
  std::vector<Box> boxes;
  bool ends = false;             // WinMain returns before the close is asked for
  std::vector<std::string> unexplained;  // failed calls nobody asked for
};

// What the design says the run must show, walking its trace: the fullscreen
// question, then the message of every failed call, an open's message after
// the close that tears the open down.
Expectation Expect(const CaseRun& run, const Cell& cell) {
  Expectation e;
  // The injected failure is the first failed call of its operation: it is
  // traced as it starts, the others as they end, so counting the calls of
  // the trace would miss it behind one nested in another (the default
  // handling of a WM_ERASEBKGND inside that of a WM_PAINT).
  bool injectedSeen = false;
  std::string file;
  std::vector<std::string> failures;
  std::vector<Box> pending;  // an open's message waits for its teardown
  for (const TracedCall& call : run.calls) {
    const bool injected = !injectedSeen && call.failed && call.name == cell.operation;
    injectedSeen = injectedSeen || injected;
    if (call.name == "CreateFileA") file = call.detail;
    if (call.name == "MessageBoxA" && !call.failed && call.detail == kQuestionBox.caption) {
      e.boxes.push_back(kQuestionBox);
    }
    if (call.failed && call.name != "MessageBoxA") {
      if (!injected && !Explained(call, failures)) e.unexplained.push_back(call.name + " " + call.detail);
      failures.push_back(call.name);
      const FailureRule* rule = RuleFor(call.name, injected ? cell.site : SiteOf(call));
      if (rule != nullptr) {
        const Box box{rule->box->caption, WithFile(rule->box->text, file)};
        if (rule->after == After::EndsAfterClose) pending.push_back(box);
        else e.boxes.push_back(box);
        if (rule->after != After::Continues) e.ends = true;
      }
    }
    if (call.name == "UnregisterClassA") {
      e.boxes.insert(e.boxes.end(), pending.begin(), pending.end());
      pending.clear();
    }
  }
  e.boxes.insert(e.boxes.end(), pending.begin(), pending.end());
  return e;
}

bool AskedToClose(const CaseRun& run) {
  for (const TracedCall& call : run.calls) {
    if (call.phase == "shutdown" && call.name == "UnregisterClassA") return true;
  }
  return false;
}

TEST(FaultMatrix, EveryFailingCallShowsItsMessageReleasesAllAndEndsWithItsStatus) {
  std::vector<CaseRun> reference(1);
  RunAll(reference, {{}});
  ASSERT_TRUE(WIFEXITED(reference[0].waitStatus) && WEXITSTATUS(reference[0].waitStatus) == 0);
  ASSERT_TRUE(reference[0].hasStatus) << "the reference run printed nothing";
  ASSERT_EQ(reference[0].boxes, std::vector<Box>{kQuestionBox});
  ASSERT_TRUE(AskedToClose(reference[0]));
  for (const TracedCall& call : reference[0].calls) ASSERT_FALSE(call.failed) << call.name << " failed unasked";

  const std::vector<Cell> cells = MatrixFrom(reference[0].calls);
  ASSERT_FALSE(cells.empty());
  std::vector<CaseRun> runs(cells.size());
  std::vector<std::vector<std::string>> args;
  for (size_t i = 0; i < cells.size(); ++i) {
    runs[i].label = cells[i].operation + " #" + std::to_string(cells[i].nth) + " (" + cells[i].phase + ")";
    args.push_back({cells[i].operation, std::to_string(cells[i].nth)});
    // A release made to fail leaves its resource behind: the injected
    // failure does nothing. Those runs would leak by construction.
    runs[i].leakCheck = !IsRelease(cells[i].operation);
  }
  RunAll(runs, args);

  for (size_t i = 0; i < cells.size(); ++i) {
    const CaseRun& run = runs[i];
    SCOPED_TRACE(run.label);
    ASSERT_FALSE(run.timedOut) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(run.waitStatus)) << "killed by signal " << WTERMSIG(run.waitStatus);
    EXPECT_EQ(WEXITSTATUS(run.waitStatus), 0) << "sanitizer report or abnormal exit";
    ASSERT_TRUE(run.hasStatus);

    const Expectation e = Expect(run, cells[i]);
    // A failed open ends the program as a failure; one that goes on ends as
    // the close asked for.
    EXPECT_EQ(run.status, e.ends ? 1 : 0);
    EXPECT_EQ(run.boxes, e.boxes);
    EXPECT_TRUE(e.unexplained.empty()) << "failed without cause: " << ::testing::PrintToString(e.unexplained);
    EXPECT_EQ(AskedToClose(run), !e.ends) << (e.ends ? "went on after a failed open" : "ended early");
    if (e.ends) {
      ASSERT_FALSE(run.calls.empty());
      EXPECT_EQ(run.calls.back().name, "MessageBoxA") << "calls after the failed open's message";
    }
    EXPECT_EQ(Unreleased(run.calls), std::vector<std::string>()) << "acquired and never given back";
  }
}

}  // namespace
