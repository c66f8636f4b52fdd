// The desktop guard process. The program and the guard talk over two pipes:
// the program writes one-letter requests, the guard answers a recording with
// one byte. When the program's end of the request pipe closes, the program is
// gone: if a recorded screen is still held, the guard puts it back and ends.
//
// Requests: 'R' record the screen (answered 'y' held, '-' nothing to hold,
// 'n' failed), 'F' forget it, 'B' end the program's message boxes from now on.
//
// XWayland holds nothing: its modes are emulated for the one client that
// asks, and end with that client's connection, so there is no real mode to
// put back, and restoring RandR settings there is the one thing that could
// break its configuration for the rest of the session.
#include "desktop_guard.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "randr_screen.h"

namespace varngl_platform {
namespace {

int requestFd = -1;  // the program's end: requests to the guard
int answerFd = -1;   // the program's end: the guard's answers
pid_t guardPid = -1;

const int kAnswerWaitMs = 2000;  // a guard that does not answer by then is ignored
const int kBoxScanMs = 100;      // how often boxes are looked for once asked to end them
const int kReapWaitMs = 1000;    // how long the program waits for the guard at its end

// ------------------------------------------------------------ the guard

// The guard must outlive any X error its requests cause; a server gone
// away ends it without the program's exit handlers.
int ServerGone(Display*) { _exit(0); }

enum class Recording { Held, NothingToHold, Failed };
const char kRecordingAnswers[] = {'y', '-', 'n'};  // the program's answer, by Recording

Recording Record(ScreenState* state) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return Recording::Failed;
  const Recording recording = IsXWaylandServer(display) ? Recording::NothingToHold
                              : RecordScreen(display, state)  ? Recording::Held
                                                              : Recording::Failed;
  XCloseDisplay(display);
  return recording;
}

void Restore(const ScreenState& state) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  RestoreScreen(display, state);
  XCloseDisplay(display);
}

// SDL shows a message box in a process of its own, a child of the program;
// the guard is the program's only other child.
void EndBoxesOf(pid_t program) {
  std::string path = "/proc/" + std::to_string(program) + "/task/" + std::to_string(program) + "/children";
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return;
  long pid = 0;
  while (std::fscanf(file, "%ld", &pid) == 1) {
    if (pid > 0 && pid != getpid()) kill(static_cast<pid_t>(pid), SIGKILL);
  }
  std::fclose(file);
}

// Closes every descriptor from 3 up except `a` and `b`.
void CloseAllBut(int a, int b) {
  int low = std::min(a, b);
  int high = std::max(a, b);
  if (low > 3) close_range(3, static_cast<unsigned>(low - 1), 0);
  if (high > low + 1) close_range(static_cast<unsigned>(low + 1), static_cast<unsigned>(high - 1), 0);
  close_range(static_cast<unsigned>(high + 1), ~0u, 0);
}

[[noreturn]] void RunGuard(pid_t program, int requests, int answers) {
  XSetIOErrorHandler(ServerGone);
  ScreenState screen;
  bool held = false;
  bool endingBoxes = false;
  for (;;) {
    pollfd wait{requests, POLLIN, 0};
    int ready = poll(&wait, 1, endingBoxes ? kBoxScanMs : -1);
    if (ready < 0 && errno == EINTR) continue;
    if (endingBoxes) EndBoxesOf(program);
    if (ready == 0) continue;
    char request = 0;
    ssize_t got = ready > 0 ? read(requests, &request, 1) : -1;
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the program is gone
    switch (request) {
      case 'R': {
        const Recording recording = held ? Recording::Held : Record(&screen);
        held = recording == Recording::Held;
        char done = kRecordingAnswers[static_cast<int>(recording)];
        ssize_t ignored = write(answers, &done, 1);  // a program that stopped waiting reads it never
        (void)ignored;
        break;
      }
      case 'F':
        held = false;
        break;
      case 'B':
        endingBoxes = true;
        EndBoxesOf(program);
        break;
      default:
        break;
    }
  }
  if (held) Restore(screen);
  _exit(0);  // nothing of the program's may run here: no atexit handlers
}

// ------------------------------------------------------------ the program

void Send(char request) {
  if (requestFd < 0) return;
  ssize_t written;
  do {
    written = write(requestFd, &request, 1);
  } while (written < 0 && errno == EINTR);
}

// Every process the program forks from now on (SDL's message boxes) lets
// go of the guard's pipe, so that the guard learns of the program's end
// from the pipe alone, and dies with the program rather than linger.
void AfterForkInChild() {
  if (requestFd >= 0) close(requestFd);
  if (answerFd >= 0) close(answerFd);
  requestFd = -1;
  answerFd = -1;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// At the program's end: the closed pipe tells the guard, which ends at once
// unless it has a screen to put back; it is waited for, not left a zombie.
void ReapGuard() {
  if (requestFd < 0) return;
  close(requestFd);
  close(answerFd);
  requestFd = -1;
  answerFd = -1;
  for (int waited = 0; waited < kReapWaitMs; waited += 10) {
    if (waitpid(guardPid, nullptr, WNOHANG) != 0) return;
    usleep(10 * 1000);
  }
}

}  // namespace

bool StartDesktopGuard() {
  if (requestFd >= 0) return true;
  int requests[2];
  int answers[2];
  if (pipe2(requests, O_CLOEXEC) != 0) return false;
  if (pipe2(answers, O_CLOEXEC) != 0) {
    close(requests[0]);
    close(requests[1]);
    return false;
  }
  pid_t program = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    // Only the two pipe ends and stderr stay open: a copy of anything else
    // (an X connection, the program's output) must end with the program.
    signal(SIGINT, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    int guardRequests = fcntl(requests[0], F_DUPFD, 3);  // clear of 0..2, even if those were closed
    int guardAnswers = fcntl(answers[1], F_DUPFD, 3);
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
    }
    CloseAllBut(guardRequests, guardAnswers);
    RunGuard(program, guardRequests, guardAnswers);
  }
  close(requests[0]);
  close(answers[1]);
  if (pid < 0) {
    close(requests[1]);
    close(answers[0]);
    return false;
  }
  requestFd = requests[1];
  answerFd = answers[0];
  guardPid = pid;
  pthread_atfork(nullptr, nullptr, AfterForkInChild);
  std::atexit(ReapGuard);
  return true;
}

void GuardDesktopMode() {
  if (requestFd < 0) return;
  Send('R');
  pollfd wait{answerFd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&wait, 1, kAnswerWaitMs);
  } while (ready < 0 && errno == EINTR);
  char answer = 0;
  if (ready > 0 && read(answerFd, &answer, 1) == 1 && (answer == 'y' || answer == '-')) return;
  std::fprintf(stderr, "varngl platform: the desktop guard could not record the screen\n");
}

void ReleaseDesktopMode() { Send('F'); }

void AskGuardToEndBoxes() {
  if (requestFd < 0) return;
  int saved = errno;
  char request = 'B';
  ssize_t ignored = write(requestFd, &request, 1);
  (void)ignored;
  errno = saved;
}

}  // namespace varngl_platform
