// Seeing what the running program's cube shows: the shipped pictures' own
// mean colours (decoded by ImageMagick, not by our reader) against the colour
// of the unturned cube's front face in a screenshot.
#pragma once

#include <array>
#include <string>

#include "x_session.h"

namespace view {

using Colour = std::array<double, 3>;  // mean red, green, blue, 0..255

// The six shipped pictures' mean colours over the part of each that the
// sampled square of the face shows, by slot; loaded is false when a file
// could not be decoded, and error says why.
struct PictureSet {
  Colour mean[6];
  bool loaded = false;
  std::string error;
};
// The built Data/ folder, and the pictures in it.
std::string BuiltData();
PictureSet LoadShippedPictures();

// Mean colour of the sampled square around the centre of the unturned
// cube's front face, in the 640 x 480 area `client`.
Colour FaceColour(const xs::Picture& screen, const xs::Geometry& client);

// Mean brightness of a band across the top and across the bottom of the
// sampled square; their ratio shows where the light stands.
struct Bands {
  double top, bottom;
};
Bands FaceBands(const xs::Picture& screen, const xs::Geometry& client);

// Brightness of `face` against the picture's mean: the light's share, the same
// for every picture at one light position.
double LightShare(const Colour& face, const Colour& picture);

// The slot whose picture, lit by `share`, comes nearest `face`.
int NearestSlot(const PictureSet& set, const Colour& face, double share);

// Red, green and blue as parts of their sum: the same for a picture and its
// lit image under the white light.
Colour Chroma(const Colour& c);

// The lit grey of the untextured cube: bright enough, channels alike.
bool IsLitGrey(const Colour& face);

// Saves `area` of the screen as a PNG (through ImageMagick); false on
// failure, with ImageMagick's message in *error when asked for.
bool SavePng(const xs::Picture& screen, const xs::Geometry& area, const std::string& path,
             std::string* error = nullptr);

}  // namespace view
