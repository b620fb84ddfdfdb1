#include "window/host_input.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "core/machine.h"
#include "host/tick_source.h"
#include "video/display.h"
#include "window/window_screenshot.h"

namespace a2 {

namespace {

// The title follows keys the emulation thread has taken, so it is looked at
// a few times a second rather than when the host sends the key.
constexpr Uint32 kTitleRefreshMs = 100;
// How long the title tells of a disk change or a screenshot.
constexpr Uint64 kNoticeMs = 4000;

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
      setTitle_(std::move(setTitle)) {
    m.platform.gamePort = joystick_.get();
    SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
    refreshEvent_ = SDL_RegisterEvents(1);
    if (refreshEvent_ != static_cast<Uint32>(-1))
        refreshTimer_ = SDL_AddTimer(kTitleRefreshMs, PostRefresh, reinterpret_cast<void*>(uintptr_t{refreshEvent_}));
    RefreshTitle();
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
    if (std::string notice; diskDrop_.HandleEvent(event, notice) || stateKeys_.HandleEvent(event, notice)) {
        if (!notice.empty()) ShowNotice(notice);
        return;
    }
    if (HandleWindowKey(event)) return;
    keyboard_.HandleEvent(event);
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) machine_.keyboard.hostLockLeds = keyboard_.HostLockLeds();
    if (joystick_) joystick_->HandleEvent(event);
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
    if (key.scancode == SDL_SCANCODE_F2) {
        if (!event.key.repeat) TakeScreenshot();
        return true;
    }
    // The menu key (key number $5D) is one the Apple's keyboard table ignores.
    if (key.scancode == SDL_SCANCODE_APPLICATION) {
        if (!event.key.repeat) CycleAdapter();
        return true;
    }
    // A key the Apple's keyboard table ignores, as F2 is.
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
    ShowNotice(takeScreenshot_(name, error) ? "saved " + name : "no screenshot: " + error);
}

void SdlHostInput::ShowNotice(const std::string& notice) {
    notice_ = "Apple ][ - " + notice;
    noticeUntil_ = SDL_GetTicks64() + kNoticeMs;
    RefreshTitle();
}

void SdlHostInput::RefreshTitle() {
    std::string title = SDL_GetTicks64() < noticeUntil_
                            ? notice_
                            : WindowTitle(AdapterName(machine_.video.adapterShown.load()), speed_.Text(SDL_GetTicks64()),
                                          machine_.timer.slowdownCount.load(),
                                          machine_.keyboard.ledByte.load(), machine_.cpu.stopped.load());
    if (title == title_) return;
    title_ = title;
    if (setTitle_) setTitle_(title_);
}

}  // namespace a2
