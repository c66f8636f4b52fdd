// The OpenGL 1.1 and GLU entry points the browser build offers, over the
// state in gl_state.h. Each checks what the GL checks (enums, values, calls
// between glBegin and glEnd) and records the GL's error; glGetError reads it.
//
// Differences from a full OpenGL 1.1: one texture unit with 2D textures of
// unsigned bytes; no display lists, selection, feedback, evaluators, fog,
// stipples, accumulation or stencil; colour material and two-sided lighting
// are not offered. A call the layer lacks does not link, so a program that
// needs one is told at build time.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

#include "gl_context.h"
#include "gl_state.h"

using namespace varngl_gl;

namespace {

// The switches glEnable and glDisable reach; null for a capability the layer lacks.
bool* Capability(State& s, GLenum cap) {
  if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLightCount) return &s.lights[cap - GL_LIGHT0].enabled;
  switch (cap) {
    case GL_LIGHTING:
      return &s.lighting;
    case GL_DEPTH_TEST:
      return &s.depthTest;
    case GL_TEXTURE_2D:
      return &s.texture2d;
    case GL_CULL_FACE:
      return &s.cullFace;
    case GL_BLEND:
      return &s.blend;
    case GL_NORMALIZE:
      return &s.normalize;
    case GL_DITHER: {
      // Dithering changes nothing on an 8-bit-per-channel canvas.
      static bool dither = true;
      return &dither;
    }
    default:
      return nullptr;
  }
}

void SetCapability(GLenum cap, bool on) {
  if (!OutsideBeginEnd()) return;
  bool* flag = Capability(Gl(), cap);
  if (flag == nullptr) {
    RecordError(GL_INVALID_ENUM);
    return;
  }
  *flag = on;
}

bool IsDepthFunction(GLenum f) { return f >= GL_NEVER && f <= GL_ALWAYS; }

bool IsBlendFactor(GLenum f, bool source) {
  switch (f) {
    case GL_ZERO:
    case GL_ONE:
    case GL_SRC_ALPHA:
    case GL_ONE_MINUS_SRC_ALPHA:
    case GL_DST_ALPHA:
    case GL_ONE_MINUS_DST_ALPHA:
      return true;
    case GL_SRC_COLOR:
    case GL_ONE_MINUS_SRC_COLOR:
      return !source;
    case GL_DST_COLOR:
    case GL_ONE_MINUS_DST_COLOR:
    case GL_SRC_ALPHA_SATURATE:
      return source;
    default:
      return false;
  }
}

void LightValues(GLenum light, GLenum name, const GLfloat* values) {
  if (!OutsideBeginEnd()) return;
  GLenum error = SetLight(Gl(), light, name, values);
  if (error != GL_NO_ERROR) RecordError(error);
}

void LightModel(GLenum name, const GLfloat* values) {
  if (!OutsideBeginEnd()) return;
  State& s = Gl();
  switch (name) {
    case GL_LIGHT_MODEL_AMBIENT:
      std::memcpy(s.modelAmbient, values, sizeof(s.modelAmbient));
      break;
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
      s.localViewer = values[0] != 0;
      break;
    case GL_LIGHT_MODEL_TWO_SIDE:
      // Accepted off only: the layer lights the front side.
      if (values[0] != 0) RecordError(GL_INVALID_VALUE);
      break;
    default:
      RecordError(GL_INVALID_ENUM);
  }
}

// glMaterial is allowed between glBegin and glEnd.
void MaterialValues(GLenum face, GLenum name, const GLfloat* values) {
  GLenum error = SetMaterial(Gl(), face, name, values);
  if (error != GL_NO_ERROR) RecordError(error);
}

bool IsTextureTarget(GLenum target) {
  if (target == GL_TEXTURE_2D) return true;
  RecordError(GL_INVALID_ENUM);
  return false;
}

void TexParameter(GLenum target, GLenum name, GLint value) {
  if (!OutsideBeginEnd() || !IsTextureTarget(target)) return;
  Texture& t = Gl().textures[Gl().boundTexture];
  const GLenum v = static_cast<GLenum>(value);
  switch (name) {
    case GL_TEXTURE_MIN_FILTER:
      if (v != GL_NEAREST && v != GL_LINEAR && (v < GL_NEAREST_MIPMAP_NEAREST || v > GL_LINEAR_MIPMAP_LINEAR)) break;
      t.minFilter = v;
      return;
    case GL_TEXTURE_MAG_FILTER:
      if (v != GL_NEAREST && v != GL_LINEAR) break;
      t.magFilter = v;
      return;
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T:
      if (v != GL_REPEAT && v != GL_CLAMP) break;
      (name == GL_TEXTURE_WRAP_S ? t.wrapS : t.wrapT) = v;
      return;
    default:
      break;
  }
  RecordError(GL_INVALID_ENUM);
}

void TexEnv(GLenum target, GLenum name, const GLfloat* values) {
  if (!OutsideBeginEnd()) return;
  State& s = Gl();
  if (target != GL_TEXTURE_ENV) {
    RecordError(GL_INVALID_ENUM);
    return;
  }
  if (name == GL_TEXTURE_ENV_COLOR) {
    std::memcpy(s.textureEnvColour, values, sizeof(s.textureEnvColour));
    return;
  }
  const GLenum mode = static_cast<GLenum>(values[0]);
  if (name != GL_TEXTURE_ENV_MODE ||
      (mode != GL_MODULATE && mode != GL_DECAL && mode != GL_BLEND && mode != GL_REPLACE)) {
    RecordError(GL_INVALID_ENUM);
    return;
  }
  s.textureEnvMode = mode;
}

void Multiply(const Matrix& m) {
  if (!OutsideBeginEnd()) return;
  MultiplyCurrent(m);
}

Matrix FromArray(const GLfloat* values) {
  Matrix m;
  std::memcpy(m.m, values, sizeof(m.m));
  return m;
}

Matrix FromArray(const GLdouble* values) {
  Matrix m;
  for (int k = 0; k < 16; ++k) m.m[k] = static_cast<float>(values[k]);
  return m;
}

// What glGet* answers, as integers or floats.
bool GetValues(GLenum name, float* out, int* count) {
  State& s = Gl();
  const Matrix* matrix = nullptr;
  switch (name) {
    case GL_VIEWPORT:
      for (int k = 0; k < 4; ++k) out[k] = static_cast<float>(s.viewport[k]);
      *count = 4;
      return true;
    case GL_MATRIX_MODE:
      out[0] = static_cast<float>(s.matrixMode);
      *count = 1;
      return true;
    case GL_MODELVIEW_MATRIX:
      matrix = &s.modelview.back();
      break;
    case GL_PROJECTION_MATRIX:
      matrix = &s.projection.back();
      break;
    case GL_TEXTURE_MATRIX:
      matrix = &s.texture.back();
      break;
    case GL_MAX_LIGHTS:
      out[0] = kLightCount;
      *count = 1;
      return true;
    case GL_MAX_TEXTURE_SIZE:
      out[0] = 4096;
      *count = 1;
      return true;
    case GL_MAX_MODELVIEW_STACK_DEPTH:
      out[0] = kModelviewDepth;
      *count = 1;
      return true;
    case GL_MAX_PROJECTION_STACK_DEPTH:
      out[0] = kProjectionDepth;
      *count = 1;
      return true;
    case GL_TEXTURE_BINDING_2D:
      out[0] = static_cast<float>(s.boundTexture);
      *count = 1;
      return true;
    case GL_UNPACK_ALIGNMENT:
      out[0] = static_cast<float>(s.unpackAlignment);
      *count = 1;
      return true;
    case GL_PACK_ALIGNMENT:
      out[0] = static_cast<float>(s.packAlignment);
      *count = 1;
      return true;
    case GL_DEPTH_FUNC:
      out[0] = static_cast<float>(s.depthFunc);
      *count = 1;
      return true;
    case GL_SHADE_MODEL:
      out[0] = static_cast<float>(s.shadeModel);
      *count = 1;
      return true;
    case GL_COLOR_CLEAR_VALUE:
      std::memcpy(out, s.clearColour, sizeof(s.clearColour));
      *count = 4;
      return true;
    case GL_DEPTH_CLEAR_VALUE:
      out[0] = s.clearDepth;
      *count = 1;
      return true;
    case GL_RED_BITS:
    case GL_GREEN_BITS:
    case GL_BLUE_BITS:
      out[0] = 8;
      *count = 1;
      return true;
    case GL_ALPHA_BITS:
      out[0] = 0;
      *count = 1;
      return true;
    case GL_DEPTH_BITS:
      out[0] = 24;
      *count = 1;
      return true;
    default: {
      bool* flag = Capability(s, name);
      if (flag == nullptr) return false;
      out[0] = *flag ? 1.0f : 0.0f;
      *count = 1;
      return true;
    }
  }
  std::memcpy(out, matrix->m, sizeof(matrix->m));
  *count = 16;
  return true;
}

// glGet* of one type: GetValues' answer, each value converted.
template <typename T, typename Convert>
void Get(GLenum name, T* values, Convert convert) {
  if (!OutsideBeginEnd()) return;
  float out[16];
  int count = 0;
  if (!GetValues(name, out, &count)) {
    RecordError(GL_INVALID_ENUM);
    return;
  }
  for (int k = 0; k < count; ++k) values[k] = convert(out[k]);
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------- errors, switches, buffers

GLenum GLAPIENTRY glGetError(void) {
  State& s = Gl();
  GLenum error = s.error;
  s.error = GL_NO_ERROR;
  return error;
}

void GLAPIENTRY glEnable(GLenum cap) { SetCapability(cap, true); }
void GLAPIENTRY glDisable(GLenum cap) { SetCapability(cap, false); }

GLboolean GLAPIENTRY glIsEnabled(GLenum cap) {
  if (!OutsideBeginEnd()) return GL_FALSE;
  bool* flag = Capability(Gl(), cap);
  if (flag == nullptr) {
    RecordError(GL_INVALID_ENUM);
    return GL_FALSE;
  }
  return *flag ? GL_TRUE : GL_FALSE;
}

void GLAPIENTRY glHint(GLenum target, GLenum mode) {
  if (!OutsideBeginEnd()) return;
  const bool target_ok = target == GL_PERSPECTIVE_CORRECTION_HINT || target == GL_POINT_SMOOTH_HINT ||
                         target == GL_LINE_SMOOTH_HINT || target == GL_POLYGON_SMOOTH_HINT || target == GL_FOG_HINT;
  if (!target_ok || (mode != GL_FASTEST && mode != GL_NICEST && mode != GL_DONT_CARE)) {
    RecordError(GL_INVALID_ENUM);
    return;
  }
  // Only a hint: the rasteriser always interpolates in perspective.
  if (target == GL_PERSPECTIVE_CORRECTION_HINT) Gl().perspectiveHint = mode;
}

void GLAPIENTRY glShadeModel(GLenum mode) {
  if (!OutsideBeginEnd()) return;
  if (mode != GL_FLAT && mode != GL_SMOOTH) {
    RecordError(GL_INVALID_ENUM);
    return;
  }
  Gl().shadeModel = mode;
}

void GLAPIENTRY glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
  if (!OutsideBeginEnd()) return;
  const GLclampf values[4] = {red, green, blue, alpha};
  for (int k = 0; k < 4; ++k) Gl().clearColour[k] = values[k] < 0 ? 0 : values[k] > 1 ? 1 : values[k];
}

void GLAPIENTRY glClearDepth(GLclampd depth) {
  if (!OutsideBeginEnd()) return;
  Gl().clearDepth = static_cast<float>(depth < 0 ? 0 : depth > 1 ? 1 : depth);
}

void GLAPIENTRY glClear(GLbitfield mask) {
  if (!OutsideBeginEnd()) return;
  const GLbitfield known = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT;
  if ((mask & ~known) != 0) {
    RecordError(GL_INVALID_VALUE);
    return;
  }
  BackendClear(Gl(), mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

void GLAPIENTRY glDepthFunc(GLenum func) {
  if (!OutsideBeginEnd()) return;
  if (!IsDepthFunction(func)) {
    RecordError(GL_INVALID_ENUM);
    return;
  }
  Gl().depthFunc = func;
}

void GLAPIENTRY glDepthMask(GLboolean flag) {
  if (OutsideBeginEnd()) Gl().depthMask = flag != GL_FALSE;
}

void GLAPIENTRY glCullFace(GLenum mode) {
  if (!OutsideBeginEnd()) return;
  if (mode != GL_FRONT && mode != GL_BACK && mode != GL_FRONT_AND_BACK) {
    RecordError(GL_INVALID_ENUM);
    return;
  }
  Gl().cullMode = mode;
}

void GLAPIENTRY glFrontFace(GLenum mode) {
  if (!OutsideBeginEnd()) return;
  if (mode != GL_CW && mode != GL_CCW) {
    RecordError(GL_INVALID_ENUM);
    return;
  }
  Gl().frontFace = mode;
}

void GLAPIENTRY glBlendFunc(GLenum source, GLenum destination) {
  if (!OutsideBeginEnd()) return;
  if (!IsBlendFactor(source, true) || !IsBlendFactor(destination, false)) {
    RecordError(GL_INVALID_ENUM);
    return;
  }
  Gl().blendSource = source;
  Gl().blendDestination = destination;
}

void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (!OutsideBeginEnd()) return;
  if (width < 0 || height < 0) {
    RecordError(GL_INVALID_VALUE);
    return;
  }
  State& s = Gl();
  s.viewport[0] = x;
  s.viewport[1] = y;
  s.viewport[2] = width;
  s.viewport[3] = height;
}

void GLAPIENTRY glFinish(void) {
  if (OutsideBeginEnd()) BackendFinish();
}
void GLAPIENTRY glFlush(void) { OutsideBeginEnd(); }

const GLubyte* GLAPIENTRY glGetString(GLenum name) {
  if (!OutsideBeginEnd()) return nullptr;
  const char* text = nullptr;
  switch (name) {
    case GL_VENDOR:
      text = "varngl";
      break;
    case GL_RENDERER:
      text = "varngl fixed function over WebGL";
      break;
    case GL_VERSION:
      text = "1.1";
      break;
    case GL_EXTENSIONS:
      text = "";
      break;
    default:
      RecordError(GL_INVALID_ENUM);
      return nullptr;
  }
  return reinterpret_cast<const GLubyte*>(text);
}

void GLAPIENTRY glGetFloatv(GLenum name, GLfloat* values) {
  Get(name, values, [](float v) { return v; });
}

void GLAPIENTRY glGetIntegerv(GLenum name, GLint* values) {
  Get(name, values, [](float v) { return static_cast<GLint>(v); });
}

void GLAPIENTRY glGetBooleanv(GLenum name, GLboolean* values) {
  Get(name, values, [](float v) { return static_cast<GLboolean>(v != 0 ? GL_TRUE : GL_FALSE); });
}

void GLAPIENTRY glPixelStorei(GLenum name, GLint value) {
  if (!OutsideBeginEnd()) return;
  if (name != GL_UNPACK_ALIGNMENT && name != GL_PACK_ALIGNMENT) {
    RecordError(GL_INVALID_ENUM);
    return;
  }
  if (value != 1 && value != 2 && value != 4 && value != 8) {
    RecordError(GL_INVALID_VALUE);
    return;
  }
  (name == GL_UNPACK_ALIGNMENT ? Gl().unpackAlignment : Gl().packAlignment) = value;
}

void GLAPIENTRY glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                             GLvoid* pixels) {
  if (!OutsideBeginEnd()) return;
  if (width < 0 || height < 0) {
    RecordError(GL_INVALID_VALUE);
    return;
  }
  if ((format != GL_RGB && format != GL_RGBA) || type != GL_UNSIGNED_BYTE) {
    RecordError(GL_INVALID_ENUM);
    return;
  }
  BackendReadPixels(x, y, width, height, format, type, pixels);
}

// ---------------------------------------------------------------- matrices

void GLAPIENTRY glMatrixMode(GLenum mode) {
  if (!OutsideBeginEnd()) return;
  if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) {
    RecordError(GL_INVALID_ENUM);
    return;
  }
  Gl().matrixMode = mode;
}

void GLAPIENTRY glLoadIdentity(void) {
  if (OutsideBeginEnd()) CurrentStack().back() = Identity();
}
void GLAPIENTRY glLoadMatrixf(const GLfloat* m) {
  if (OutsideBeginEnd()) CurrentStack().back() = FromArray(m);
}
void GLAPIENTRY glLoadMatrixd(const GLdouble* m) {
  if (OutsideBeginEnd()) CurrentStack().back() = FromArray(m);
}
void GLAPIENTRY glMultMatrixf(const GLfloat* m) { Multiply(FromArray(m)); }
void GLAPIENTRY glMultMatrixd(const GLdouble* m) { Multiply(FromArray(m)); }

void GLAPIENTRY glPushMatrix(void) {
  if (!OutsideBeginEnd()) return;
  State& s = Gl();
  std::vector<Matrix>& stack = CurrentStack();
  const size_t depth = s.matrixMode == GL_MODELVIEW    ? kModelviewDepth
                       : s.matrixMode == GL_PROJECTION ? kProjectionDepth
                                                       : kTextureDepth;
  if (stack.size() >= depth) {
    RecordError(GL_STACK_OVERFLOW);
    return;
  }
  stack.push_back(stack.back());
}

void GLAPIENTRY glPopMatrix(void) {
  if (!OutsideBeginEnd()) return;
  std::vector<Matrix>& stack = CurrentStack();
  if (stack.size() <= 1) {
    RecordError(GL_STACK_UNDERFLOW);
    return;
  }
  stack.pop_back();
}

void GLAPIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) { Multiply(Translation(x, y, z)); }
void GLAPIENTRY glTranslated(GLdouble x, GLdouble y, GLdouble z) {
  Multiply(Translation(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
}
void GLAPIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { Multiply(Rotation(angle, x, y, z)); }
void GLAPIENTRY glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
  Multiply(Rotation(static_cast<float>(angle), static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
}
void GLAPIENTRY glScalef(GLfloat x, GLfloat y, GLfloat z) { Multiply(Scaling(x, y, z)); }
void GLAPIENTRY glScaled(GLdouble x, GLdouble y, GLdouble z) {
  Multiply(Scaling(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
}

void GLAPIENTRY glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
                          GLdouble zFar) {
  if (zNear <= 0 || zFar <= 0 || left == right || bottom == top || zNear == zFar) {
    if (OutsideBeginEnd()) RecordError(GL_INVALID_VALUE);
    return;
  }
  Multiply(Frustum(left, right, bottom, top, zNear, zFar));
}

void GLAPIENTRY glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
                        GLdouble zFar) {
  if (left == right || bottom == top || zNear == zFar) {
    if (OutsideBeginEnd()) RecordError(GL_INVALID_VALUE);
    return;
  }
  Multiply(Ortho(left, right, bottom, top, zNear, zFar));
}

void GLAPIENTRY gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  Multiply(Perspective(fovy, aspect, zNear, zFar));
}

void GLAPIENTRY gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top) {
  glOrtho(left, right, bottom, top, -1, 1);
}

// ---------------------------------------------------------------- immediate mode

void GLAPIENTRY glBegin(GLenum mode) { Begin(mode); }
void GLAPIENTRY glEnd(void) { End(); }

void GLAPIENTRY glVertex2f(GLfloat x, GLfloat y) { Vertex(x, y, 0, 1); }
void GLAPIENTRY glVertex2i(GLint x, GLint y) { Vertex(static_cast<float>(x), static_cast<float>(y), 0, 1); }
void GLAPIENTRY glVertex2fv(const GLfloat* v) { Vertex(v[0], v[1], 0, 1); }
void GLAPIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z) { Vertex(x, y, z, 1); }
void GLAPIENTRY glVertex3fv(const GLfloat* v) { Vertex(v[0], v[1], v[2], 1); }
void GLAPIENTRY glVertex4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w) { Vertex(x, y, z, w); }

void GLAPIENTRY glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  State& s = Gl();
  s.normal[0] = x;
  s.normal[1] = y;
  s.normal[2] = z;
}
void GLAPIENTRY glNormal3fv(const GLfloat* v) { glNormal3f(v[0], v[1], v[2]); }

void GLAPIENTRY glTexCoord2f(GLfloat s, GLfloat t) {
  float* c = Gl().texcoord;
  c[0] = s;
  c[1] = t;
  c[2] = 0;
  c[3] = 1;
}
void GLAPIENTRY glTexCoord2fv(const GLfloat* v) { glTexCoord2f(v[0], v[1]); }

void GLAPIENTRY glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  float* c = Gl().colour;
  c[0] = red;
  c[1] = green;
  c[2] = blue;
  c[3] = alpha;
}
void GLAPIENTRY glColor3f(GLfloat red, GLfloat green, GLfloat blue) { glColor4f(red, green, blue, 1); }
void GLAPIENTRY glColor3fv(const GLfloat* v) { glColor4f(v[0], v[1], v[2], 1); }
void GLAPIENTRY glColor4fv(const GLfloat* v) { glColor4f(v[0], v[1], v[2], v[3]); }
void GLAPIENTRY glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) {
  glColor4f(red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f);
}
void GLAPIENTRY glColor3ub(GLubyte red, GLubyte green, GLubyte blue) { glColor4ub(red, green, blue, 255); }

// ---------------------------------------------------------------- lighting

void GLAPIENTRY glLightfv(GLenum light, GLenum name, const GLfloat* values) { LightValues(light, name, values); }
void GLAPIENTRY glLightf(GLenum light, GLenum name, GLfloat value) {
  // Only the single-valued names take glLightf.
  if (name != GL_SPOT_EXPONENT && name != GL_SPOT_CUTOFF && name != GL_CONSTANT_ATTENUATION &&
      name != GL_LINEAR_ATTENUATION && name != GL_QUADRATIC_ATTENUATION) {
    if (OutsideBeginEnd()) RecordError(GL_INVALID_ENUM);
    return;
  }
  LightValues(light, name, &value);
}

void GLAPIENTRY glLightModelfv(GLenum name, const GLfloat* values) { LightModel(name, values); }
void GLAPIENTRY glLightModelf(GLenum name, GLfloat value) {
  if (name == GL_LIGHT_MODEL_AMBIENT) {
    if (OutsideBeginEnd()) RecordError(GL_INVALID_ENUM);
    return;
  }
  LightModel(name, &value);
}
void GLAPIENTRY glLightModeli(GLenum name, GLint value) { glLightModelf(name, static_cast<GLfloat>(value)); }

void GLAPIENTRY glMaterialfv(GLenum face, GLenum name, const GLfloat* values) { MaterialValues(face, name, values); }
void GLAPIENTRY glMaterialf(GLenum face, GLenum name, GLfloat value) {
  if (name != GL_SHININESS) {
    RecordError(GL_INVALID_ENUM);
    return;
  }
  MaterialValues(face, name, &value);
}

// ---------------------------------------------------------------- textures

void GLAPIENTRY glGenTextures(GLsizei count, GLuint* names) {
  if (!OutsideBeginEnd()) return;
  if (count < 0) {
    RecordError(GL_INVALID_VALUE);
    return;
  }
  State& s = Gl();
  for (GLsizei k = 0; k < count; ++k) {
    while (s.textures.count(s.nextTextureName) != 0 || s.reservedNames.count(s.nextTextureName) != 0) {
      ++s.nextTextureName;
    }
    names[k] = s.nextTextureName;
    s.reservedNames.insert(s.nextTextureName++);
  }
}

void GLAPIENTRY glDeleteTextures(GLsizei count, const GLuint* names) {
  if (!OutsideBeginEnd()) return;
  if (count < 0) {
    RecordError(GL_INVALID_VALUE);
    return;
  }
  State& s = Gl();
  for (GLsizei k = 0; k < count; ++k) {
    const GLuint name = names[k];
    if (name == 0) continue;  // the default texture cannot go
    s.reservedNames.erase(name);
    auto found = s.textures.find(name);
    if (found == s.textures.end()) continue;
    BackendDeleteTexture(found->second);
    s.textures.erase(found);
    // A texture deleted while bound leaves the default one bound.
    if (s.boundTexture == name) s.boundTexture = 0;
  }
}

void GLAPIENTRY glBindTexture(GLenum target, GLuint name) {
  if (!OutsideBeginEnd() || !IsTextureTarget(target)) return;
  State& s = Gl();
  s.textures[name];  // a name first bound becomes a texture
  s.reservedNames.erase(name);
  s.boundTexture = name;
}

GLboolean GLAPIENTRY glIsTexture(GLuint name) {
  if (!OutsideBeginEnd()) return GL_FALSE;
  return name != 0 && Gl().textures.count(name) != 0 ? GL_TRUE : GL_FALSE;
}

void GLAPIENTRY glTexParameteri(GLenum target, GLenum name, GLint value) { TexParameter(target, name, value); }
void GLAPIENTRY glTexParameterf(GLenum target, GLenum name, GLfloat value) {
  TexParameter(target, name, static_cast<GLint>(value));
}

void GLAPIENTRY glTexEnvi(GLenum target, GLenum name, GLint value) {
  const GLfloat v = static_cast<GLfloat>(value);
  if (name == GL_TEXTURE_ENV_COLOR) {
    if (OutsideBeginEnd()) RecordError(GL_INVALID_ENUM);
    return;
  }
  TexEnv(target, name, &v);
}
void GLAPIENTRY glTexEnvf(GLenum target, GLenum name, GLfloat value) {
  glTexEnvi(target, name, static_cast<GLint>(value));
}
void GLAPIENTRY glTexEnvfv(GLenum target, GLenum name, const GLfloat* values) { TexEnv(target, name, values); }

void GLAPIENTRY glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
  if (!OutsideBeginEnd() || !IsTextureTarget(target)) return;
  const GLenum base = BaseFormat(internalFormat);
  if (base == 0 || level < 0 || level > 12 || width < 0 || height < 0 || width > 4096 || height > 4096 ||
      border != 0) {
    // Borders are GL 1.1's, but no texture of this layer has one.
    RecordError(GL_INVALID_VALUE);
    return;
  }
  State& s = Gl();
  std::vector<uint8_t> texels;
  if (!ConvertTexels(width, height, format, type, pixels, s.unpackAlignment, base, &texels)) return;
  Texture& t = s.textures[s.boundTexture];
  if (t.levels.size() <= static_cast<size_t>(level)) t.levels.resize(level + 1);
  TextureLevel& image = t.levels[level];
  image.width = width;
  image.height = height;
  image.base = base;
  BackendTexImage(t, level, image, texels);
}

}  // extern "C"
