// GL contexts as the window back end makes them (wglCreateContext and
// friends): each has its own GL state; all draw through the page's one WebGL
// context, which the window back end makes and keeps current.
#pragma once

namespace varngl_gl {

struct Context;

Context* CreateContext();
// Its textures go from the WebGL context; it must not be current.
void DeleteContext(Context* context);
// Makes `context` current (null: none). The first time, its viewport becomes
// the drawing area's size, as the GL sets it.
void MakeCurrent(Context* context, int width, int height);

}  // namespace varngl_gl
