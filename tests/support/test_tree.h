// Where a test finds the build tree it belongs to and the sources it was
// built from: compiled in, so that a test program started by hand, from any
// folder and with no variables set, finds them as it does under CTest.
#pragma once

#include <string>

namespace tree {

inline std::string BinaryDir() { return VARNGL_TEST_BINARY_DIR; }
inline std::string SourceDir() { return VARNGL_TEST_SOURCE_DIR; }

}  // namespace tree
