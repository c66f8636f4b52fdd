// The Wayland session ends under the running program, as when its user logs
// out: the compositor goes, and its XWayland with it (tests/wayland_run.sh).
// The program ends too, at once, with status 1, Xlib's for a lost display.
// On weston, in fullscreen, it hung for good: XWayland destroys the windows
// before it goes, and the X errors that brought came while the mode was
// changed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "program_run.h"

namespace {

class SessionEnd : public e2e::ProgramRunBase {
 protected:
  SessionEnd() : ProgramRunBase(e2e::Data::With) {}
};

TEST_F(SessionEnd, TheProgramEndsWithItsSession) {
  const e2e::WindowId window = StartWith("Return");
  ASSERT_NE(window, 0u);
  const char* end = std::getenv("VARNGL_END_SESSION");
  ASSERT_NE(end, nullptr);
  ASSERT_TRUE(xs::Succeeds(end)) << xs::LastFailure();
  ASSERT_TRUE(xs::WaitForExit(process_, 10)) << "still running without its display";
  EXPECT_EQ(process_.status, 1);
}

}  // namespace
