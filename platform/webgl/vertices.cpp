// Immediate mode: each glVertex takes the current normal, colour and texture
// coordinate, is transformed and lit at once, and waits for glEnd, which
// splits the primitive as the GL draws it and hands it to the back end.
#include <cmath>

#include "gl_state.h"

namespace varngl_gl {

DrawVertex ProcessVertex(const State& s, const float object[4]) {
  DrawVertex v{};
  const Matrix& modelview = s.modelview.back();
  // Clip coordinates through the product of both matrices, as GL
  // implementations commonly compute them.
  Transform(Multiply(s.projection.back(), modelview), object, v.clip);
  if (s.lighting) {
    float eye[4];
    Transform(modelview, object, eye);
    float n[3] = {s.normal[0], s.normal[1], s.normal[2]};
    float inverse[9];
    if (NormalMatrix(modelview, inverse)) {
      for (int row = 0; row < 3; ++row) {
        n[row] = inverse[row * 3] * s.normal[0] + inverse[row * 3 + 1] * s.normal[1] + inverse[row * 3 + 2] * s.normal[2];
      }
    }
    if (s.normalize) {
      const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      if (length > 0) {
        for (float& c : n) c /= length;
      }
    }
    LightVertex(s, eye, n, v.colour);
  } else {
    for (int k = 0; k < 4; ++k) v.colour[k] = s.colour[k];
  }
  Transform(s.texture.back(), s.texcoord, v.texcoord);
  return v;
}

bool Begin(GLenum mode) {
  State& s = Gl();
  if (s.inBegin) {
    RecordError(GL_INVALID_OPERATION);
    return false;
  }
  if (mode > GL_POLYGON) {
    RecordError(GL_INVALID_ENUM);
    return false;
  }
  s.inBegin = true;
  s.primitive = mode;
  s.vertices.clear();
  return true;
}

void Vertex(float x, float y, float z, float w) {
  State& s = Gl();
  // Outside glBegin/glEnd a vertex does nothing (the GL leaves it undefined).
  if (!s.inBegin) return;
  const float object[4] = {x, y, z, w};
  s.vertices.push_back(ProcessVertex(s, object));
}

void End() {
  State& s = Gl();
  if (!s.inBegin) {
    RecordError(GL_INVALID_OPERATION);
    return;
  }
  s.inBegin = false;
  Shape shape;
  std::vector<DrawVertex> pieces;
  if (Assemble(s.primitive, s.shadeModel, s.vertices, &shape, &pieces) && !pieces.empty()) {
    BackendDraw(s, shape, pieces);
  }
  s.vertices.clear();
}

namespace {

// Appends the triangle (a, b, c) of `in`; under flat shading every corner
// takes the colour of `provoking`, the vertex the GL takes it from.
void Triangle(const std::vector<DrawVertex>& in, size_t a, size_t b, size_t c, size_t provoking, bool flat,
              std::vector<DrawVertex>* out) {
  for (size_t corner : {a, b, c}) {
    DrawVertex v = in[corner];
    if (flat) {
      for (int k = 0; k < 4; ++k) v.colour[k] = in[provoking].colour[k];
    }
    out->push_back(v);
  }
}

void Segment(const std::vector<DrawVertex>& in, size_t a, size_t b, bool flat, std::vector<DrawVertex>* out) {
  for (size_t end : {a, b}) {
    DrawVertex v = in[end];
    if (flat) {
      for (int k = 0; k < 4; ++k) v.colour[k] = in[b].colour[k];
    }
    out->push_back(v);
  }
}

// A quad (a, b, c, d) as two triangles sharing the a-c diagonal, as Mesa
// draws it (the colours across a smooth-shaded quad depend on the diagonal);
// flat shading takes the colour of `provoking`, the last vertex given for it.
void Quad(const std::vector<DrawVertex>& in, size_t a, size_t b, size_t c, size_t d, size_t provoking, bool flat,
          std::vector<DrawVertex>* out) {
  Triangle(in, a, b, c, provoking, flat, out);
  Triangle(in, a, c, d, provoking, flat, out);
}

}  // namespace

bool Assemble(GLenum mode, GLenum shadeModel, const std::vector<DrawVertex>& in, Shape* shape,
              std::vector<DrawVertex>* out) {
  const bool flat = shadeModel == GL_FLAT;
  const size_t n = in.size();
  out->clear();
  switch (mode) {
    case GL_POINTS:
      *shape = Shape::Points;
      *out = in;
      return true;
    case GL_LINES:
      *shape = Shape::Lines;
      for (size_t i = 0; i + 1 < n; i += 2) Segment(in, i, i + 1, flat, out);
      return true;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
      *shape = Shape::Lines;
      for (size_t i = 0; i + 1 < n; ++i) Segment(in, i, i + 1, flat, out);
      if (mode == GL_LINE_LOOP && n > 2) Segment(in, n - 1, 0, flat, out);
      return true;
    case GL_TRIANGLES:
      *shape = Shape::Triangles;
      for (size_t i = 0; i + 2 < n; i += 3) Triangle(in, i, i + 1, i + 2, i + 2, flat, out);
      return true;
    case GL_TRIANGLE_STRIP:
      *shape = Shape::Triangles;
      // Every other triangle turned round, so that all keep the strip's winding.
      for (size_t i = 0; i + 2 < n; ++i) {
        if (i % 2 == 0) {
          Triangle(in, i, i + 1, i + 2, i + 2, flat, out);
        } else {
          Triangle(in, i + 1, i, i + 2, i + 2, flat, out);
        }
      }
      return true;
    case GL_TRIANGLE_FAN:
      *shape = Shape::Triangles;
      for (size_t i = 1; i + 1 < n; ++i) Triangle(in, 0, i, i + 1, i + 1, flat, out);
      return true;
    case GL_QUADS:
      *shape = Shape::Triangles;
      for (size_t i = 0; i + 3 < n; i += 4) Quad(in, i, i + 1, i + 2, i + 3, i + 3, flat, out);
      return true;
    case GL_QUAD_STRIP:
      *shape = Shape::Triangles;
      for (size_t i = 0; i + 3 < n; i += 2) Quad(in, i, i + 1, i + 3, i + 2, i + 3, flat, out);
      return true;
    case GL_POLYGON:
      // A flat polygon takes its first vertex's colour.
      *shape = Shape::Triangles;
      for (size_t i = 1; i + 1 < n; ++i) Triangle(in, 0, i, i + 1, 0, flat, out);
      return true;
    default:
      return false;
  }
}

}  // namespace varngl_gl
