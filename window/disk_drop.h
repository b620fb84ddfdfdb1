// Dropping an image file on the window changes the disk in drive 1 of the
// highest-numbered floppy controller, or in drive 2 with Shift held. The
// change is made on the emulation thread; its outcome comes back to the main
// thread as an event carrying a line for the window title.
#pragma once
#include <SDL.h>

#include <string>

namespace a2 {

struct Machine;

class DiskDrop {
public:
    explicit DiskDrop(Machine& m);

    // Main thread. True for the events it takes: a dropped file, whose change
    // it asks for, and the outcome of a change, whose line it puts in notice.
    bool HandleEvent(const SDL_Event& event, std::string& notice);

private:
    Machine& machine_;
    Uint32 outcomeEvent_;
};

}  // namespace a2
