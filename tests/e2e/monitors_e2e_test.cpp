// The built program on desktops of more than one monitor, under openbox
// (tests/xvfb_run.sh): two RandR outputs side by side on Xorg's dummy driver,
// the primary on the left (--screen two-left) or on the right (two-right),
// and one output split into two user-defined monitors (split). As on
// Windows, fullscreen is on the primary monitor: its mode is switched, and
// the box, the fullscreen window and the framed window are all on it; the
// other monitors keep theirs, and every way out puts the screen back as it
// was. Where the window manager sizes the fullscreen window to a monitor of
// its own (the user-defined ones keep their size), the program puts it back
// over the switched mode: the picture is never cut.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "program_run.h"
#include "program_texts.h"

namespace {

using namespace e2e;

std::string Text(const Geometry& g) {
  return std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) + "+" +
         std::to_string(g.y);
}

std::string Describe(const std::vector<xs::Output>& outputs) {
  std::string text;
  for (const xs::Output& o : outputs) {
    text += o.name + (o.primary ? " (primary) " : " ") + Text(o.area) + "; ";
  }
  return text;
}

bool Same(const Geometry& a, const Geometry& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool Inside(const Geometry& inner, const Geometry& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}


class MonitorsRun : public ProgramRunBase {
 protected:
  MonitorsRun() : ProgramRunBase(Data::With) {}

  void SetUp() override {
    ProgramRunBase::SetUp();
    layout_ = xs::RandrLayout();
    outputs_ = xs::Outputs();
    ASSERT_FALSE(outputs_.empty()) << layout_;
    // SDL's display 0, Windows' primary: the output marked primary, else the first.
    primary_ = 0;
    for (size_t i = 0; i < outputs_.size(); ++i)
      if (outputs_[i].primary) primary_ = i;
    switched_ = outputs_[primary_].area;
    switched_.width = 640;
    switched_.height = 480;
  }

  // The start question, on the primary monitor; answered with `key`.
  WindowId StartAnswering(const char* key) {
    Launch();
    const WindowId box = xs::WaitForTitled(texts::kStartQuestion.caption, 20, &process_);
    EXPECT_NE(box, 0u);
    Geometry g;
    EXPECT_TRUE(xs::GetGeometry(box, &g));
    EXPECT_TRUE(Inside(g, outputs_[primary_].area))
        << "the box at " << Text(g) << ", the primary at " << Text(outputs_[primary_].area);
    return StartWith(key);
  }

  // Fullscreen: the primary output alone switched to 640 x 480 at its
  // place, the window exactly over it, the cube in the middle.
  void ExpectFullscreenOnThePrimary(WindowId window) {
    std::vector<xs::Output> now;
    for (int i = 0; i < 50; ++i) {
      now = xs::Outputs();
      if (now.size() == outputs_.size() && Same(now[primary_].area, switched_)) break;
      xs::SleepSeconds(0.1);
    }
    ASSERT_EQ(now.size(), outputs_.size()) << Describe(now);
    for (size_t i = 0; i < now.size(); ++i) {
      EXPECT_EQ(now[i].name, outputs_[i].name);
      EXPECT_TRUE(Same(now[i].area, i == primary_ ? switched_ : outputs_[i].area))
          << "before: " << Describe(outputs_) << "now: " << Describe(now);
    }
    // The window manager's answer to a wrong place may take a moment.
    Geometry g;
    for (int i = 0; i < 30 && xs::GetGeometry(window, &g) && !Same(g, switched_); ++i) xs::SleepSeconds(0.1);
    EXPECT_TRUE(Same(g, switched_)) << "the window is " << Text(g) << ", the switched output " << Text(switched_);
    ExpectCubeCentred(switched_, nullptr, nullptr, 3);
  }

  // Windowed: the frame's corner at the primary's, the screen as it was.
  void ExpectFramedOnThePrimary(WindowId window) {
    ExpectLayoutBack();
    int x = -1, y = -1;
    ASSERT_TRUE(xs::OuterCorner(window, &x, &y));
    EXPECT_EQ(x, outputs_[primary_].area.x);
    EXPECT_EQ(y, outputs_[primary_].area.y);
    Geometry client;
    ASSERT_TRUE(xs::GetGeometry(window, &client));
    EXPECT_EQ(client.width, 640);
    EXPECT_EQ(client.height, 480);
    ExpectCubeCentred(client, nullptr, nullptr, 3);
  }

  // Every output's mode and place, and every monitor, as before the run.
  void ExpectLayoutBack() {
    std::string now;
    for (int i = 0; i < 50 && (now = xs::RandrLayout()) != layout_; ++i) xs::SleepSeconds(0.1);
    EXPECT_EQ(now, layout_);
  }

  std::string layout_;
  std::vector<xs::Output> outputs_;
  size_t primary_ = 0;
  Geometry switched_;
};

TEST_F(MonitorsRun, YesSwitchesThePrimaryAloneF1GoesBothWaysAndEscapePutsItBack) {
  WindowId window = StartAnswering("Return");
  ASSERT_NE(window, 0u);
  ExpectFullscreenOnThePrimary(window);

  window = Toggle(window);
  ASSERT_NE(window, 0u);
  ExpectFramedOnThePrimary(window);

  window = Toggle(window);
  ASSERT_NE(window, 0u);
  ExpectFullscreenOnThePrimary(window);

  ASSERT_TRUE(xs::Press(window, "Escape"));
  EXPECT_EQ(ExitStatus(), 0);
  ExpectLayoutBack();
}

// No shutdown at all: the desktop guard puts every output back.
TEST_F(MonitorsRun, AfterSigkillInFullscreenTheGuardPutsTheScreenBack) {
  const WindowId window = StartAnswering("Return");
  ASSERT_NE(window, 0u);
  ExpectFullscreenOnThePrimary(window);
  ASSERT_EQ(kill(process_.pid, SIGKILL), 0);
  EXPECT_EQ(ExitStatus(), 128 + SIGKILL);
  ExpectLayoutBack();
}

}  // namespace
