// The OpenGL 1.1 state the browser's GL keeps itself: matrices, the current
// vertex attributes, lights and material, texture objects and the switches
// the rasteriser needs. Vertices are transformed and lit here, on the CPU, as
// a fixed-function pipeline does, and handed to the back end (webgl_backend)
// as triangles, lines or points in clip space with their colours: WebGL only
// rasterises and textures them.
//
// Everything here is plain C++ over the GL's enum values, so the same code
// builds natively, where its tests hold it against Mesa.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace varngl_gl {

// Column-major, as the GL keeps it: element (row r, column c) is m[c * 4 + r].
struct Matrix {
  float m[16];
};
Matrix Identity();
Matrix Multiply(const Matrix& a, const Matrix& b);  // a * b
void Transform(const Matrix& a, const float in[4], float out[4]);

constexpr int kLightCount = 8;
constexpr int kModelviewDepth = 32;
constexpr int kProjectionDepth = 4;
constexpr int kTextureDepth = 4;

struct Light {
  bool enabled = false;
  float ambient[4] = {0, 0, 0, 1};
  float diffuse[4] = {0, 0, 0, 1};   // light 0: white
  float specular[4] = {0, 0, 0, 1};  // light 0: white
  float position[4] = {0, 0, 1, 0};  // eye space, as transformed when set
  float spotDirection[3] = {0, 0, -1};  // eye space
  float spotExponent = 0;
  float spotCutoff = 180;
  float attenuation[3] = {1, 0, 0};  // constant, linear, quadratic
};

struct Material {
  float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
  float specular[4] = {0, 0, 0, 1};
  float emission[4] = {0, 0, 0, 1};
  float shininess = 0;
};

// A vertex as the rasteriser gets it.
struct DrawVertex {
  float clip[4];
  float colour[4];
  float texcoord[4];
};

struct TextureLevel {
  int width = 0, height = 0;
  GLenum base = 0;  // GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB or GL_RGBA: the internal format's components
};

struct Texture {
  std::vector<TextureLevel> levels;  // by level; width 0 where none was given
  GLenum minFilter = GL_NEAREST_MIPMAP_LINEAR;
  GLenum magFilter = GL_LINEAR;
  GLenum wrapS = GL_REPEAT;
  GLenum wrapT = GL_REPEAT;
  uintptr_t backend = 0;  // the back end's object, 0 until it has one
};

struct State {
  GLenum error = GL_NO_ERROR;  // the first error since glGetError last read it

  // Matrices: the stacks' tops are the current matrices.
  GLenum matrixMode = GL_MODELVIEW;
  std::vector<Matrix> modelview{Identity()};
  std::vector<Matrix> projection{Identity()};
  std::vector<Matrix> texture{Identity()};

  // The current attributes, which each vertex takes.
  float colour[4] = {1, 1, 1, 1};
  float normal[3] = {0, 0, 1};
  float texcoord[4] = {0, 0, 0, 1};

  // Lighting.
  bool lighting = false;
  Light lights[kLightCount];
  Material material;  // front and back alike: two-sided lighting is not offered
  float modelAmbient[4] = {0.2f, 0.2f, 0.2f, 1};
  bool localViewer = false;
  bool normalize = false;
  GLenum shadeModel = GL_SMOOTH;

  // Immediate mode: the vertices since glBegin, transformed and lit.
  bool inBegin = false;
  GLenum primitive = 0;
  std::vector<DrawVertex> vertices;

  // What the rasteriser needs.
  bool depthTest = false;
  GLenum depthFunc = GL_LESS;
  bool depthMask = true;
  bool cullFace = false;
  GLenum cullMode = GL_BACK;
  GLenum frontFace = GL_CCW;
  bool blend = false;
  GLenum blendSource = GL_ONE;
  GLenum blendDestination = GL_ZERO;
  bool texture2d = false;
  GLenum textureEnvMode = GL_MODULATE;
  float textureEnvColour[4] = {0, 0, 0, 0};
  int viewport[4] = {0, 0, 0, 0};
  float clearColour[4] = {0, 0, 0, 0};
  float clearDepth = 1;
  GLenum perspectiveHint = GL_DONT_CARE;

  // Texture objects by name; name 0 is the default texture, always there.
  std::map<GLuint, Texture> textures{{0, Texture{}}};
  GLuint boundTexture = 0;
  std::set<GLuint> reservedNames;  // given by glGenTextures, not bound yet
  GLuint nextTextureName = 1;
  int unpackAlignment = 4;
  int packAlignment = 4;
};

// The current context's state; with no context current, a scratch state
// that the back end never draws from.
State& Gl();
// True while a context is current: the back end has a WebGL context to use.
bool HasCurrentContext();
// The GL's initial state, with light 0 white.
State InitialState();

// Records `error` unless an earlier one is still unread.
void RecordError(GLenum error);
// False, with GL_INVALID_OPERATION, between glBegin and glEnd.
bool OutsideBeginEnd();

// ---- matrices (matrices.cpp)
std::vector<Matrix>& CurrentStack();
void MultiplyCurrent(const Matrix& by);
Matrix Rotation(float angleDegrees, float x, float y, float z);
Matrix Translation(float x, float y, float z);
Matrix Scaling(float x, float y, float z);
Matrix Frustum(double left, double right, double bottom, double top, double zNear, double zFar);
Matrix Ortho(double left, double right, double bottom, double top, double zNear, double zFar);
// gluPerspective's matrix.
Matrix Perspective(double fovyDegrees, double aspect, double zNear, double zFar);
// The upper 3 x 3 of the inverse of `m`, transposed: what normals are multiplied by.
bool NormalMatrix(const Matrix& m, float out[9]);

// ---- lighting (lighting.cpp)
// The lit colour of a vertex at eye position `eye` with eye-space normal `normal`.
void LightVertex(const State& s, const float eye[4], const float normal[3], float colour[4]);
// glLightfv and glMaterialfv: the error the call makes, GL_NO_ERROR when none.
GLenum SetLight(State& s, GLenum light, GLenum name, const float* values);
GLenum SetMaterial(State& s, GLenum face, GLenum name, const float* values);

// ---- vertices (vertices.cpp)
bool Begin(GLenum mode);
// A vertex with the current attributes.
void Vertex(float x, float y, float z, float w);
void End();
// The vertex as the pipeline makes it, for the current matrices and lights.
DrawVertex ProcessVertex(const State& s, const float object[4]);

enum class Shape { Triangles, Lines, Points };
// Splits a primitive's vertices as the GL draws them (quads and polygons
// into triangles, strips and loops into separate pieces), the flat shading's
// colour copied to every vertex of a piece. False for a mode the GL lacks.
bool Assemble(GLenum mode, GLenum shadeModel, const std::vector<DrawVertex>& in, Shape* shape,
              std::vector<DrawVertex>* out);

// ---- textures (textures.cpp)
// The texels of a glTexImage2D as the internal format `base` keeps them,
// tightly packed; false (with the GL's error) for what it refuses.
bool ConvertTexels(int width, int height, GLenum format, GLenum type, const void* pixels, int alignment,
                   GLenum base, std::vector<uint8_t>* texels);
// GL_LUMINANCE ... GL_RGBA for an internal format (1 to 4, or a base or sized
// name); 0 for one the layer does not know.
GLenum BaseFormat(GLint internalFormat);
int ComponentCount(GLenum base);
// The texture that texturing uses now, or null when texturing is off or the
// bound texture is incomplete (the GL then draws as if texturing were off).
const Texture* ActiveTexture(const State& s);

// ---- the back end (webgl_backend.cpp; a test's own natively)
void BackendDraw(const State& s, Shape shape, const std::vector<DrawVertex>& vertices);
void BackendClear(const State& s, GLbitfield mask);
// Gives the back end the texels of one level; it makes its object on the first.
void BackendTexImage(Texture& texture, int level, const TextureLevel& image, const std::vector<uint8_t>& texels);
void BackendDeleteTexture(Texture& texture);
void BackendReadPixels(int x, int y, int width, int height, GLenum format, GLenum type, void* pixels);
void BackendFinish();

}  // namespace varngl_gl
