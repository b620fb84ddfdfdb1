// The adapter's screen as a PNG file at its own resolution (320 x 200, or
// 320 x 350 for text on an enhanced display), without border or scaling. Needs
// no window.
#pragma once
#include <filesystem>
#include <string>

namespace a2 {

class DisplayAdapter;

bool WriteScreenshot(DisplayAdapter& adapter, const std::filesystem::path& path, std::string& error);

}  // namespace a2
