/*
 * Makes things that are not regular files, and runs child processes that keep changing a file
 * while a test reads it. StartRewriting and StartAlternating return in the parent at once, and
 * their children loop until StopRewriting kills and reaps them, so each id they return has to be
 * handed to it.
 */
#include "special_files.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace specialfiles {

const char* Name(Kind kind) {
  switch (kind) {
    case Kind::Folder: return "folder";
    case Kind::Fifo: return "FIFO";
    case Kind::Socket: return "socket";
    case Kind::Device: return "device";
  }
  return "?";
}

bool Make(Kind kind, const std::string& path) {
  switch (kind) {
    case Kind::Folder: return mkdir(path.c_str(), 0755) == 0;
    case Kind::Fifo: return mkfifo(path.c_str(), 0644) == 0;
    case Kind::Device: return symlink("/dev/null", path.c_str()) == 0;
    case Kind::Socket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // The terminating zero must fit as well: with Linux's 108-byte sun_path the longest path is
      // 107 characters.
      if (path.size() >= sizeof address.sun_path) return false;
      memcpy(address.sun_path, path.c_str(), path.size() + 1);
      int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      if (fd < 0) return false;
      // The bound name stays in the file system after the socket closes.
      bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      close(fd);
      return bound;
    }
  }
  return false;
}

pid_t StartRewriting(const std::string& path, const std::vector<uint8_t>& bytes, int pauseMicroseconds) {
  pid_t writer = fork();
  if (writer != 0) return writer;
  // The child: no test code, no exit handlers.
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  for (;;) {
    // Between the cut and the end of the write a reader finds the file empty or partly filled. A
    // failed step ends the child with status 1, which StopRewriting reports as false.
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
      _exit(1);
    }
    usleep(static_cast<useconds_t>(pauseMicroseconds));
  }
}

pid_t StartAlternating(const std::string& path, const std::vector<uint8_t>& first, const std::vector<uint8_t>& second,
                       int pauseMicroseconds) {
  pid_t writer = fork();
  if (writer != 0) return writer;
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  // Nothing is cut here, so a shorter second content would leave the tail of the first behind it.
  for (const std::vector<uint8_t>* bytes = &first;; bytes = bytes == &first ? &second : &first) {
    if (fd < 0 || pwrite(fd, bytes->data(), bytes->size(), 0) != static_cast<ssize_t>(bytes->size())) _exit(1);
    usleep(static_cast<useconds_t>(pauseMicroseconds));
  }
}

bool StopRewriting(pid_t writer) {
  // kill treats 0 and negative ids as process groups or as every process it may signal, so a
  // failed fork's -1 must stop here.
  if (writer <= 0) return false;
  kill(writer, SIGKILL);
  int status = 0;
  return waitpid(writer, &status, 0) == writer && WIFSIGNALED(status);
}

}  // namespace specialfiles
