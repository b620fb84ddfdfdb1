// The program's window: shows the display adapter's pictures, resizable, at
// 4:3 with integer scaling where it fits; Alt+Enter toggles full screen and
// closing the window asks the program to end; F1's panel of keys can lie over
// the picture. Runs on the main thread.
#pragma once
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pc/frame_renderer.h"

namespace a2 {

struct Machine;
class DisplayAdapter;

// Where the picture goes in a window of the given size: 320N x 240N for the
// largest N that fits, centred, or the largest 4:3 rectangle if none does.
SDL_Rect PictureRect(int windowWidth, int windowHeight);

class Window {
public:
    // scale: the window is 320N x 240N; 0 picks the largest N that fits the
    // desktop. nullptr, with SDL's reason in error, when no window can be opened.
    static std::unique_ptr<Window> Open(Machine& m, DisplayAdapter& adapter, int scale, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Receives every event the window does not act on itself: keys (all but the
    // press of Alt+Enter), focus, joysticks, the host input's own.
    void SetEventHandler(std::function<void(const SDL_Event&)> handler) { eventHandler_ = std::move(handler); }
    void SetTitle(const std::string& title);
    // F1's panel of the window's keys over the picture, or not.
    void ShowKeyHelp(bool shown);

    // Handles events and looks for a new picture about 60 times a second until ended.
    void Run(const std::atomic<bool>& ended);
    void HandleEvents();
    // Draws the newest picture the adapter published into the window, as the
    // blinking shows it at the given frame (1/60 s since the window opened;
    // by default now), but only when that frame differs from the one
    // presented last, or the window needs its picture again.
    void Present();
    void Present(uint64_t frame);

    // The frame last presented, at the adapter's resolution.
    const RgbFrame& LastFrame() const { return frame_; }
    // Writes the frame last presented as a PNG file at the size the window shows
    // it; false, with the reason in error, when nothing was presented yet or the
    // file cannot be written.
    bool SaveScreenshot(const std::string& path, std::string& error) const;
    uint64_t PresentedFrames() const { return presentedFrames_; }
    SDL_Window* Handle() const { return window_; }

private:
    Window(Machine& m, DisplayAdapter& adapter) : machine_(m), adapter_(adapter) {}
    void ToggleFullScreen();
    // Turns the picture into frame_ and the texture; false if it would draw what they hold.
    bool Render(const ScreenImage& picture, BlinkPhase phase);
    // The key help panel over the picture's place, scaled as far as it fits.
    void DrawKeyHelp(const SDL_Rect& picture);

    Machine& machine_;
    DisplayAdapter& adapter_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* keyHelp_ = nullptr;  // made when first shown
    int keyHelpWidth_ = 0;
    int keyHelpHeight_ = 0;
    bool keyHelpShown_ = false;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    const ScreenImage* picture_ = nullptr;  // owned by the adapter's hand-off until the next one is taken
    std::unique_ptr<ScreenImage> rendered_;  // what frame_ shows, as of then
    BlinkPhase renderedPhase_;
    bool windowChanged_ = true;  // shown, exposed or resized: the picture must go out again
    uint64_t presentedFrames_ = 0;
    RgbFrame frame_;
    uint64_t startTicks_ = 0;
    std::function<void(const SDL_Event&)> eventHandler_;
};

}  // namespace a2
