// Files as users bring them under a picture's name, each with what the
// program and bmpcheck must make of it: pictures from common tools (larger
// headers, sides that are not powers of two), a huge sparse file, things
// that are not files. One table for the program's tests and bmpcheck's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "special_files.h"

namespace userfiles {

struct Case {
  std::string name;
  std::vector<uint8_t> bytes;                  // the file
  uint64_t sparseSize = 0;                     // then grown to this many bytes with a hole, unless 0
  std::optional<specialfiles::Kind> notAFile;  // instead of a file
  // The program: the reader's message in one box ("": no box), and the
  // picture the slot shows (width 0: none).
  std::string box;
  bmpwrite::Picture picture;
  // bmpcheck: its line after "FILE: ", and its exit status for this file alone.
  std::string line;
  int status = 0;
};

std::vector<Case> Cases();

// Makes the case's file at `path`, which must not exist; false on failure.
bool Make(const Case& c, const std::string& path);

// What a read may add to a process's peak memory for any of these files, the
// largest being a 300 x 200 picture (the sparse file claims 100 GiB).
constexpr uint64_t kPeakGrowthBytes = uint64_t{64} << 20;

}  // namespace userfiles
