// Files that are not what a reader expects: things that are not regular
// files, made under a picture's name (a folder, a FIFO, a UNIX socket and a
// device, a link to /dev/null; a FIFO without a writer blocks whoever opens
// it to read, for good), and a file another process keeps cutting short.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace specialfiles {

enum class Kind { Folder, Fifo, Socket, Device };
inline constexpr Kind kKinds[] = {Kind::Folder, Kind::Fifo, Kind::Socket, Kind::Device};

const char* Name(Kind kind);
// Makes `path` (which must not exist) one of them; false on failure.
bool Make(Kind kind, const std::string& path);

// A second process that cuts `path` (an existing file) to nothing and writes
// `bytes` into it again, for ever, resting `pauseMicroseconds` after each
// round so that readers also find it whole. Returns its id, or -1.
pid_t StartRewriting(const std::string& path, const std::vector<uint8_t>& bytes, int pauseMicroseconds);
// A second process that writes `first` and `second` (of one size) over the
// file at `path` in turn, in place, as an editor saves, for ever, resting
// `pauseMicroseconds` after each. Returns its id, or -1.
pid_t StartAlternating(const std::string& path, const std::vector<uint8_t>& first, const std::vector<uint8_t>& second,
                       int pauseMicroseconds);
// Ends either; true when it was still at work.
bool StopRewriting(pid_t writer);

}  // namespace specialfiles
