// An AppleMonitor picture as the monitor shows it: hi-res at 560 half-pixels a
// line (bit 7 delays a byte's pixels by half a pixel), lo-res in the monitor's
// sixteen hues, text white (or the monochrome monitor's colour) on black,
// flashing characters inverted when the picture says so. The 280 x 192 picture
// is centred in a 640 x 480 frame, two frame rows a line, with a black border.
// The picture holds the Apple's own bytes, laid out as below; the Apple's
// display layouts come from the video folder's headers.
#pragma once
#include <cstdint>

#include "pc/adapter_choice.h"
#include "pc/frame_renderer.h"
#include "pc/screen_image.h"

namespace a2 {

inline constexpr int kMonitorFrameWidth = 640;
inline constexpr int kMonitorFrameHeight = 480;
inline constexpr int kMonitorPictureLeft = 40;  // (640 - 560) / 2
inline constexpr int kMonitorPictureTop = 48;   // (480 - 2 x 192) / 2
inline constexpr int kMonitorDots = 560;        // half-pixels a line

// Where the pages are in ScreenImage::data.
inline constexpr int kMonitorTextData = 0;
inline constexpr int kMonitorHiresData = 0x400;

// An AppleMonitor image as RGB, 640 x 480.
void RenderMonitorFrame(const ScreenImage& image, RgbFrame& frame);

// The colours the renderer gives, for the documents and the tests' messages.
uint32_t MonitorLoresColour(int colour);

}  // namespace a2
