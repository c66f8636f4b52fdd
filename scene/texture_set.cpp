// Placeholder until the texture set lands: nothing is loaded, so the scene
// shows its "Texture Loading Failed." warning at each context creation.
#include "texture_set.h"

RgbImage* LoadTextureImage(const char*) { return nullptr; }

bool LoadTextureSet() { return false; }
