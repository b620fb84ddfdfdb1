#include "window/host_input.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "core/host_files.h"
#include "core/machine.h"
#include "core/power_cycle.h"
#include "host/tick_source.h"
#include "video/display.h"
#include "window/window_screenshot.h"

namespace a2 {

namespace {

// The title follows keys the emulation thread has taken, so it is looked at
// a few times a second rather than when the host sends the key.
constexpr Uint32 kTitleRefreshMs = 100;
// How long the title tells of a disk change, a screenshot or a problem.
constexpr uint64_t kNoticeMs = 4000;

Uint32 PostRefresh(Uint32 interval, void* eventType) {
    SDL_Event event{};
    event.type = static_cast<Uint32>(reinterpret_cast<uintptr_t>(eventType));
    SDL_PushEvent(&event);
    return interval;
}

std::unique_ptr<SdlJoystick> OpenJoystick(const std::string& choice) {
    if (choice == "none") return nullptr;
    return std::make_unique<SdlJoystick>(choice.empty() ? -1 : std::atoi(choice.c_str()));
}

// A line carried by the notice event: data1 the text, code 1 for a problem.
void PushNotice(Uint32 type, const std::string& line, bool problem) {
    if (type == static_cast<Uint32>(-1)) return;
    SDL_Event event{};
    event.type = type;
    event.user.data1 = new std::string(line);
    event.user.code = problem ? 1 : 0;
    if (SDL_PushEvent(&event) <= 0) delete static_cast<std::string*>(event.user.data1);
}

}  // namespace

std::string WindowTitle(const std::string& adapter, const std::string& speed, uint16_t slowdownCount, uint8_t ledByte,
                        bool processorStopped) {
    std::string title = "Apple ][ - " + adapter + " - " + speed + " - slowdown " + std::to_string(slowdownCount);
    if (processorStopped) title += " - processor stopped (reset restarts it)";
    std::string leds;
    if (ledByte & kCapsLockLed) leds += " Caps";
    if (ledByte & kNumLockLed) leds += " Num";
    if (ledByte & kScrollLockLed) leds += " Scroll";
    if (!leds.empty()) title += " -" + leds;
    return title;
}

SdlHostInput::SdlHostInput(Machine& m, TickSource& ticks, const std::string& joystick, TitleSink setTitle)
    : machine_(m),
      keyboard_([&ticks](uint8_t code) { ticks.PostScanCode(code); }),
      joystick_(OpenJoystick(joystick)),
      diskDrop_(m),
      stateKeys_(m),
      paste_(m),
      speed_(m),
      now_(SDL_GetTicks64),
      setTitle_(std::move(setTitle)) {
    m.platform.gamePort = joystick_.get();
    SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
    refreshEvent_ = SDL_RegisterEvents(1);
    noticeEvent_ = SDL_RegisterEvents(1);
    if (refreshEvent_ != static_cast<Uint32>(-1))
        refreshTimer_ = SDL_AddTimer(kTitleRefreshMs, PostRefresh, reinterpret_cast<void*>(uintptr_t{refreshEvent_}));
    RefreshTitle();
    // The first joystick is looked for whenever one is plugged in; a number
    // names one the user expects to be there now.
    if (joystick_ && !joystick.empty() && std::atoi(joystick.c_str()) >= SDL_NumJoysticks()) {
        const std::string line = "no joystick " + joystick + "; the game port takes it when it is plugged in";
        Tell(line);
        ShowProblem(line);
    }
}

SdlHostInput::~SdlHostInput() {
    if (refreshTimer_) SDL_RemoveTimer(refreshTimer_);
    SDL_QuitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
}

void SdlHostInput::HandleEvent(const SDL_Event& event) {
    if (event.type == refreshEvent_) {
        RefreshTitle();
        return;
    }
    if (event.type == noticeEvent_ && noticeEvent_ != static_cast<Uint32>(-1)) {
        std::unique_ptr<std::string> line(static_cast<std::string*>(event.user.data1));
        if (event.user.code) ShowProblem(*line);
        else ShowNotice(*line, kNoticeMs);
        return;
    }
    if (std::string notice; diskDrop_.HandleEvent(event, notice)) {
        if (!notice.empty()) ShowNotice(notice, kNoticeMs);
        return;
    }
    // The panel stays until the next key, which does nothing else.
    if (keyHelpShown_ && event.type == SDL_KEYDOWN) {
        keyHelpShown_ = false;
        if (showKeyHelp_) showKeyHelp_(false);
        return;
    }
    if (std::string notice; stateKeys_.HandleEvent(event, notice)) {
        if (!notice.empty()) ShowNotice(notice, kNoticeMs);
        return;
    }
    if (HandleQuitKey(event) || HandleWindowKey(event)) return;
    keyboard_.HandleEvent(event);
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) machine_.keyboard.hostLockLeds = keyboard_.HostLockLeds();
    if (joystick_) joystick_->HandleEvent(event);
}

void SdlHostInput::TellInTitle(const std::string& line) { PushNotice(noticeEvent_, line, true); }

bool SdlHostInput::HandleQuitKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || !IsQuitKey(event.key.keysym.scancode)) return false;
    if (event.key.repeat) return true;
    // The second press goes on to the Apple's keyboard routine, which ends the
    // program as the key always did.
    if (quit_.Press(now_())) return false;
    ShowNotice("press again to quit", QuitConfirm::kAgainWithinMs);
    return true;
}

void SdlHostInput::PowerCycle() {
    PostHostTask(machine_, [type = noticeEvent_](Machine& m) {
        PushNotice(type, RequestPowerCycle(m) ? "power cycle: memory cleared, the disks kept"
                                              : "no power cycle while the debugger has control",
                   false);
    });
}

bool SdlHostInput::HandleWindowKey(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_MIDDLE) {
        // The selection, as X pastes it, or else the clipboard.
        Paste(SDL_HasPrimarySelectionText() ? SDL_GetPrimarySelectionText() : SDL_GetClipboardText());
        return true;
    }
    if (event.type != SDL_KEYDOWN) return false;
    const SDL_Keysym& key = event.key.keysym;
    if (key.scancode == SDL_SCANCODE_INSERT && (key.mod & KMOD_SHIFT)) {
        if (!event.key.repeat) Paste(SDL_GetClipboardText());
        return true;
    }
    // F1, F2 and F4 are keys the Apple's keyboard table ignores.
    if (key.scancode == SDL_SCANCODE_F1) {
        if (!event.key.repeat && showKeyHelp_) {
            keyHelpShown_ = true;
            showKeyHelp_(true);
        }
        return true;
    }
    if (key.scancode == SDL_SCANCODE_F2) {
        if (!event.key.repeat) TakeScreenshot();
        return true;
    }
    if (key.scancode == SDL_SCANCODE_F4) {
        if (!event.key.repeat) PowerCycle();
        return true;
    }
    // The menu key (key number $5D) is one the Apple's keyboard table ignores.
    if (key.scancode == SDL_SCANCODE_APPLICATION) {
        if (!event.key.repeat) CycleAdapter();
        return true;
    }
    if (key.scancode == SDL_SCANCODE_F5) {
        if (!event.key.repeat) {
            speed_.Toggle();
            RefreshTitle();
        }
        return true;
    }
    return false;
}

void SdlHostInput::CycleAdapter() {
    // Pressed again before the emulation took the last press: one more step on.
    std::atomic<int>& request = machine_.video.requestedAdapter;
    int pending = request.load();
    AdapterChoice from = pending != VideoState::kNoAdapterRequest ? static_cast<AdapterChoice>(pending)
                                                                   : machine_.video.adapterShown.load();
    request.store(static_cast<int>(NextAdapter(from)));
}

void SdlHostInput::Paste(char* text) {
    if (!text) return;
    // The Shift of Shift+Insert, and whatever else is held, would change the keys typed.
    keyboard_.ReleaseAll();
    paste_.Type(text);
    SDL_free(text);
}

void SdlHostInput::TakeScreenshot() {
    if (!takeScreenshot_) return;
    const std::filesystem::path current = ".";
    std::filesystem::path directory = ScreenshotDirectory(current, std::getenv("XDG_PICTURES_DIR"));
    std::string name = ScreenshotFileName(std::time(nullptr), directory);
    if (directory != current) name = (directory / name).string();
    std::string error;
    ShowNotice(takeScreenshot_(name, error) ? "saved " + name : "no screenshot: " + error, kNoticeMs);
}

void SdlHostInput::ShowNotice(const std::string& notice, uint64_t forMs) {
    notice_ = notice;
    noticeUntil_ = now_() + forMs;
    noticeIsProblem_ = false;
    RefreshTitle();
}

void SdlHostInput::ShowProblem(const std::string& line) {
    // Problems come together at start-up (no sound, no joystick, no image): all are shown.
    bool join = noticeIsProblem_ && now_() < noticeUntil_;
    ShowNotice(join ? notice_ + "; " + line : line, kNoticeMs);
    noticeIsProblem_ = true;
}

void SdlHostInput::RefreshTitle() {
    const uint64_t now = now_();
    std::string title = now < noticeUntil_
                            ? "Apple ][ - " + notice_
                            : WindowTitle(AdapterName(machine_.video.adapterShown.load()),
                                          speed_.Text(SDL_GetTicks64()),  // measured over wall time
                                          machine_.timer.slowdownCount.load(),
                                          machine_.keyboard.ledByte.load(), machine_.cpu.stopped.load());
    if (title == title_) return;
    title_ = title;
    if (setTitle_) setTitle_(title_);
}

}  // namespace a2
