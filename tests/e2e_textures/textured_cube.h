// Seeing which picture the running program's cube wears: the shipped
// pictures' own mean colours (decoded by ImageMagick, not by our reader)
// against the colour of the unturned cube's front face in a screenshot.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "e2e_support.h"

namespace textured {

using Colour = std::array<double, 3>;  // mean red, green, blue, 0..255

// The six shipped pictures' mean colours over the part of each that the
// sampled square of the face shows, by slot; loaded is false when a file
// could not be decoded.
struct PictureSet {
  Colour mean[6];
  bool loaded = false;
};
PictureSet LoadShippedPictures();

// Mean colour of the sampled square around the centre of the unturned
// cube's front face, in the 640 x 480 area `client`.
Colour FaceColour(const e2e::Picture& screen, const e2e::Geometry& client);

// Mean brightness of a band across the top and across the bottom of the
// sampled square; their ratio shows where the light stands.
struct Bands {
  double top, bottom;
};
Bands FaceBands(const e2e::Picture& screen, const e2e::Geometry& client);

// Brightness of `face` against the picture's mean: the light's share, the same
// for every picture at one light position.
double LightShare(const Colour& face, const Colour& picture);

// The slot whose picture, lit by `share`, comes nearest `face`.
int NearestSlot(const PictureSet& set, const Colour& face, double share);

// Red, green and blue as parts of their sum: the same for a picture and its
// lit image under the white light.
Colour Chroma(const Colour& c);

// Saves `area` of the screen as a PNG (through ImageMagick); false on failure.
bool SavePng(const e2e::Picture& screen, const e2e::Geometry& area, const std::string& path);

// A varngl run in a working directory holding a copy of the built Data/
// (or none), killed at the end if it still runs.
class TexturedRun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program (from `program`, or the built one) in `workDir`.
  void Launch(const std::string& program = "");
  // Answers the start question with `key` ("Return" Yes, "Escape" No); the
  // window, once it has drawn its first frames.
  e2e::WindowId StartWith(const char* key);
  // Waits for the first frame (it sets the title to the frame rate) and a little more.
  e2e::WindowId Drawing(e2e::WindowId window);
  // The client area, false unless it is 640 x 480.
  bool Client(e2e::WindowId window, e2e::Geometry* client);
  // The face colour now, after giving the program a moment to draw.
  Colour Face(const e2e::Geometry& client);
  // The face colour once it shows `slot`'s picture lit by `share`, or the
  // last one seen when it does not within a few seconds.
  Colour FaceShowing(const e2e::Geometry& client, int slot, double share);
  // Ends the run; its exit status, -1 if it did not end.
  int ExitStatus();

  bool withData_ = true;
  PictureSet pictures_;
  std::string workDir_;
  e2e::Process process_;
};

}  // namespace textured
