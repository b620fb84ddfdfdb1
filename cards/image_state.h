// What a saved state says of the image in a drive, floppy or hard disk: its
// name, for messages, and the checksum of its content as the drive sees it.
// The same disk under another name is the same disk.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/state_stream.h"

namespace a2 {

struct DriveImage {
    bool present = false;
    std::string path;
    std::function<uint32_t()> checksum;  // called only when present
};

void SaveImageIdentity(const DriveImage& image, StateWriter& out);
// Refuses an image that is absent, present, or (unless forced) of another
// content than when the state was saved; drive names the drive in messages.
void CheckImageIdentity(const DriveImage& live, const std::string& drive, bool force, StateReader& in);

}  // namespace a2
