// The program's own scene at fixed angles, light heights and pictures, each
// frame written as a PPM file into the working folder: built for the desktop
// (Mesa's OpenGL) and for the page (our OpenGL 1.1 over WebGL), so that the
// browser tests compare the same frames drawn by both.
#include "app_state.h"
#include "display_window.h"
#include "frame_file.h"
#include "scene.h"

namespace {

struct FixedFrame {
  const char* name;
  float angle;   // degrees about (1, 1, 1)
  float lightY;  // the light's height in eye space (the program starts at 4)
  int slot;      // picture; -1: none (the default texture: the lit grey cube)
};

const FixedFrame kFrames[] = {
    // The program's first frame with each picture (Left and Right step through them).
    {"start_clouds", 0, 4, 0},
    {"start_concrete", 0, 4, 1},
    {"start_dirt", 0, 4, 2},
    {"start_grass", 0, 4, 3},
    {"start_road", 0, 4, 4},
    {"start_water", 0, 4, 5},
    {"start_untextured", 0, 4, -1},
    // Turned, with the light at other heights.
    {"grass", 30, 4, 3},
    {"concrete_low_light", 75, 0.5f, 1},
    {"water_light_below", 140, -2, 5},
    {"dirt", 250, 4, 2},
    {"road", 320, 2, 4},
    {"untextured", 50, 4, -1},
    {"untextured_low_light", 75, 0.5f, -1},
};

const int kWidth = 640;
const int kHeight = 480;

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (!OpenDisplayWindow("Fixed frames", kWidth, kHeight, 16, false)) return 1;
  int failures = 0;
  for (const FixedFrame& frame : kFrames) {
    const unsigned int kept = AppState.textures[0];
    AppState.spinAngle = frame.angle;
    AppState.spinSpeed = 0;
    AppState.lightPosition[1] = frame.lightY;
    AppState.leftButtonDown = false;
    AppState.textureIndex = frame.slot < 0 ? 0 : frame.slot;
    if (frame.slot < 0) AppState.textures[0] = 0;
    RenderFrame();
    AppState.textures[0] = kept;
    if (!WriteFrame(frame.name, kWidth, kHeight)) ++failures;
    SwapBuffers(AppState.deviceContext);
  }
  CloseDisplayWindow();
  return failures;
}
