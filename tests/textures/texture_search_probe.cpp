// texture_search_probe [--no-module-name] NAME...
// Loads each NAME with LoadTextureImage, as the texture set does, and prints
// "NAME: W x H" or "NAME: none", then a line "box: TEXT" for each message box
// the reader asked for (answered with OK through the seam). With
// --no-module-name, GetModuleFileNameA fails. The search test copies this
// program into folders of its own, so that "beside the program" is a place
// the test lays out.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "seam.h"
#include "texture_set.h"

int main(int argc, char** argv) {
  seam::Reset();
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--no-module-name") == 0) {
    seam::FailAlways("GetModuleFileNameA");
    first = 2;
  }
  for (int i = first; i < argc; ++i) {
    for (int box = 0; box < 4; ++box) seam::QueueBoxAnswer(IDOK);
    RgbImage* image = LoadTextureImage(argv[i]);
    if (image != nullptr) {
      std::printf("%s: %d x %d\n", argv[i], image->width, image->height);
      std::free(image->pixels);
      std::free(image);
    } else {
      std::printf("%s: none\n", argv[i]);
    }
  }
  for (const seam::BoxRecord& box : seam::Boxes()) std::printf("box: %s\n", box.text.c_str());
  return 0;
}
