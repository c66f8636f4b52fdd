#include "peer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace peer {

namespace {

void CloseBoth(int fds[2]) {
  for (int i = 0; i < 2; ++i) {
    if (fds[i] >= 0) close(fds[i]);
    fds[i] = -1;
  }
}

}  // namespace

Result Run(const std::string& command, const std::string& input) {
  Result result;
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    result.err = "no pipe for the command";
    CloseBoth(in), CloseBoth(out), CloseBoth(err);
    return result;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // The test may ignore SIGPIPE; the peer and its pipelines must not inherit that.
    signal(SIGPIPE, SIG_DFL);
    if (input.empty()) {
      const int null = open("/dev/null", O_RDONLY);
      dup2(null, 0);
    } else {
      dup2(in[0], 0);
    }
    dup2(out[1], 1);
    dup2(err[1], 2);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]), close(out[1]), close(err[1]);
  if (pid < 0) {
    close(in[1]), close(out[0]), close(err[0]);
    result.err = "the command could not be started";
    return result;
  }
  // Feeding its input and reading both outputs at once: a peer that fills
  // one pipe while we wait on another would wait for good.
  int toPeer = in[1];
  size_t written = 0;
  if (input.empty()) close(toPeer), toPeer = -1;
  else fcntl(toPeer, F_SETFL, O_NONBLOCK);
  int reading = 2;
  while (reading > 0 || toPeer >= 0) {
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {toPeer, POLLOUT, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        (i == 0 ? out[0] : err[0]) = -1;
        --reading;
      }
    }
    if (toPeer >= 0 && (fds[2].revents & (POLLOUT | POLLHUP | POLLERR))) {
      // MSG_NOSIGNAL is for sockets: a peer that stopped reading gives EPIPE
      // here only with SIGPIPE out of the way for this one write.
      sigset_t pipeSignal, before;
      sigemptyset(&pipeSignal);
      sigaddset(&pipeSignal, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
      const ssize_t n = write(toPeer, input.data() + written, input.size() - written);
      if (n < 0 && errno == EPIPE) {
        const timespec none{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none);
      }
      pthread_sigmask(SIG_SETMASK, &before, nullptr);
      if (n > 0) written += static_cast<size_t>(n);
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) close(toPeer), toPeer = -1;
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string Describe(const std::string& command, const Result& result) {
  std::string text = "`" + command + "` ";
  text += result.status < 0 ? "could not be run" : "exited with status " + std::to_string(result.status);
  return text + (result.err.empty() ? std::string(", saying nothing") : ":\n" + result.err);
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace peer
