#include "textured_cube.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace textured {
namespace {

const char* const kFiles[6] = {"clouds.bmp", "concrete.bmp", "dirt.bmp", "grass.bmp", "road.bmp", "water.bmp"};

// The front face of the unturned cube spans 2 units at 7 units' distance under
// a 45-degree field of view: 165.6 pixels on a 480-pixel-high view, centred.
constexpr double kFaceHalf = 82.8;
constexpr int kSampleHalf = 50;  // the square sampled, well inside the face

std::string BuiltData() {
  const char* dir = std::getenv("VARNGL_BINARY_DIR");
  return std::string(dir ? dir : ".") + "/Data";
}

}  // namespace

PictureSet LoadShippedPictures() {
  PictureSet set;
  set.loaded = true;
  for (int slot = 0; slot < 6; ++slot) {
    e2e::Picture p;
    const std::string path = BuiltData() + "/" + kFiles[slot];
    if (!e2e::ParsePpm(e2e::Shell("convert 'BMP:" + path + "' -depth 8 ppm:- 2>/dev/null"), &p)) {
      set.loaded = false;
      continue;
    }
    // The texels under the sampled square: the same share of the picture.
    const double share = kSampleHalf / kFaceHalf / 2;
    const int x0 = static_cast<int>(std::lround(p.width * (0.5 - share)));
    const int x1 = static_cast<int>(std::lround(p.width * (0.5 + share)));
    const int y0 = static_cast<int>(std::lround(p.height * (0.5 - share)));
    const int y1 = static_cast<int>(std::lround(p.height * (0.5 + share)));
    Colour sum = {0, 0, 0};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 3; ++c) sum[c] += p.At(x, y)[c];
    const double n = static_cast<double>(x1 - x0) * (y1 - y0);
    set.mean[slot] = {sum[0] / n, sum[1] / n, sum[2] / n};
  }
  return set;
}

Colour FaceColour(const e2e::Picture& screen, const e2e::Geometry& client) {
  Colour sum = {0, 0, 0};
  const int cx = client.x + client.width / 2, cy = client.y + client.height / 2;
  for (int y = cy - kSampleHalf; y < cy + kSampleHalf; ++y)
    for (int x = cx - kSampleHalf; x < cx + kSampleHalf; ++x)
      for (int c = 0; c < 3; ++c) sum[c] += screen.At(x, y)[c];
  const double n = 4.0 * kSampleHalf * kSampleHalf;
  return {sum[0] / n, sum[1] / n, sum[2] / n};
}

Bands FaceBands(const e2e::Picture& screen, const e2e::Geometry& client) {
  const int cx = client.x + client.width / 2, cy = client.y + client.height / 2;
  constexpr int kBand = 20;  // rows in each band
  auto band = [&](int top) {
    double sum = 0;
    for (int y = top; y < top + kBand; ++y)
      for (int x = cx - kSampleHalf; x < cx + kSampleHalf; ++x) sum += screen.At(x, y)[0] + screen.At(x, y)[1] + screen.At(x, y)[2];
    return sum / (2.0 * kSampleHalf * kBand);
  };
  return {band(cy - kSampleHalf), band(cy + kSampleHalf - kBand)};
}

double LightShare(const Colour& face, const Colour& picture) {
  return (face[0] + face[1] + face[2]) / (picture[0] + picture[1] + picture[2]);
}

int NearestSlot(const PictureSet& set, const Colour& face, double share) {
  int best = -1;
  double bestDistance = 0;
  for (int slot = 0; slot < 6; ++slot) {
    double d = 0;
    for (int c = 0; c < 3; ++c) d += std::pow(face[c] - share * set.mean[slot][c], 2);
    if (best < 0 || d < bestDistance) best = slot, bestDistance = d;
  }
  return best;
}

Colour Chroma(const Colour& c) {
  const double sum = c[0] + c[1] + c[2];
  if (sum <= 0) return {0, 0, 0};
  return {c[0] / sum, c[1] / sum, c[2] / sum};
}

bool SavePng(const e2e::Picture& screen, const e2e::Geometry& area, const std::string& path) {
  std::string ppm = "P6\n" + std::to_string(area.width) + " " + std::to_string(area.height) + "\n255\n";
  for (int y = area.y; y < area.y + area.height; ++y)
    ppm.append(reinterpret_cast<const char*>(screen.At(area.x, y)), 3 * static_cast<size_t>(area.width));
  FILE* pipe = popen(("convert ppm:- 'PNG24:" + path + "' 2>/dev/null").c_str(), "w");
  if (!pipe) return false;
  const bool written = std::fwrite(ppm.data(), 1, ppm.size(), pipe) == ppm.size();
  return pclose(pipe) == 0 && written;
}

void TexturedRun::SetUp() {
  pictures_ = LoadShippedPictures();
  ASSERT_TRUE(pictures_.loaded) << "the built Data/ is needed: " << BuiltData();
  workDir_ = e2e::MakeWorkDir();
  ASSERT_FALSE(workDir_.empty());
}

void TexturedRun::Launch(const std::string& program) {
  if (withData_) {
    ASSERT_EQ(std::system(("cp -r '" + BuiltData() + "' '" + workDir_ + "/Data'").c_str()), 0);
  }
  process_ = e2e::Start(program.empty() ? e2e::VarnglPath() : program, workDir_);
  ASSERT_GT(process_.pid, 0);
}

void TexturedRun::TearDown() {
  if (HasFailure()) {
    std::cerr << "windows at the end:\n"
              << e2e::Shell("xwininfo -root -tree 2>/dev/null | grep '\"' | grep -v 'has no name'") << "\n";
  }
  e2e::Kill(process_);
  if (HasFailure()) std::cerr << "varngl output:\n" << e2e::ReadLog(process_) << "\n";
  if (!workDir_.empty()) std::system(("rm -rf '" + workDir_ + "'").c_str());
}

e2e::WindowId TexturedRun::StartWith(const char* key) {
  if (process_.pid <= 0) Launch();
  EXPECT_TRUE(e2e::AnswerBox("Start FullScreen?", key, 20, &process_));
  return Drawing(e2e::WaitForMainWindow(20, &process_));
}

e2e::WindowId TexturedRun::Drawing(e2e::WindowId window) {
  if (window == 0) return 0;
  e2e::WaitForName(window, "^FPS: [0-9]+$", 20);
  e2e::SleepSeconds(0.2);
  return window;
}

bool TexturedRun::Client(e2e::WindowId window, e2e::Geometry* client) {
  return e2e::GetGeometry(window, client) && client->width == 640 && client->height == 480;
}

Colour TexturedRun::Face(const e2e::Geometry& client) {
  e2e::SleepSeconds(0.3);
  e2e::Picture screen;
  if (!e2e::Screenshot(&screen)) return {-1, -1, -1};
  return FaceColour(screen, client);
}

Colour TexturedRun::FaceShowing(const e2e::Geometry& client, int slot, double share) {
  Colour face = Face(client);
  for (int i = 0; i < 20 && NearestSlot(pictures_, face, share) != slot; ++i) face = Face(client);
  return face;
}

int TexturedRun::ExitStatus() { return e2e::WaitForExit(process_, 20) ? process_.status : -1; }

}  // namespace textured
