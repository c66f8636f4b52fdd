// Texture images as the GL keeps them: the caller's pixels (rows padded to
// the unpack alignment) taken to the components of the internal format, so
// that the back end uploads them as they are. Internal formats 1 to 4 are
// the GL 1.0 names of luminance, luminance-alpha, RGB and RGBA; a colour
// becomes luminance by its red component, as the GL converts it.
#include <cstring>

#include "gl_state.h"

namespace varngl_gl {
namespace {

struct SourceFormat {
  GLenum format;
  int components;
  // Where red, green, blue and alpha come from in one source pixel (-1: 0
  // for a colour, full for alpha; 'L': the luminance, to every colour).
  int red, green, blue, alpha;
};

const int kLuminance = 100;

const SourceFormat kSourceFormats[] = {
    {GL_RGB, 3, 0, 1, 2, -1},
    {GL_RGBA, 4, 0, 1, 2, 3},
    {GL_LUMINANCE, 1, kLuminance, kLuminance, kLuminance, -1},
    {GL_LUMINANCE_ALPHA, 2, kLuminance, kLuminance, kLuminance, 1},
    {GL_ALPHA, 1, -1, -1, -1, 0},
    {GL_RED, 1, 0, -1, -1, -1},
    {GL_GREEN, 1, -1, 0, -1, -1},
    {GL_BLUE, 1, -1, -1, 0, -1},
};

const SourceFormat* FindSource(GLenum format) {
  for (const SourceFormat& f : kSourceFormats) {
    if (f.format == format) return &f;
  }
  return nullptr;
}

struct InternalName {
  GLint name;
  GLenum base;
};

const InternalName kInternalNames[] = {
    {1, GL_LUMINANCE},
    {2, GL_LUMINANCE_ALPHA},
    {3, GL_RGB},
    {4, GL_RGBA},
    {GL_LUMINANCE, GL_LUMINANCE},
    {GL_LUMINANCE4, GL_LUMINANCE},
    {GL_LUMINANCE8, GL_LUMINANCE},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA},
    {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA},
    {GL_RGB, GL_RGB},
    {GL_R3_G3_B2, GL_RGB},
    {GL_RGB4, GL_RGB},
    {GL_RGB5, GL_RGB},
    {GL_RGB8, GL_RGB},
    {GL_RGBA, GL_RGBA},
    {GL_RGBA2, GL_RGBA},
    {GL_RGBA4, GL_RGBA},
    {GL_RGB5_A1, GL_RGBA},
    {GL_RGBA8, GL_RGBA},
};

}  // namespace

GLenum BaseFormat(GLint internalFormat) {
  for (const InternalName& n : kInternalNames) {
    if (n.name == internalFormat) return n.base;
  }
  return 0;
}

int ComponentCount(GLenum base) {
  switch (base) {
    case GL_LUMINANCE:
      return 1;
    case GL_LUMINANCE_ALPHA:
      return 2;
    case GL_RGB:
      return 3;
    default:
      return 4;
  }
}

bool ConvertTexels(int width, int height, GLenum format, GLenum type, const void* pixels, int alignment,
                   GLenum base, std::vector<uint8_t>* texels) {
  const SourceFormat* source = FindSource(format);
  if (source == nullptr) {
    RecordError(GL_INVALID_ENUM);
    return false;
  }
  if (type != GL_UNSIGNED_BYTE) {
    // The one type this layer reads; the GL knows more.
    RecordError(type == GL_BYTE || type == GL_SHORT || type == GL_UNSIGNED_SHORT || type == GL_INT ||
                        type == GL_UNSIGNED_INT || type == GL_FLOAT || type == GL_BITMAP
                    ? GL_INVALID_OPERATION
                    : GL_INVALID_ENUM);
    return false;
  }
  const int count = ComponentCount(base);
  texels->assign(static_cast<size_t>(width) * height * count, 0);
  if (pixels == nullptr) return true;  // storage only: its texels are undefined, zeros here
  const size_t rowBytes = static_cast<size_t>(width) * source->components;
  const size_t stride = (rowBytes + alignment - 1) / alignment * alignment;
  const uint8_t* from = static_cast<const uint8_t*>(pixels);
  uint8_t* to = texels->data();
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = from + y * stride;
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = row + static_cast<size_t>(x) * source->components;
      auto take = [&](int at, uint8_t none) -> uint8_t { return at == kLuminance ? p[0] : at < 0 ? none : p[at]; };
      const uint8_t rgba[4] = {take(source->red, 0), take(source->green, 0), take(source->blue, 0),
                               take(source->alpha, 255)};
      switch (base) {
        case GL_LUMINANCE:
          *to++ = rgba[0];
          break;
        case GL_LUMINANCE_ALPHA:
          *to++ = rgba[0];
          *to++ = rgba[3];
          break;
        case GL_RGB:
          std::memcpy(to, rgba, 3);
          to += 3;
          break;
        default:
          std::memcpy(to, rgba, 4);
          to += 4;
          break;
      }
    }
  }
  return true;
}

const Texture* ActiveTexture(const State& s) {
  if (!s.texture2d) return nullptr;
  auto found = s.textures.find(s.boundTexture);
  if (found == s.textures.end()) return nullptr;
  const Texture& t = found->second;
  if (t.levels.empty() || t.levels[0].width == 0 || t.levels[0].height == 0) return nullptr;
  const bool mipmapped = t.minFilter != GL_NEAREST && t.minFilter != GL_LINEAR;
  if (!mipmapped) return &t;
  // A mipmapped filter needs every level down to 1 x 1, each half the one
  // before, all of one format.
  int width = t.levels[0].width;
  int height = t.levels[0].height;
  for (size_t level = 1; width > 1 || height > 1; ++level) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    if (level >= t.levels.size()) return nullptr;
    const TextureLevel& l = t.levels[level];
    if (l.width != width || l.height != height || l.base != t.levels[0].base) return nullptr;
  }
  return &t;
}

}  // namespace varngl_gl
