// The matrix stacks and the matrices the GL and GLU build, in single
// precision as the GL keeps them (GLU computes in double and hands over
// single-precision values too).
#include <cmath>

#include "gl_state.h"

namespace varngl_gl {

Matrix Identity() {
  Matrix r{};
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
  return r;
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = sum;
    }
  }
  return r;
}

void Transform(const Matrix& a, const float in[4], float out[4]) {
  for (int row = 0; row < 4; ++row) {
    out[row] = a.m[row] * in[0] + a.m[4 + row] * in[1] + a.m[8 + row] * in[2] + a.m[12 + row] * in[3];
  }
}

std::vector<Matrix>& CurrentStack() {
  State& s = Gl();
  switch (s.matrixMode) {
    case GL_PROJECTION:
      return s.projection;
    case GL_TEXTURE:
      return s.texture;
    default:
      return s.modelview;
  }
}

void MultiplyCurrent(const Matrix& by) {
  Matrix& top = CurrentStack().back();
  top = Multiply(top, by);
}

Matrix Rotation(float angleDegrees, float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  if (length <= 1.0e-4f) return Identity();  // no axis to turn about: the matrix stays as it is
  x /= length;
  y /= length;
  z /= length;
  const float radians = static_cast<float>(angleDegrees * M_PI / 180.0);
  const float s = std::sin(radians);
  const float c = std::cos(radians);
  const float t = 1 - c;
  Matrix r = Identity();
  r.m[0] = x * x * t + c;
  r.m[1] = y * x * t + z * s;
  r.m[2] = x * z * t - y * s;
  r.m[4] = x * y * t - z * s;
  r.m[5] = y * y * t + c;
  r.m[6] = y * z * t + x * s;
  r.m[8] = x * z * t + y * s;
  r.m[9] = y * z * t - x * s;
  r.m[10] = z * z * t + c;
  return r;
}

Matrix Translation(float x, float y, float z) {
  Matrix r = Identity();
  r.m[12] = x;
  r.m[13] = y;
  r.m[14] = z;
  return r;
}

Matrix Scaling(float x, float y, float z) {
  Matrix r = Identity();
  r.m[0] = x;
  r.m[5] = y;
  r.m[10] = z;
  return r;
}

Matrix Frustum(double left, double right, double bottom, double top, double zNear, double zFar) {
  Matrix r{};
  r.m[0] = static_cast<float>(2 * zNear / (right - left));
  r.m[5] = static_cast<float>(2 * zNear / (top - bottom));
  r.m[8] = static_cast<float>((right + left) / (right - left));
  r.m[9] = static_cast<float>((top + bottom) / (top - bottom));
  r.m[10] = static_cast<float>(-(zFar + zNear) / (zFar - zNear));
  r.m[11] = -1;
  r.m[14] = static_cast<float>(-2 * zFar * zNear / (zFar - zNear));
  return r;
}

Matrix Ortho(double left, double right, double bottom, double top, double zNear, double zFar) {
  Matrix r = Identity();
  r.m[0] = static_cast<float>(2 / (right - left));
  r.m[5] = static_cast<float>(2 / (top - bottom));
  r.m[10] = static_cast<float>(-2 / (zFar - zNear));
  r.m[12] = static_cast<float>(-(right + left) / (right - left));
  r.m[13] = static_cast<float>(-(top + bottom) / (top - bottom));
  r.m[14] = static_cast<float>(-(zFar + zNear) / (zFar - zNear));
  return r;
}

Matrix Perspective(double fovyDegrees, double aspect, double zNear, double zFar) {
  const double half = fovyDegrees / 2 * M_PI / 180;
  const double depth = zFar - zNear;
  const double sine = std::sin(half);
  // GLU leaves the matrix alone for a degenerate request.
  if (depth == 0 || sine == 0 || aspect == 0) return Identity();
  const double cotangent = std::cos(half) / sine;
  Matrix r{};
  r.m[0] = static_cast<float>(cotangent / aspect);
  r.m[5] = static_cast<float>(cotangent);
  r.m[10] = static_cast<float>(-(zFar + zNear) / depth);
  r.m[11] = -1;
  r.m[14] = static_cast<float>(-2 * zNear * zFar / depth);
  return r;
}

bool NormalMatrix(const Matrix& m, float out[9]) {
  // The cofactors of the upper 3 x 3, over its determinant: the inverse's
  // transpose, as normals need it (n' = out * n, out row-major here).
  const float a = m.m[0], b = m.m[4], c = m.m[8];
  const float d = m.m[1], e = m.m[5], f = m.m[9];
  const float g = m.m[2], h = m.m[6], i = m.m[10];
  const float cofactors[9] = {e * i - f * h, f * g - d * i, d * h - e * g,
                              c * h - b * i, a * i - c * g, b * g - a * h,
                              b * f - c * e, c * d - a * f, a * e - b * d};
  const float determinant = a * cofactors[0] + b * cofactors[1] + c * cofactors[2];
  if (determinant == 0) return false;
  for (int k = 0; k < 9; ++k) out[k] = cofactors[k] / determinant;
  return true;
}

}  // namespace varngl_gl
