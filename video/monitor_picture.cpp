/*
 * Copies the display state, flash phase and visible Apple pages into a frame image, so that it can
 * be rendered without reading emulated memory again.
 */
#include "video/monitor_picture.h"

#include <cstring>

#include "core/cpu/cpu_cycles.h"
#include "core/machine.h"
#include "video/video_internal.h"

namespace a2 {

// The phase follows emulated cycles, not host time.
bool FlashInvertedAt(uint64_t cycles) { return cycles % kCpuHz >= kCpuHz / 2; }

void CaptureMonitorPicture(Machine& m, ScreenImage& image) {
    // A slot that held another layout may hold anything beyond the pages.
    if (image.layout != ScreenLayout::AppleMonitor) image = ScreenImage{};
    image.layout = ScreenLayout::AppleMonitor;
    image.width = kMonitorFrameWidth;
    image.lines = kMonitorFrameHeight;
    image.appleDisplayState = m.video.displayState;
    image.flashInverted = FlashInvertedAt(m.cpu.Cycles());
    image.monitor = static_cast<uint8_t>(m.video.monitor);
    // Both pages are copied whatever the mode, since mixed mode needs text and graphics together.
    std::memcpy(image.data + kMonitorTextData, m.Ram() + VisibleTextPage(m), 0x400);
    std::memcpy(image.data + kMonitorHiresData, m.Ram() + VisibleHiresPage(m), 0x2000);
}

}  // namespace a2
