// The renderer the window draws with. SDL prefers OpenGL; where OpenGL is only
// a software rasteriser (llvmpipe under Xvfb, in most virtual machines), every
// frame costs a good part of a core in it, and SDL's own software renderer,
// drawing straight into the window, does the same work for a fraction.
#pragma once
#include <SDL.h>

namespace a2 {

// True for the OpenGL renderer strings of the software rasterisers.
bool IsSoftwareRasteriser(const char* glRenderer);

// nullptr, with SDL's reason in SDL_GetError, when the window gets none. A
// renderer the user asked for by SDL_RENDER_DRIVER is kept as it is.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window);

}  // namespace a2
