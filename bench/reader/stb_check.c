/* stb_check FILE.bmp: the smallest program that reads a BMP with stb_image
 * and says what it found, as bmpcheck does: "FILE: W x H" and exit 0, or
 * stb_image's reason on standard error and exit 1. The yardstick for
 * bmpcheck as a whole process. */
#include <stdio.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: stb_check FILE.bmp\n", stderr);
    return 2;
  }
  stbi_set_flip_vertically_on_load(1);
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
  if (pixels == NULL) {
    fprintf(stderr, "%s\n", stbi_failure_reason());
    return 1;
  }
  printf("%s: %d x %d\n", argv[1], width, height);
  stbi_image_free(pixels);
  return 0;
}
