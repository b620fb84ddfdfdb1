// The adapter's screen as a PNG file at its own resolution (320 x 200, or
// 320 x 350 for text on an enhanced display), without border or scaling. Needs
// no window.
#pragma once
#include <filesystem>
#include <string>

namespace a2 {

struct Machine;
class DisplayAdapter;

bool WriteScreenshot(const DisplayAdapter& adapter, const std::filesystem::path& path, std::string& error);

// Called by ShutDown before the display is restored: writes the screenshot the
// host asked for (VideoState::screenshotPath), if any; a failure is reported on
// standard error.
void WriteShutdownScreenshot(Machine& m);

}  // namespace a2
