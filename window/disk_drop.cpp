/*
 * Turns a drop on the window into a host task that changes the disk, and brings the task's outcome
 * back as an SDL event type registered here. The outcome travels as a heap string. The task frees
 * it if the push fails, otherwise HandleEvent does.
 */
#include "window/disk_drop.h"

#include <memory>

#include "cards/drive_attach.h"
#include "core/host_interrupts.h"

namespace a2 {

DiskDrop::DiskDrop(Machine& m) : machine_(m), outcomeEvent_(SDL_RegisterEvents(1)) {}

bool DiskDrop::HandleEvent(const SDL_Event& event, std::string& notice) {
    if (event.type == SDL_DROPFILE) {
        std::unique_ptr<char, decltype(&SDL_free)> file(event.drop.file, SDL_free);
        if (!file || outcomeEvent_ == static_cast<Uint32>(-1)) return true;
        const int drive = (SDL_GetModState() & KMOD_SHIFT) ? 1 : 0;
        // The path is copied into the task, since file is freed when this call returns.
        PostHostTask(machine_, [path = std::string(file.get()), drive, type = outcomeEvent_](Machine& m) {
            SDL_Event outcome{};
            outcome.type = type;
            outcome.user.data1 = new std::string(ChangeDisk(m, drive, path));
            if (SDL_PushEvent(&outcome) <= 0) delete static_cast<std::string*>(outcome.user.data1);
        });
        return true;
    }
    if (event.type == outcomeEvent_ && outcomeEvent_ != static_cast<Uint32>(-1)) {
        std::unique_ptr<std::string> line(static_cast<std::string*>(event.user.data1));
        notice = *line;
        return true;
    }
    return false;
}

}  // namespace a2
