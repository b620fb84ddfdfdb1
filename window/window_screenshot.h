// The window's screenshot key: a PNG of the picture as the window shows it,
// named for the moment it was taken.
#pragma once
#include <ctime>
#include <filesystem>
#include <string>

#include "pc/frame_renderer.h"

namespace a2 {

// "apple2-YYYYMMDD-HHMMSS.png" in local time; "-2", "-3" ... before ".png" when
// directory already holds a file of that name.
std::string ScreenshotFileName(std::time_t when, const std::filesystem::path& directory);
// The same name with another extension (".a2s" for a saved state).
std::string TimeStampedFileName(std::time_t when, const std::filesystem::path& directory, const std::string& extension);

// Where F2 writes: the current directory, or pictures ($XDG_PICTURES_DIR, may
// be null) when the current one cannot be written and pictures is absolute.
std::filesystem::path ScreenshotDirectory(const std::filesystem::path& current, const char* pictures);

// The frame stretched to width x height, each pixel the nearest of the frame's.
RgbFrame ScaledFrame(const RgbFrame& frame, int width, int height);

}  // namespace a2
