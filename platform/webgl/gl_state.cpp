// The contexts' states, the current one and its error flag.
#include "gl_context.h"
#include "gl_state.h"

namespace varngl_gl {

struct Context {
  State state = InitialState();
  bool madeCurrent = false;
};

namespace {

Context* current = nullptr;

}  // namespace

State InitialState() {
  State s;
  for (int k = 0; k < 3; ++k) s.lights[0].diffuse[k] = s.lights[0].specular[k] = 1;
  return s;
}

State& Gl() {
  if (current != nullptr) return current->state;
  // Calls without a context do nothing that lasts: each starts afresh.
  static State scratch;
  scratch = InitialState();
  return scratch;
}

bool HasCurrentContext() { return current != nullptr; }

Context* CreateContext() { return new Context; }

void DeleteContext(Context* context) {
  if (context == nullptr) return;
  if (context == current) current = nullptr;
  for (auto& entry : context->state.textures) BackendDeleteTexture(entry.second);
  delete context;
}

void MakeCurrent(Context* context, int width, int height) {
  current = context;
  if (context == nullptr || context->madeCurrent) return;
  context->madeCurrent = true;
  context->state.viewport[2] = width;
  context->state.viewport[3] = height;
}

void RecordError(GLenum error) {
  State& s = Gl();
  if (s.error == GL_NO_ERROR) s.error = error;
}

bool OutsideBeginEnd() {
  if (!Gl().inBegin) return true;
  RecordError(GL_INVALID_OPERATION);
  return false;
}

}  // namespace varngl_gl
