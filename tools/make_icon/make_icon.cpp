// Writes the program's icon, drawn by icon_art.cpp, in the sizes a desktop
// and Windows want:
//   make_icon OUTDIR
// gives OUTDIR/hicolor/NxN/apps/varngl.png (the icon theme's layout) and
// OUTDIR/varngl.ico. The output is the same on every run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "bmp_writer.h"
#include "icon_art.h"
#include "icon_files.h"

namespace {

const int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// Explorer's views and the title bar pick from these.
const int kIcoSizes[] = {16, 24, 32, 48, 64, 256};

bool Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (bmpwrite::WriteFile(path.string(), bytes)) return true;
  std::fprintf(stderr, "make_icon: cannot write %s\n", path.string().c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  for (int size : kThemeSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    if (!Write(dir / "hicolor" / folder / "apps" / "varngl.png", icon::EncodePng(icon::DrawIcon(size)))) return 1;
  }
  std::vector<icon::Image> images;
  for (int size : kIcoSizes) images.push_back(icon::DrawIcon(size));
  return Write(dir / "varngl.ico", icon::EncodeIco(images)) ? 0 : 1;
}
