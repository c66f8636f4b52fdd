// Reading what the build's makers write: whole files, and the output of a
// command (ImageMagick's decoding of a picture, for instance).
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tooltest {

inline std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> ReadCommand(const std::string& command) {
  std::vector<uint8_t> out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    uint8_t buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.insert(out.end(), buffer, buffer + got);
    pclose(pipe);
  }
  return out;
}

}  // namespace tooltest
