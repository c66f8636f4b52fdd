// Reading what the build's makers write: whole files, and the output of a
// peer program (ImageMagick's decoding of a picture, for instance).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "peer.h"

namespace tooltest {

inline std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The command's standard output; a refusal fails the test with the
// command's status and message, and gives no bytes.
inline std::vector<uint8_t> ReadCommand(const std::string& command) {
  const peer::Result result = peer::Run(command);
  EXPECT_TRUE(result.Ok()) << peer::Describe(command, result);
  if (!result.Ok()) return {};
  return {result.out.begin(), result.out.end()};
}

}  // namespace tooltest
