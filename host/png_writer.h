// Writes an RGB frame as a PNG file, in place of the target only once it is
// whole (WriteOutputFile).
#pragma once
#include <filesystem>
#include <string>

#include "pc/frame_renderer.h"

namespace a2 {

// False with the reason in error when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const RgbFrame& frame, std::string& error);

}  // namespace a2
