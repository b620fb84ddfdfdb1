// The host's keyboard and joystick for a machine shown in a window: SDL events
// become scan codes for the keyboard routine and the state of the game port,
// F5 toggles the speed, and the window title shows the speed, the slowdown
// count and the keyboard LEDs (or, for a few seconds, what became of a disk
// dropped on the window, a screenshot, a saved or restored state or a power
// cycle, and the problems told on standard error). Shift+Insert and the middle
// mouse button type the host's clipboard; F1 shows the window's keys, F2 takes
// a screenshot, F3, Shift+F3 and Alt+Backspace save, restore and rewind
// (window/state_keys.h), F4 turns the Apple off and on, and the keys that end
// the program ask first.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "window/clipboard_paste.h"
#include "window/disk_drop.h"
#include "window/joystick.h"
#include "window/keyboard_input.h"
#include "window/quit_confirm.h"
#include "window/speed_control.h"
#include "window/state_keys.h"

namespace a2 {

struct Machine;
class TickSource;

// "Apple ][ - monitor - 1.02 MHz - slowdown 3 - Caps Num Scroll": the rendering,
// the speed, the slowdown and the lit LEDs only.
// A processor stopped by STP or JAM is told after the slowdown.
std::string WindowTitle(const std::string& adapter, const std::string& speed, uint16_t slowdownCount, uint8_t ledByte,
                        bool processorStopped = false);

class SdlHostInput {
public:
    using TitleSink = std::function<void(const std::string& title)>;
    // joystick: "" for the first host joystick, a device number, or "none" for
    // no game port; a number with no such device is told. Sets the machine's
    // game port; the machine must not run yet.
    SdlHostInput(Machine& m, TickSource& ticks, const std::string& joystick, TitleSink setTitle);
    ~SdlHostInput();
    SdlHostInput(const SdlHostInput&) = delete;
    SdlHostInput& operator=(const SdlHostInput&) = delete;

    // Main thread: every event of the window's loop.
    void HandleEvent(const SDL_Event& event);

    // Writes a screenshot to path; false with the reason in error.
    using ScreenshotTaker = std::function<bool(const std::string& path, std::string& error)>;
    void SetScreenshotTaker(ScreenshotTaker take) { takeScreenshot_ = std::move(take); }
    // Shows or hides F1's panel of keys over the picture.
    using KeyHelpSink = std::function<void(bool shown)>;
    void SetKeyHelpSink(KeyHelpSink show) { showKeyHelp_ = std::move(show); }
    // Milliseconds for the notices and the second press of a quit key; SDL's by default.
    using Clock = std::function<uint64_t()>;
    void SetClock(Clock now) { now_ = std::move(now); }

    // Any thread: a problem told on standard error, for the title too. Problems
    // told while one is shown join it.
    void TellInTitle(const std::string& line);

private:
    void RefreshTitle();
    void ShowNotice(const std::string& notice, uint64_t forMs);
    void ShowProblem(const std::string& line);
    // The keys that end the program: true when the event was one of their presses.
    bool HandleQuitKey(const SDL_Event& event);
    void PowerCycle();
    // The keys the window keeps for itself; true when the event was one.
    bool HandleWindowKey(const SDL_Event& event);
    // Asks the emulation for the next rendering (ega-enhanced, ega, cga, monitor).
    void CycleAdapter();
    void Paste(char* text);
    void TakeScreenshot();

    Machine& machine_;
    KeyboardInput keyboard_;
    std::unique_ptr<SdlJoystick> joystick_;
    DiskDrop diskDrop_;
    StateKeys stateKeys_;
    ClipboardPaste paste_;
    ScreenshotTaker takeScreenshot_;
    KeyHelpSink showKeyHelp_;
    bool keyHelpShown_ = false;
    QuitConfirm quit_;
    SpeedControl speed_;
    Clock now_;
    TitleSink setTitle_;
    std::string title_;
    std::string notice_;  // after "Apple ][ - " in the title for a while
    uint64_t noticeUntil_ = 0;
    bool noticeIsProblem_ = false;
    Uint32 refreshEvent_ = 0;
    Uint32 noticeEvent_ = 0;  // a line from another thread, for the title
    SDL_TimerID refreshTimer_ = 0;
};

}  // namespace a2
