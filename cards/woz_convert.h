// Between sector or nibble images and WOZ 2 images, for the tools/woz_convert
// tool and the tests: each track's nibbles (as the drive makes them from the
// sectors) become its bits with 10-bit self-sync bytes, and back, the sectors
// found on each whole track decoded into the image.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cards/nibble_codec.h"

namespace a2 {

// The image's whole tracks (up to 40) in the format as a WOZ 2 file.
std::vector<uint8_t> SectorImageToWoz(const std::vector<uint8_t>& image, const DiskFormat& format,
                                      const std::string& creator = "apple2 woz_convert");

// The WOZ file's whole tracks 0-34 (and on to 39 while it has them) in the
// format; sectors not found are zeros. False, with why, when the file does not
// parse.
bool WozToSectorImage(const std::vector<uint8_t>& woz, const DiskFormat& format, std::vector<uint8_t>& image,
                      std::string& error);

}  // namespace a2
