// A self-contained copy of what a display adapter shows at one moment: enough
// to draw the picture without touching the adapter again.
#pragma once
#include <cstdint>

namespace a2 {

enum class ScreenLayout : uint8_t {
    Blank,        // video output switched off
    Text,         // character and attribute bytes, 25 rows
    EgaPlanar,    // 320 x 200, four bit planes of 40 bytes a row
    CgaGraphics,  // 320 x 200, two bits a pixel, even rows then odd rows from $2000
    AppleMonitor, // the Apple's own picture as a monitor shows it, 640 x 480 (video/monitor_picture.h)
};

struct ScreenImage {
    ScreenLayout layout = ScreenLayout::Blank;
    int width = 320;   // pixels
    int lines = 200;   // scan lines: 200, or 350 on an enhanced display in text
    int columns = 40;  // text only: 40 or 80
    // The colour of each of the sixteen colour numbers as an EGA palette register
    // value: IRGB (bit 4 intensity) in 200 lines, rgbRGB in 350 lines. A CGA's
    // fixed colours are given the same way.
    uint8_t palette[16] = {};
    bool blinkEnabled = true;  // attribute bit 7 blinks; otherwise a bright background
    uint16_t cursorShape = 0x2000;
    int cursorRow = 0;
    int cursorColumn = 0;
    // AppleMonitor: DisplayState, whether flashing characters show inverted
    // now, and the monitor (MonitorKind).
    uint8_t appleDisplayState = 0;
    bool flashInverted = false;
    uint8_t monitor = 0;
    // Text: character, attribute per cell from the display start. EgaPlanar:
    // planes 0-3, 8,000 bytes each from the display start. CgaGraphics: the
    // 16 KB buffer. AppleMonitor: the text page shown, then the hi-res page shown.
    static constexpr int kDataSize = 4 * 8000;
    uint8_t data[kDataSize] = {};

    bool operator==(const ScreenImage&) const = default;
};

}  // namespace a2
