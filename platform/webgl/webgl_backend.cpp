// The rasteriser: vertices already transformed and lit (gl_state.h) drawn
// through the page's WebGL 2 context, which does clipping, perspective-
// correct interpolation, texturing as the texture environment says, the
// depth test, culling and blending. The only file that speaks WebGL.
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <vector>

#include "gl_state.h"

namespace varngl_gl {
namespace {

const char kVertexShader[] = R"(#version 300 es
in vec4 position;
in vec4 colour;
in vec4 texcoord;
out vec4 vColour;
out vec4 vTexcoord;
void main() {
  gl_Position = position;
  gl_PointSize = 1.0;
  vColour = colour;
  vTexcoord = texcoord;
})";

// The texture environments: 0 no texture, 1 modulate, 2 replace, 3 decal, 4 blend.
const char kFragmentShader[] = R"(#version 300 es
precision highp float;
in vec4 vColour;
in vec4 vTexcoord;
uniform sampler2D image;
uniform int environment;
uniform bool imageHasAlpha;
uniform vec4 environmentColour;
out vec4 fragment;
void main() {
  vec4 c = vColour;
  if (environment != 0) {
    vec4 t = texture(image, vTexcoord.st / vTexcoord.q);
    if (environment == 1) {
      c *= t;
    } else if (environment == 2) {
      c = vec4(t.rgb, imageHasAlpha ? t.a : c.a);
    } else if (environment == 3) {
      c = vec4(mix(c.rgb, t.rgb, t.a), c.a);
    } else {
      c = vec4(mix(c.rgb, environmentColour.rgb, t.rgb), c.a * t.a);
    }
  }
  fragment = c;
})";

struct Pipeline {
  GLuint program = 0;
  GLuint buffer = 0;
  GLint environment = -1, imageHasAlpha = -1, environmentColour = -1;
};

GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = emscripten_glCreateShader(kind);
  emscripten_glShaderSource(shader, 1, &source, nullptr);
  emscripten_glCompileShader(shader);
  return shader;
}

// Made once, on the first draw; the page's WebGL context lives as long as the page.
Pipeline& ThePipeline() {
  static Pipeline p;
  if (p.program != 0) return p;
  p.program = emscripten_glCreateProgram();
  emscripten_glAttachShader(p.program, Compile(GL_VERTEX_SHADER, kVertexShader));
  emscripten_glAttachShader(p.program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
  emscripten_glBindAttribLocation(p.program, 0, "position");
  emscripten_glBindAttribLocation(p.program, 1, "colour");
  emscripten_glBindAttribLocation(p.program, 2, "texcoord");
  emscripten_glLinkProgram(p.program);
  emscripten_glUseProgram(p.program);
  p.environment = emscripten_glGetUniformLocation(p.program, "environment");
  p.imageHasAlpha = emscripten_glGetUniformLocation(p.program, "imageHasAlpha");
  p.environmentColour = emscripten_glGetUniformLocation(p.program, "environmentColour");
  emscripten_glUniform1i(emscripten_glGetUniformLocation(p.program, "image"), 0);
  emscripten_glGenBuffers(1, &p.buffer);
  emscripten_glBindBuffer(GL_ARRAY_BUFFER, p.buffer);
  const GLsizei stride = sizeof(DrawVertex);
  for (GLuint attribute = 0; attribute < 3; ++attribute) {
    emscripten_glEnableVertexAttribArray(attribute);
    emscripten_glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<const void*>(attribute * 4 * sizeof(float)));
  }
  return p;
}

void Switch(GLenum cap, bool on) { on ? emscripten_glEnable(cap) : emscripten_glDisable(cap); }

GLint WebGlFilter(GLenum filter) { return static_cast<GLint>(filter); }  // the same values in both
GLint WebGlWrap(GLenum wrap) { return wrap == GL_REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE; }

int EnvironmentNumber(GLenum mode) {
  switch (mode) {
    case GL_REPLACE:
      return 2;
    case GL_DECAL:
      return 3;
    case GL_BLEND:
      return 4;
    default:
      return 1;
  }
}

void ApplyRasterState(const State& s) {
  emscripten_glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
  Switch(GL_DEPTH_TEST, s.depthTest);
  emscripten_glDepthFunc(s.depthFunc);
  emscripten_glDepthMask(s.depthMask ? GL_TRUE : GL_FALSE);
  Switch(GL_CULL_FACE, s.cullFace);
  emscripten_glCullFace(s.cullMode);
  emscripten_glFrontFace(s.frontFace);
  Switch(GL_BLEND, s.blend);
  emscripten_glBlendFunc(s.blendSource, s.blendDestination);
}

}  // namespace

void BackendDraw(const State& s, Shape shape, const std::vector<DrawVertex>& vertices) {
  if (!HasCurrentContext()) return;
  Pipeline& p = ThePipeline();
  emscripten_glUseProgram(p.program);
  ApplyRasterState(s);
  const Texture* texture = ActiveTexture(s);
  if (texture != nullptr && texture->backend != 0) {
    emscripten_glActiveTexture(GL_TEXTURE0);
    emscripten_glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture->backend));
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, WebGlFilter(texture->minFilter));
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, WebGlFilter(texture->magFilter));
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WebGlWrap(texture->wrapS));
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WebGlWrap(texture->wrapT));
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(texture->levels.size() - 1));
    const GLenum base = texture->levels[0].base;
    emscripten_glUniform1i(p.environment, EnvironmentNumber(s.textureEnvMode));
    emscripten_glUniform1i(p.imageHasAlpha, base == GL_RGBA || base == GL_LUMINANCE_ALPHA);
    emscripten_glUniform4fv(p.environmentColour, 1, s.textureEnvColour);
  } else {
    emscripten_glUniform1i(p.environment, 0);
  }
  emscripten_glBindBuffer(GL_ARRAY_BUFFER, p.buffer);
  emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(DrawVertex)),
                          vertices.data(), GL_STREAM_DRAW);
  const GLenum mode = shape == Shape::Triangles ? GL_TRIANGLES : shape == Shape::Lines ? GL_LINES : GL_POINTS;
  emscripten_glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
}

void BackendClear(const State& s, GLbitfield mask) {
  if (!HasCurrentContext() || mask == 0) return;
  // A clear reaches the whole drawing area, whatever the viewport.
  emscripten_glClearColor(s.clearColour[0], s.clearColour[1], s.clearColour[2], s.clearColour[3]);
  emscripten_glClearDepthf(s.clearDepth);
  emscripten_glDepthMask(s.depthMask ? GL_TRUE : GL_FALSE);
  emscripten_glClear(mask);
}

void BackendTexImage(Texture& texture, int level, const TextureLevel& image, const std::vector<uint8_t>& texels) {
  if (!HasCurrentContext()) return;
  if (texture.backend == 0) {
    GLuint name = 0;
    emscripten_glGenTextures(1, &name);
    texture.backend = name;
  }
  emscripten_glActiveTexture(GL_TEXTURE0);
  emscripten_glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture.backend));
  emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Unsized luminance and RGB(A) formats with unsigned bytes: WebGL 2 takes
  // them as GL 1.1 defines them, any size.
  emscripten_glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(image.base), image.width, image.height, 0,
                          image.base, GL_UNSIGNED_BYTE, texels.empty() ? nullptr : texels.data());
}

void BackendDeleteTexture(Texture& texture) {
  if (texture.backend == 0) return;
  GLuint name = static_cast<GLuint>(texture.backend);
  emscripten_glDeleteTextures(1, &name);
  texture.backend = 0;
}

void BackendReadPixels(int x, int y, int width, int height, GLenum format, GLenum, void* pixels) {
  if (!HasCurrentContext()) return;
  // WebGL always reads RGBA bytes; the caller's format and alignment after.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  emscripten_glPixelStorei(GL_PACK_ALIGNMENT, 1);
  emscripten_glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  const int components = format == GL_RGBA ? 4 : 3;
  const int alignment = Gl().packAlignment;
  const size_t rowBytes = static_cast<size_t>(width) * components;
  const size_t stride = (rowBytes + alignment - 1) / alignment * alignment;
  uint8_t* out = static_cast<uint8_t*>(pixels);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const uint8_t* from = &rgba[(static_cast<size_t>(row) * width + column) * 4];
      uint8_t* to = out + row * stride + static_cast<size_t>(column) * components;
      for (int k = 0; k < components; ++k) to[k] = from[k];
    }
  }
}

void BackendFinish() {
  if (HasCurrentContext()) emscripten_glFinish();
}

}  // namespace varngl_gl
