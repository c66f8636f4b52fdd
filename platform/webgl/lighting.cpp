// The fixed-function lighting equation, per vertex, in eye space:
//   colour = emission + ambient_material * ambient_scene
//          + sum over the enabled lights of attenuation * spot *
//            (ambient_material * ambient_light
//             + max(n . VP, 0) * diffuse_material * diffuse_light
//             + f * max(n . h, 0)^shininess * specular_material * specular_light)
// where VP is the unit vector from the vertex to a positional light (the
// light's own direction for a directional one), h the half vector and f 0
// when the light is behind the surface; each component is clamped to [0, 1]
// and alpha is the material's diffuse alpha.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gl_state.h"

namespace varngl_gl {
namespace {

float Dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Normalise3(float v[3]) {
  const float length = std::sqrt(Dot3(v, v));
  if (length == 0) return;
  for (int k = 0; k < 3; ++k) v[k] /= length;
}

// The light's share at the vertex before its colours: attenuation and spot.
float Reach(const Light& light, const float eye[4], float toLight[3]) {
  if (light.position[3] == 0) {
    std::memcpy(toLight, light.position, 3 * sizeof(float));
    Normalise3(toLight);
    return 1;  // a directional light is neither attenuated nor a spot
  }
  float share = 1;
  for (int k = 0; k < 3; ++k) toLight[k] = light.position[k] / light.position[3] - eye[k];
  const float distance = std::sqrt(Dot3(toLight, toLight));
  if (distance > 0) {
    for (int k = 0; k < 3; ++k) toLight[k] /= distance;
  }
  const float* a = light.attenuation;
  if (a[0] != 1 || a[1] != 0 || a[2] != 0) share = 1 / (a[0] + a[1] * distance + a[2] * distance * distance);
  if (light.spotCutoff != 180) {
    float direction[3] = {light.spotDirection[0], light.spotDirection[1], light.spotDirection[2]};
    Normalise3(direction);
    const float cosine = -Dot3(toLight, direction);
    const float edge = std::cos(light.spotCutoff * static_cast<float>(M_PI / 180.0));
    share *= cosine < edge ? 0 : std::pow(std::max(cosine, 0.0f), light.spotExponent);
  }
  return share;
}

}  // namespace

void LightVertex(const State& s, const float eye[4], const float normal[3], float colour[4]) {
  const Material& m = s.material;
  float sum[3];
  for (int k = 0; k < 3; ++k) sum[k] = m.emission[k] + m.ambient[k] * s.modelAmbient[k];
  for (const Light& light : s.lights) {
    if (!light.enabled) continue;
    float toLight[3];
    const float share = Reach(light, eye, toLight);
    if (share == 0) continue;
    const float facing = Dot3(normal, toLight);
    const float diffuse = std::max(facing, 0.0f);
    float specular = 0;
    if (facing > 0) {
      float half[3] = {toLight[0], toLight[1], toLight[2] + 1};  // the viewer along +z
      if (s.localViewer) {
        float toEye[3] = {-eye[0], -eye[1], -eye[2]};
        Normalise3(toEye);
        for (int k = 0; k < 3; ++k) half[k] = toLight[k] + toEye[k];
      }
      Normalise3(half);
      const float along = std::max(Dot3(normal, half), 0.0f);
      specular = m.shininess == 0 ? 1 : std::pow(along, m.shininess);
    }
    for (int k = 0; k < 3; ++k) {
      sum[k] += share * (m.ambient[k] * light.ambient[k] + diffuse * m.diffuse[k] * light.diffuse[k] +
                         specular * m.specular[k] * light.specular[k]);
    }
  }
  for (int k = 0; k < 3; ++k) colour[k] = std::min(std::max(sum[k], 0.0f), 1.0f);
  colour[3] = std::min(std::max(m.diffuse[3], 0.0f), 1.0f);
}

GLenum SetLight(State& s, GLenum light, GLenum name, const float* v) {
  if (light < GL_LIGHT0 || light >= GL_LIGHT0 + kLightCount) return GL_INVALID_ENUM;
  Light& l = s.lights[light - GL_LIGHT0];
  const Matrix& modelview = s.modelview.back();
  switch (name) {
    case GL_AMBIENT:
      std::memcpy(l.ambient, v, sizeof(l.ambient));
      return GL_NO_ERROR;
    case GL_DIFFUSE:
      std::memcpy(l.diffuse, v, sizeof(l.diffuse));
      return GL_NO_ERROR;
    case GL_SPECULAR:
      std::memcpy(l.specular, v, sizeof(l.specular));
      return GL_NO_ERROR;
    case GL_POSITION:
      // Kept as the modelview matrix of the moment makes it.
      Transform(modelview, v, l.position);
      return GL_NO_ERROR;
    case GL_SPOT_DIRECTION: {
      const float direction[4] = {v[0], v[1], v[2], 0};
      float eye[4];
      Transform(modelview, direction, eye);
      std::memcpy(l.spotDirection, eye, sizeof(l.spotDirection));
      return GL_NO_ERROR;
    }
    case GL_SPOT_EXPONENT:
      if (v[0] < 0 || v[0] > 128) return GL_INVALID_VALUE;
      l.spotExponent = v[0];
      return GL_NO_ERROR;
    case GL_SPOT_CUTOFF:
      if ((v[0] < 0 || v[0] > 90) && v[0] != 180) return GL_INVALID_VALUE;
      l.spotCutoff = v[0];
      return GL_NO_ERROR;
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
      if (v[0] < 0) return GL_INVALID_VALUE;
      l.attenuation[name - GL_CONSTANT_ATTENUATION] = v[0];
      return GL_NO_ERROR;
    default:
      return GL_INVALID_ENUM;
  }
}

GLenum SetMaterial(State& s, GLenum face, GLenum name, const float* v) {
  if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) return GL_INVALID_ENUM;
  Material scratch;
  // One-sided lighting never shows the back material.
  Material& m = face == GL_BACK ? scratch : s.material;
  switch (name) {
    case GL_AMBIENT:
      std::memcpy(m.ambient, v, sizeof(m.ambient));
      return GL_NO_ERROR;
    case GL_DIFFUSE:
      std::memcpy(m.diffuse, v, sizeof(m.diffuse));
      return GL_NO_ERROR;
    case GL_AMBIENT_AND_DIFFUSE:
      std::memcpy(m.ambient, v, sizeof(m.ambient));
      std::memcpy(m.diffuse, v, sizeof(m.diffuse));
      return GL_NO_ERROR;
    case GL_SPECULAR:
      std::memcpy(m.specular, v, sizeof(m.specular));
      return GL_NO_ERROR;
    case GL_EMISSION:
      std::memcpy(m.emission, v, sizeof(m.emission));
      return GL_NO_ERROR;
    case GL_SHININESS:
      if (v[0] < 0 || v[0] > 128) return GL_INVALID_VALUE;
      m.shininess = v[0];
      return GL_NO_ERROR;
    default:
      return GL_INVALID_ENUM;
  }
}

}  // namespace varngl_gl
