#include "window/renderer_choice.h"

#include <cstring>
#include <initializer_list>

namespace a2 {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// The renderer string of the OpenGL context the renderer made current, or
// nullptr when it is not an OpenGL renderer.
const char* OpenGlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return nullptr;
    if (!SDL_GL_GetCurrentContext()) return nullptr;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    return getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
}

}  // namespace

bool IsSoftwareRasteriser(const char* glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (std::strstr(glRenderer, name)) return true;
    }
    return false;
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!renderer || (chosen && *chosen)) return renderer;
    const char* glRenderer = OpenGlRendererName(renderer);
    if (!glRenderer || !IsSoftwareRasteriser(glRenderer)) return renderer;
    SDL_DestroyRenderer(renderer);
    // Else the window's own surface would go through OpenGL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace a2
