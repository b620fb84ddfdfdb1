/*
 * Captures the adapter's screen, renders it to RGB and writes it as a PNG, to a path the caller
 * gives or, at shutdown, to the one the machine holds.
 */
#include "host/screenshot.h"

#include <memory>

#include "core/host_files.h"
#include "core/machine.h"
#include "core/shutdown_screenshot.h"
#include "core/startup.h"
#include "pc/display_adapter.h"
#include "host/png_writer.h"

namespace a2 {

bool WriteScreenshot(DisplayAdapter& adapter, const std::filesystem::path& path, std::string& error) {
    auto image = std::make_unique<ScreenImage>();
    adapter.Capture(*image);
    RgbFrame frame;
    // Flashing characters and the cursor are caught in their shown half.
    RenderFrame(*image, BlinkPhase{}, frame);
    return WritePng(path, frame, error);
}

// Without a display or a path there is nothing to do. A failure is told and replaces whatever exit
// status was set before.
void WriteShutdownScreenshot(Machine& m) {
    if (!m.platform.display || m.video.screenshotPath.empty()) return;
    std::string error;
    if (!WriteScreenshot(*m.platform.display, m.video.screenshotPath, error)) {
        Tell("cannot write the screenshot " + error);
        m.host.exitStatus = kExitAutomationFailed;
    }
}

}  // namespace a2
