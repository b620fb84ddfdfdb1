// A WOZ image file in a drive: read and parsed whole when it is attached, and
// a track's bits written back in place, the header's CRC with them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cards/woz_image.h"
#include "core/host_files.h"

namespace a2 {

// A .woz name (any case), or content that begins as a WOZ file does.
bool LooksLikeWoz(std::string_view name, HostFile& file);

struct WozOpen {
    std::unique_ptr<WozLayout> layout;  // none when refused
    std::string refusal;                // why, naming the file
    std::vector<std::string> notes;     // lines for standard error: its metadata, a wrong CRC
};
WozOpen OpenWoz(const std::string& name, HostFile& file);

// Writes the track's bytes of bits over the file's, then the header's CRC of
// the new content; 0, or the host's error.
int WriteWozTrack(HostFile& file, const WozLayout& layout, uint8_t index, const uint8_t* bytes);

}  // namespace a2
