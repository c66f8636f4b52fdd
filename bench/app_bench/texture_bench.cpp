// LoadTextureSet on the six shipped pictures, inside a real GL context made
// by the program's own OpenDisplayWindow; beside it the bare reference's
// SDL_LoadBMP path and the reader alone per file, to show where time goes.
// Run from the directory that holds Data/. Each iteration ends with
// glFinish, so an upload the driver defers is still counted; the textures
// are deleted between iterations, outside the timed part.
#include <benchmark/benchmark.h>

#include "winapi_extras.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app_state.h"
#include "bare_scene.h"
#include "display_window.h"
#include "texture_set.h"

namespace {

const char* const kFiles[6] = {"Data/clouds.bmp", "Data/concrete.bmp", "Data/dirt.bmp",
                               "Data/grass.bmp",  "Data/road.bmp",     "Data/water.bmp"};

double Seconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Deletes every texture name the context has handed out so far.
void DeleteTextures(GLuint upTo) {
  for (GLuint name = 1; name <= upTo; ++name) glDeleteTextures(1, &name);
}

void BM_LoadTextureSet(benchmark::State& state) {
  for (auto _ : state) {
    const double start = Seconds();
    const bool loaded = LoadTextureSet();
    glFinish();
    state.SetIterationTime(Seconds() - start);
    if (!loaded) state.SkipWithError("no texture loaded");
    GLuint highest = 0;
    for (GLuint name : AppState.textures) highest = name > highest ? name : highest;
    DeleteTextures(highest);
  }
}
BENCHMARK(BM_LoadTextureSet)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareLoadTextures(benchmark::State& state) {
  for (auto _ : state) {
    const double start = Seconds();
    const int loaded = bare::LoadTextures("Data");
    glFinish();
    state.SetIterationTime(Seconds() - start);
    if (loaded != 6) state.SkipWithError("a picture did not load");
    DeleteTextures(64);  // names are reused once deleted, so the few made stay low
  }
}
BENCHMARK(BM_BareLoadTextures)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReadBitmapFile(benchmark::State& state) {
  const char* file = kFiles[state.range(0)];
  state.SetLabel(file);
  for (auto _ : state) {
    RgbImage* image = ReadBitmapFile(file);
    if (image == nullptr) {
      state.SkipWithError("not read");
      break;
    }
    benchmark::DoNotOptimize(image->pixels);
    std::free(image->pixels);
    std::free(image);
  }
}
BENCHMARK(BM_ReadBitmapFile)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  if (!OpenDisplayWindow("texture_bench", 640, 480, 16, false)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CloseDisplayWindow();
  return 0;
}
