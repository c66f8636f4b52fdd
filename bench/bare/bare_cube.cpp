// The bare reference: the program's window, context, textures and frame
// written directly on SDL2 and GL, to measure the program against.
//   bare_cube [--warmup N] [--frames N] [--toggles N]
// Starts windowed, draws N frames after the warm-up, then recreates its
// window, context and textures N times (alternating fullscreen and window,
// one frame between), prints its figures and quits.
#include <SDL.h>
#include <GL/gl.h>

#include <cstdio>

#include "bare_scene.h"
#include "run_report.h"

namespace {

const int kWidth = 640;
const int kHeight = 480;
const char kTitle[] = "Varn's OpenGL Framework";
const char kDataDir[] = "Data";
// The program asks for its window's outer corner at (0, 0); the platform
// hands that corner to SDL, and without a window manager (as here) there is
// no frame, so the client area starts at (0, 0). The same position here, so
// that both swap the same visible part.
const int kWindowedX = 0;
const int kWindowedY = 0;

struct GlAttribute {
  SDL_GLattr attribute;
  int value;
};

// What the program's pixel-format request comes to: double-buffered RGB of
// the 16-bit display with a 16-bit depth buffer and nothing else. The swap
// interval stays at the driver's default, as the program leaves it.
const GlAttribute kAttributes[] = {
    {SDL_GL_DOUBLEBUFFER, 1}, {SDL_GL_DEPTH_SIZE, 16},   {SDL_GL_STENCIL_SIZE, 0}, {SDL_GL_RED_SIZE, 5},
    {SDL_GL_GREEN_SIZE, 6},   {SDL_GL_BLUE_SIZE, 5},     {SDL_GL_ALPHA_SIZE, 0},   {SDL_GL_ACCUM_RED_SIZE, 0},
    {SDL_GL_ACCUM_GREEN_SIZE, 0}, {SDL_GL_ACCUM_BLUE_SIZE, 0}, {SDL_GL_ACCUM_ALPHA_SIZE, 0},
};

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
int64_t lastTitleMs = 0;
int framesSinceTitle = 0;

void Fail(const char* what) { std::fprintf(stderr, "bare_cube: %s: %s\n", what, SDL_GetError()); }

void Close() {
  if (context != nullptr) SDL_GL_DeleteContext(context);
  if (window != nullptr) SDL_DestroyWindow(window);
  context = nullptr;
  window = nullptr;
}

bool Open(bool fullscreen) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  // As the program's window styles come out: a sizing frame in a window.
  flags |= fullscreen ? SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE;
  window = SDL_CreateWindow(kTitle, fullscreen ? 0 : kWindowedX, fullscreen ? 0 : kWindowedY, kWidth, kHeight, flags);
  if (window == nullptr) return Fail("SDL_CreateWindow"), false;
  if (fullscreen) {
    SDL_DisplayMode wanted = {SDL_PIXELFORMAT_RGB565, kWidth, kHeight, 0, nullptr};
    SDL_DisplayMode mode;
    if (SDL_GetClosestDisplayMode(0, &wanted, &mode) == nullptr || SDL_SetWindowDisplayMode(window, &mode) != 0) {
      Fail("display mode");
    }
  }
  context = SDL_GL_CreateContext(window);
  if (context == nullptr) return Fail("SDL_GL_CreateContext"), Close(), false;
  if (SDL_GL_MakeCurrent(window, context) != 0) return Fail("SDL_GL_MakeCurrent"), Close(), false;
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  bare::ResizeScene(kWidth, kHeight);
  bare::SetupScene(kDataDir);
  return true;
}

// The program's loop body: drain the queue, draw, swap, once a second the title.
void Frame() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  bare::RenderFrame();
  ++framesSinceTitle;
  const int64_t nowMs = SDL_GetTicks64();
  if (nowMs - lastTitleMs > 1000) {
    char title[20];
    std::snprintf(title, sizeof(title), "FPS: %d", static_cast<int>(framesSinceTitle * 1000 / (nowMs - lastTitleMs)));
    SDL_SetWindowTitle(window, title);
    lastTitleMs = nowMs;
    framesSinceTitle = 0;
  }
  SDL_GL_SwapWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
  benchrun::Run run;
  if (!benchrun::ParseRun(argc, argv, &run)) return 2;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init"), 1;
  for (const GlAttribute& a : kAttributes) SDL_GL_SetAttribute(a.attribute, a.value);

  benchrun::Report report;
  bool fullscreen = false;
  if (!Open(fullscreen)) return 1;
  Frame();
  report.startupMs = benchrun::MillisecondsSinceLaunch();

  for (int i = 1; i < run.warmupFrames; ++i) Frame();
  const int64_t wall0 = benchrun::WallNs();
  const int64_t cpu0 = benchrun::CpuNs();
  for (int i = 0; i < run.frames; ++i) Frame();
  report.frames = run.frames;
  report.frameWallNs = benchrun::WallNs() - wall0;
  report.frameCpuNs = benchrun::CpuNs() - cpu0;

  for (int i = 0; i < run.toggles; ++i) {
    const int64_t start = benchrun::WallNs();
    Frame();
    Close();
    fullscreen = !fullscreen;
    if (!Open(fullscreen)) return 1;
    report.toggleNs.push_back(benchrun::WallNs() - start);
  }
  if (GLenum error = glGetError(); error != GL_NO_ERROR) std::fprintf(stderr, "bare_cube: GL error 0x%x\n", error);
  Close();
  benchrun::Print(report);
  SDL_Quit();
  return 0;
}
