// ReadBitmapFile beside stb_image's stbi_load (flipped to bottom row first,
// as our record is) and SDL2's SDL_LoadBMP converted to 24-bit RGB, on files
// this program writes with our BMP writer; a memcpy of the output size into
// an already-touched buffer is the limit. Throughput is bytes of RGB output.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bitmap_reader.h"
#include "bmp_writer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

namespace {

struct BenchFile {
  const char* name;
  int width;
  int height;
  int bitCount;
  bmpwrite::Compression compression;
  int colors;  // distinct colours in the picture; 0 = any
  std::string path;
};

std::vector<BenchFile>& Files() {
  static std::vector<BenchFile> files = {
      {"24bit_2048", 2048, 2048, 24, bmpwrite::Compression::None, 0, ""},
      {"8bit_2048", 2048, 2048, 8, bmpwrite::Compression::None, 256, ""},
      {"rle8_2048", 2048, 2048, 8, bmpwrite::Compression::Rle8, 64, ""},
      {"1bit_4096", 4096, 4096, 1, bmpwrite::Compression::None, 2, ""},
      {"32bit_2048", 2048, 2048, 32, bmpwrite::Compression::None, 0, ""},
  };
  return files;
}

// Photograph-like for the direct colours; bands of one colour for palettes,
// runs of a few to a few dozen pixels, as in a painted texture.
bmpwrite::Picture MakePicture(const BenchFile& f) {
  bmpwrite::Picture p;
  p.width = f.width;
  p.height = f.height;
  p.rgb.resize(3 * static_cast<size_t>(f.width) * f.height);
  uint32_t seed = 12345;
  size_t i = 0;
  for (int y = 0; y < f.height; ++y) {
    int run = 0;
    uint32_t index = 0;
    for (int x = 0; x < f.width; ++x, i += 3) {
      seed = seed * 1103515245u + 12345u;
      if (f.colors == 0) {
        p.rgb[i] = static_cast<uint8_t>(x + (seed >> 28));
        p.rgb[i + 1] = static_cast<uint8_t>(y + (seed >> 24));
        p.rgb[i + 2] = static_cast<uint8_t>((x ^ y) + (seed >> 20));
        continue;
      }
      if (run == 0) {
        run = 1 + static_cast<int>((seed >> 16) % (f.colors > 2 ? 40 : 7));
        index = (seed >> 8) % static_cast<uint32_t>(f.colors);
      }
      --run;
      p.rgb[i] = static_cast<uint8_t>(index * 37);
      p.rgb[i + 1] = static_cast<uint8_t>(index * 11 + 3);
      p.rgb[i + 2] = static_cast<uint8_t>(255 - index);
    }
  }
  return p;
}

std::string& Dir() {
  static std::string dir;
  return dir;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

size_t OutputBytes(const BenchFile& f) { return 3 * static_cast<size_t>(f.width) * f.height; }

void BM_ReadBitmapFile(benchmark::State& state, const BenchFile* f) {
  for (auto _ : state) {
    RgbImage* image = ReadBitmapFile(f->path.c_str());
    if (image == nullptr) {
      state.SkipWithError("ReadBitmapFile failed");
      break;
    }
    benchmark::DoNotOptimize(image->pixels[0]);
    free(image->pixels);
    free(image);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * OutputBytes(*f)));
}

void BM_StbLoad(benchmark::State& state, const BenchFile* f) {
  stbi_set_flip_vertically_on_load(1);
  for (auto _ : state) {
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(f->path.c_str(), &w, &h, &n, 3);
    if (pixels == nullptr) {
      state.SkipWithError(("stb_image: " + std::string(stbi_failure_reason())).c_str());
      break;
    }
    benchmark::DoNotOptimize(pixels[0]);
    stbi_image_free(pixels);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * OutputBytes(*f)));
}

void BM_SdlLoadBmp(benchmark::State& state, const BenchFile* f) {
  for (auto _ : state) {
    SDL_Surface* loaded = SDL_LoadBMP(f->path.c_str());
    SDL_Surface* rgb = loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    if (rgb == nullptr) {
      state.SkipWithError(("SDL2: " + std::string(SDL_GetError())).c_str());
      SDL_FreeSurface(loaded);
      break;
    }
    benchmark::DoNotOptimize(static_cast<uint8_t*>(rgb->pixels)[0]);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * OutputBytes(*f)));
}

void BM_Memcpy(benchmark::State& state, const BenchFile* f) {
  size_t bytes = OutputBytes(*f);
  std::vector<uint8_t> from(bytes, 1), to(bytes, 2);  // both touched before timing
  for (auto _ : state) {
    memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Our reader and stb_image must deliver the same pixels, or the race is unfair.
bool SameAsStb(const BenchFile& f) {
  RgbImage* ours = ReadBitmapFile(f.path.c_str());
  stbi_set_flip_vertically_on_load(1);
  int w = 0, h = 0, n = 0;
  stbi_uc* theirs = stbi_load(f.path.c_str(), &w, &h, &n, 3);
  bool same = ours != nullptr && (theirs == nullptr || memcmp(ours->pixels, theirs, OutputBytes(f)) == 0);
  if (theirs != nullptr) stbi_image_free(theirs);
  if (ours != nullptr) {
    free(ours->pixels);
    free(ours);
  }
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/varngl_reader_bench_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  Dir() = pattern;
  for (BenchFile& f : Files()) {
    bmpwrite::Encoding e;
    e.bitCount = f.bitCount;
    e.compression = f.compression;
    std::string error;
    std::vector<uint8_t> bytes = bmpwrite::Encode(MakePicture(f), e, &error);
    f.path = Dir() + "/" + f.name + ".bmp";
    if (bytes.empty() || !bmpwrite::WriteFile(f.path, bytes)) {
      fprintf(stderr, "reader_bench: cannot make %s: %s\n", f.name, error.c_str());
      return 1;
    }
    if (!SameAsStb(f)) {
      fprintf(stderr, "reader_bench: %s: our pixels differ from stb_image's\n", f.name);
      return 1;
    }
    benchmark::RegisterBenchmark((std::string("ReadBitmapFile/") + f.name).c_str(), BM_ReadBitmapFile, &f);
    benchmark::RegisterBenchmark((std::string("stbi_load/") + f.name).c_str(), BM_StbLoad, &f);
    benchmark::RegisterBenchmark((std::string("SDL_LoadBMP/") + f.name).c_str(), BM_SdlLoadBmp, &f);
    benchmark::RegisterBenchmark((std::string("memcpy/") + f.name).c_str(), BM_Memcpy, &f);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  nftw(Dir().c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  return 0;
}
