// Running a peer: what a test reads of it must be what it did.
#include "peer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Peer, KeepsStatusOutputAndMessageApart) {
  const struct {
    const char* command;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {"echo picture; echo refused >&2; exit 1", 1, "picture\n", "refused\n"},
      {"printf done", 0, "done", ""},
      {"kill -TERM $$", 128 + 15, "", ""},
      {"no-such-program-here", 127, "", nullptr},  // the shell's message
  };
  for (const auto& c : cases) {
    const peer::Result r = peer::Run(c.command);
    EXPECT_EQ(r.status, c.status) << c.command;
    EXPECT_EQ(r.out, c.out) << c.command;
    if (c.err) {
      EXPECT_EQ(r.err, c.err) << c.command;
    }
  }
  EXPECT_NE(peer::Describe("no-such-program-here", peer::Run("no-such-program-here")).find("status 127"),
            std::string::npos);
}

// Megabytes each way at once: a peer that fills one pipe while its input is
// still being written must not wait for good.
TEST(Peer, FeedsInputWhileReadingBothOutputs) {
  const std::string input(4 << 20, 'x');
  const peer::Result r = peer::Run("tee /dev/stderr", input);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.size(), input.size());
  EXPECT_EQ(r.err.size(), input.size());
  // A peer that stops reading early: its input is cut short, not the test.
  const peer::Result early = peer::Run("head -c 10", input);
  EXPECT_EQ(early.status, 0);
  EXPECT_EQ(early.out, std::string(10, 'x'));
  EXPECT_EQ(peer::Quote("it's"), "'it'\\''s'");
}

}  // namespace
