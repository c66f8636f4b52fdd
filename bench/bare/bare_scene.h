// The yardstick's scene: the same GL state, projection, cube and texture
// uploads as the program's, written directly on SDL2 and GL. Nothing here
// goes through the Windows API layer.
#pragma once

#include <string>

namespace bare {

// Loads the six pictures from `dataDir` with SDL_LoadBMP and uploads them
// into the current context; returns how many were uploaded.
int LoadTextures(const std::string& dataDir);

// Texture upload, depth, shading and light 1, as the program sets them up
// once per context.
void SetupScene(const std::string& dataDir);
void ResizeScene(int width, int height);
// One frame into the back buffer; advances the spin angle.
void RenderFrame();

}  // namespace bare
