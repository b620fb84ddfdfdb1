// The EGA's own behaviour: its BIOS modes and how its picture is read out.
#include <algorithm>
#include <cstring>

#include "pc/display_adapter.h"

namespace a2 {

namespace {

// The palettes the BIOS loads with a mode, as palette register values.
constexpr uint8_t kPalette200Lines[17] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                          0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x00};
constexpr uint8_t kPalette350Lines[17] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                          0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x00};

constexpr uint8_t kGraphicsMode0D = 0x0D;
constexpr size_t kPlaneSize = 0x10000;
constexpr size_t kPlaneBytesShown = 8000;  // 40 bytes by 200 rows

}  // namespace

void DisplayAdapter::SetEgaMode(uint8_t mode, bool keepMemory) {
    bool text = mode <= 0x03;
    if (!text && mode != kGraphicsMode0D) return;  // not a mode this program uses
    mode_ = mode;
    bool tallText = text && EnhancedDisplay();
    std::memcpy(palette_, tallText ? kPalette350Lines : kPalette200Lines, sizeof palette_);
    blink_ = true;
    cursorShape_ = 0x0607;
    cursorRow_ = cursorColumn_ = 0;
    crtc_[kCrtcStartHigh] = crtc_[kCrtcStartLow] = 0;
    readMap_ = 0;
    // Text: odd/even at $B800; mode 0Dh: planar at $A000.
    mapMask_ = text ? 0x03 : 0x0F;
    miscellaneous_ = text ? 0x0E : 0x05;
    static constexpr uint8_t kModeControl[4] = {0x2C, 0x28, 0x2D, 0x29};
    biosModeControl_ = text ? kModeControl[mode] : 0x29;
    if (keepMemory) return;
    if (text) {
        ClearText(0x8000);  // the 32 KB text window at $B800
    } else {
        std::fill(memory_.begin(), memory_.end(), 0);
    }
}

void DisplayAdapter::CaptureEga(ScreenImage& image) const {
    std::memcpy(image.palette, palette_, sizeof image.palette);
    if (mode_ != kGraphicsMode0D) {
        image.lines = EnhancedDisplay() ? 350 : 200;
        CaptureText(image, mode_ <= 0x01 ? 40 : 80, kPlaneSize);
        return;
    }
    image.layout = ScreenLayout::EgaPlanar;
    image.width = 320;
    image.lines = 200;
    image.blinkEnabled = blink_;
    image.cursorShape = 0x2000;  // graphics modes show no cursor
    size_t start = DisplayStart();
    for (int plane = 0; plane < 4; ++plane) {
        uint8_t* out = image.data + plane * kPlaneBytesShown;
        for (size_t i = 0; i < kPlaneBytesShown; ++i) out[i] = memory_[PlaneIndex(plane, (start + i) % kPlaneSize)];
    }
}

}  // namespace a2
