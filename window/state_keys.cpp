/*
 * Turns key presses into tasks for the emulation thread and brings their results back as SDL
 * events. HandleEvent picks the work, OnMachine posts it, and the event pushed afterwards carries
 * a heap string back to HandleEvent, which frees it and fills the notice. Tasks hold the rewind
 * buffer by shared pointer, so it outlives this object while any are queued.
 */
#include "window/state_keys.h"

#include <ctime>
#include <system_error>

#include "automation/state_files.h"
#include "core/host_interrupts.h"
#include "core/machine.h"
#include "state/rewind.h"
#include "window/window_screenshot.h"

namespace a2 {

namespace {

constexpr Uint64 kStepBackRepeatMs = 250;

}  // namespace

std::filesystem::path NewestStateFile(const std::filesystem::path& directory) {
    std::filesystem::path newest;
    std::filesystem::file_time_type newestTime{};
    std::error_code error;
    // A directory that cannot be opened gives an empty range, and so an empty path.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("apple2-", 0) != 0 || entry.path().extension() != ".a2s" || !entry.is_regular_file(error)) continue;
        auto time = entry.last_write_time(error);
        if (error) continue;
        // Of two saved in one second, the later name ("-2") is the later save.
        if (newest.empty() || time > newestTime || (time == newestTime && name > newest.filename().string())) {
            newest = entry.path();
            newestTime = time;
        }
    }
    return newest;
}

StateKeys::StateKeys(Machine& m)
    : machine_(m), outcomeEvent_(SDL_RegisterEvents(1)), rewind_(std::make_shared<RewindBuffer>()) {
    // The clock is the emulation thread's, which may be running already.
    PostHostTask(m, [rewind = rewind_](Machine& m) {
        m.clock.everySecond = [rewind](Machine& m) { rewind->Tick(m); };
        // The first state falls due one emulated second from now.
        m.clock.nextSecond = m.cpu.Cycles() + kCpuHz;
    });
}

StateKeys::~StateKeys() {
    // Runs later on the emulation thread; until then the hook's own reference keeps the buffer
    // alive.
    PostHostTask(machine_, [](Machine& m) { m.clock.everySecond = nullptr; });
}

void StateKeys::OnMachine(std::function<std::string(Machine&)> work) {
    // SDL had no event number left, so no outcome could be reported and the work is not posted.
    if (outcomeEvent_ == static_cast<Uint32>(-1)) return;
    PostHostTask(machine_, [work = std::move(work), type = outcomeEvent_](Machine& m) {
        SDL_Event outcome{};
        outcome.type = type;
        outcome.user.data1 = new std::string(work(m));
        // The event was filtered out or the queue refused it: nobody will receive the string, so
        // it is freed here.
        if (SDL_PushEvent(&outcome) <= 0) delete static_cast<std::string*>(outcome.user.data1);
    });
}

bool StateKeys::HandleEvent(const SDL_Event& event, std::string& notice) {
    if (event.type == outcomeEvent_ && outcomeEvent_ != static_cast<Uint32>(-1)) {
        std::unique_ptr<std::string> line(static_cast<std::string*>(event.user.data1));
        notice = *line;
        return true;
    }
    if (event.type != SDL_KEYDOWN) return false;
    const SDL_Keysym& key = event.key.keysym;
    if (key.scancode == SDL_SCANCODE_F3) {
        // A held key is taken but does nothing, or each repeat would save or restore again.
        if (event.key.repeat) return true;
        if (key.mod & KMOD_SHIFT) {
            std::filesystem::path file = NewestStateFile(".");
            if (file.empty()) {
                notice = "no apple2-*.a2s state here to restore";
                return true;
            }
            OnMachine([name = file.filename().string()](Machine& m) {
                std::string error;
                return LoadStateFile(m, name, m.hostStart.stateForce, error) ? "restored " + name : "not restored: " + error;
            });
        } else {
            // The name is made here, on the main thread, so it bears the time of the press and not
            // that of the task.
            OnMachine([name = TimeStampedFileName(std::time(nullptr), ".", ".a2s")](Machine& m) {
                std::string error;
                return SaveStateFile(m, name, error) ? "saved " + name : "not saved: " + error;
            });
        }
        return true;
    }
    // A key the Apple's keyboard table leaves out: Backspace with Alt.
    if (key.scancode == SDL_SCANCODE_BACKSPACE && (key.mod & KMOD_ALT)) {
        const Uint64 now = SDL_GetTicks64();
        // Only repeats are limited; a fresh press steps at once. With repeats every 30 ms after a
        // step, the one at 240 ms is dropped and the one at 270 ms steps.
        if (event.key.repeat && now - lastStepBack_ < kStepBackRepeatMs) return true;
        lastStepBack_ = now;
        OnMachine([rewind = rewind_](Machine& m) {
            std::string error;
            if (!rewind->StepBack(m, error)) return "no rewind: " + error;
            return "rewound, " + std::to_string(rewind->Count()) + " s left";
        });
        return true;
    }
    return false;
}

}  // namespace a2
