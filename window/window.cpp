/*
 * Opens an SDL window and keeps it showing the adapter's newest picture. Run alternates between
 * HandleEvents, which passes events on or notes that the window must be redrawn, and Present,
 * which takes a picture, has Render turn it into frame_ and the texture, and copies that into the
 * rectangle from PictureRect. Drawing is skipped unless the picture, its blink phase or
 * windowChanged_ calls for it.
 */
#include "window/window.h"

#include <algorithm>

#include "core/host_interrupts.h"
#include "pc/display_adapter.h"
#include "host/png_writer.h"
#include "window/key_help.h"
#include "window/renderer_choice.h"
#include "window/window_screenshot.h"

namespace a2 {

namespace {

constexpr int kBaseWidth = 320;  // one scale step of the 4:3 picture
constexpr int kBaseHeight = 240;
constexpr uint32_t kFrameMilliseconds = 16;

// After these the window may have lost its contents or changed size, though the picture is the
// same.
bool NeedsPictureAgain(uint8_t windowEvent) {
    switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        return true;
    default:
        return false;
    }
}

// Leaves a tenth of the desktop free: 1920 x 1040 usable gives min(1728 / 320, 936 / 240) = min(5,
// 3) = 3. The scale is 2 when the desktop's size is unknown, and at least 1 otherwise.
int LargestScaleForDesktop() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
    int scale = std::min(usable.w * 9 / 10 / kBaseWidth, usable.h * 9 / 10 / kBaseHeight);
    return std::max(scale, 1);
}

}  // namespace

SDL_Rect PictureRect(int windowWidth, int windowHeight) {
    // 1000 x 700 gives min(3, 2) = 2, hence 640 x 480 at (180, 110).
    int scale = std::min(windowWidth / kBaseWidth, windowHeight / kBaseHeight);
    int width = scale * kBaseWidth;
    int height = scale * kBaseHeight;
    // Too small for one whole step: 300 x 200 gives a width of min(300, 266) = 266 and a height of
    // 199.
    if (scale == 0) {
        width = std::min(windowWidth, windowHeight * 4 / 3);
        height = width * 3 / 4;
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

std::unique_ptr<Window> Window::Open(Machine& m, DisplayAdapter& adapter, int scale, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // From here a failing return runs the destructor, which destroys what was made and shuts the
    // video subsystem down again.
    std::unique_ptr<Window> window(new Window(m, adapter));
    if (scale <= 0) scale = LargestScaleForDesktop();
    window->window_ = SDL_CreateWindow("Apple ][", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kBaseWidth * scale,
                                       kBaseHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window->window_) window->renderer_ = CreateWindowRenderer(window->window_);
    if (!window->renderer_) {
        // Read before the return, as the destructor's SDL calls could replace the message.
        error = SDL_GetError();
        return nullptr;
    }
    // SDL reads this hint when a texture is created, so it must be set before Render or
    // DrawKeyHelp makes one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    window->startTicks_ = SDL_GetTicks64();
    adapter.SetPresented(true);
    return window;
}

// Members may be null after a failed Open. Textures go before their renderer, and the renderer
// before its window.
Window::~Window() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (keyHelp_) SDL_DestroyTexture(keyHelp_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

// Draws nothing itself: the flag makes the next Present draw, even with an unchanged picture.
void Window::ShowKeyHelp(bool shown) {
    if (shown == keyHelpShown_) return;
    keyHelpShown_ = shown;
    windowChanged_ = true;
}

void Window::DrawKeyHelp(const SDL_Rect& picture) {
    if (!keyHelp_) {
        RgbFrame panel = KeyHelpPanel(WindowKeyLines());
        keyHelp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, panel.width,
                                     panel.height);
        // The panel is left out this time, and the next drawing tries again.
        if (!keyHelp_) return;
        SDL_UpdateTexture(keyHelp_, nullptr, panel.pixels.data(), panel.width * 4);
        SDL_SetTextureBlendMode(keyHelp_, SDL_BLENDMODE_BLEND);
        keyHelpWidth_ = panel.width;
        keyHelpHeight_ = panel.height;
    }
    // Whole multiples where they fit, so the characters stay sharp.
    double scale = std::min(static_cast<double>(picture.w) / keyHelpWidth_, static_cast<double>(picture.h) / keyHelpHeight_);
    // 2.7 becomes 2, while 0.8 stays and shrinks the panel to fit.
    if (scale >= 1) scale = static_cast<int>(scale);
    int width = static_cast<int>(keyHelpWidth_ * scale), height = static_cast<int>(keyHelpHeight_ * scale);
    SDL_Rect target{picture.x + (picture.w - width) / 2, picture.y + (picture.h - height) / 2, width, height};
    SDL_RenderCopy(renderer_, keyHelp_, nullptr, &target);
}

bool Window::SaveScreenshot(const std::string& path, std::string& error) const {
    if (frame_.pixels.empty()) return error = "no picture yet", false;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // The same rectangle as in Present, so the file has the size seen on screen, without the
    // borders.
    SDL_Rect shown = PictureRect(width, height);
    return WritePng(path, ScaledFrame(frame_, shown.w, shown.h), error);
}

void Window::ToggleFullScreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            // This only asks; Run goes on until its flag is set.
            PostQuit(machine_);
            continue;
        }
        // No continue here: the handler gets window events too, such as the loss of focus.
        if (event.type == SDL_WINDOWEVENT && NeedsPictureAgain(event.window.event)) windowChanged_ = true;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)) {
            // Repeats are swallowed, or holding the keys would flip the mode over and over.
            if (!event.key.repeat) ToggleFullScreen();
            continue;
        }
        if (eventHandler_) eventHandler_(event);
    }
}

bool Window::Render(const ScreenImage& picture, BlinkPhase phase) {
    // rendered_ is tested first because renderedPhase_ holds no value before the first picture.
    if (rendered_ && *rendered_ == picture && renderedPhase_ == phase) return false;
    if (!rendered_) rendered_ = std::make_unique<ScreenImage>();
    *rendered_ = picture;
    renderedPhase_ = phase;
    RenderFrame(picture, phase, frame_);
    // The texture is reused until the frame's size changes.
    if (!texture_ || textureWidth_ != frame_.width || textureHeight_ != frame_.height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame_.width,
                                     frame_.height);
        textureWidth_ = frame_.width;
        textureHeight_ = frame_.height;
    }
    if (texture_) SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(), frame_.width * 4);
    return true;
}

// Milliseconds to sixtieths of a second: 500 ms is frame 30.
void Window::Present() { Present((SDL_GetTicks64() - startTicks_) * 60 / 1000); }

void Window::Present(uint64_t frame) {
    // Without a new picture the last one stays, since its blinking may still need drawing.
    if (const ScreenImage* newest = adapter_.TakeNewestPicture()) picture_ = newest;
    // Most of the time nothing changed (the Apple waits for a key): then the
    // window keeps what it shows and nothing is drawn.
    bool changed = picture_ && Render(*picture_, VisibleBlinkPhase(*picture_, BlinkPhaseAtFrame(frame)));
    if (!changed && !windowChanged_) return;
    windowChanged_ = false;
    // Black fills the borders around the picture. The whole output is drawn each time, as SDL does
    // not keep the back buffer's contents after presenting.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_Rect target = PictureRect(width, height);
    if (picture_ && texture_) SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    if (keyHelpShown_) DrawKeyHelp(target);
    SDL_RenderPresent(renderer_);
    ++presentedFrames_;
}

void Window::Run(const std::atomic<bool>& ended) {
    uint64_t nextFrame = SDL_GetTicks64();
    while (!ended.load()) {
        HandleEvents();
        uint64_t now = SDL_GetTicks64();
        if (now >= nextFrame) {
            Present();
            // Counted from now and not from the missed time, so a delay brings no burst of frames
            // to catch up.
            nextFrame = now + kFrameMilliseconds;
        }
        // Wakes early for an event, which stays queued for HandleEvents.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(nextFrame - std::min(nextFrame, SDL_GetTicks64())));
    }
}

}  // namespace a2
