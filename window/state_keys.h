// The window's saved-state keys: F3 saves the machine to
// apple2-YYYYMMDD-HHMMSS.a2s in the current directory, Shift+F3 restores the
// newest such file there, and Alt+Backspace steps back one second of the
// rewind buffer per press (and while held, at most four times a second). The
// work is done on the emulation thread; its outcome comes back to the main
// thread as an event carrying a line for the window title. The rewind buffer
// takes its states there too, at the end of each second of emulated time.
#pragma once
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace a2 {

struct Machine;
class RewindBuffer;

// The newest apple2-*.a2s file of the directory by its time of change; empty when none.
std::filesystem::path NewestStateFile(const std::filesystem::path& directory);

class StateKeys {
public:
    explicit StateKeys(Machine& m);
    ~StateKeys();
    StateKeys(const StateKeys&) = delete;
    StateKeys& operator=(const StateKeys&) = delete;

    // Main thread. True for the events it takes: its keys, and their outcomes,
    // whose line it puts in notice.
    bool HandleEvent(const SDL_Event& event, std::string& notice);

private:
    // Runs work on the emulation thread; the line it returns becomes the notice.
    void OnMachine(std::function<std::string(Machine&)> work);

    Machine& machine_;
    Uint32 outcomeEvent_;
    std::shared_ptr<RewindBuffer> rewind_;  // the emulation thread's; shared with its tasks
    Uint64 lastStepBack_ = 0;
};

}  // namespace a2
