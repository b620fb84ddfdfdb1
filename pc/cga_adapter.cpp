// The CGA's own behaviour: its BIOS modes and how its picture is read out. The
// hardware follows its mode-control register, whatever mode the BIOS last set.
#include <algorithm>

#include "pc/display_adapter.h"

namespace a2 {

namespace {

enum ModeControlBit : uint8_t {
    kEightyColumns = 0x01,
    kGraphics = 0x02,
    kVideoEnabled = 0x08,
};

constexpr size_t kBufferSize = 0x4000;

// A CGA colour number IRGB as the IRGB palette value of the picture.
constexpr uint8_t PaletteValue(int colour) { return static_cast<uint8_t>((colour & 7) | (colour & 8) << 1); }

}  // namespace

void DisplayAdapter::SetCgaMode(uint8_t mode, bool keepMemory) {
    if (mode > 0x04) return;  // not a mode this program uses
    // The mode-control values of the BIOS for modes 00h-04h.
    static constexpr uint8_t kModeControl[5] = {0x2C, 0x28, 0x2D, 0x29, 0x2A};
    mode_ = mode;
    biosModeControl_ = modeControl_ = kModeControl[mode];
    colourSelect_ = 0x30;
    cursorShape_ = 0x0607;
    cursorRow_ = cursorColumn_ = 0;
    crtc_[kCrtcStartHigh] = crtc_[kCrtcStartLow] = 0;
    if (keepMemory) return;
    if (mode == 0x04) {
        std::fill(memory_.begin(), memory_.end(), 0);
    } else {
        ClearText(kBufferSize);
    }
}

void DisplayAdapter::CaptureCga(ScreenImage& image) const {
    bool graphics = (modeControl_ & kGraphics) != 0;
    int columns = (modeControl_ & kEightyColumns) && !graphics ? 80 : 40;
    image.lines = 200;
    image.width = columns * 8;
    if ((modeControl_ & kVideoEnabled) == 0) {
        image.layout = ScreenLayout::Blank;
        return;
    }
    if (!graphics) {
        for (int colour = 0; colour < 16; ++colour) image.palette[colour] = PaletteValue(colour);
        CaptureText(image, columns, kBufferSize);
        image.blinkEnabled = (modeControl_ & kModeControlBlink) != 0;
        return;
    }
    image.layout = ScreenLayout::CgaGraphics;
    image.cursorShape = 0x2000;
    // Colour select: bits 0-3 the background, bit 5 cyan-magenta-white instead of
    // green-red-brown, bit 4 the intensified forms.
    int intensity = (colourSelect_ & 0x10) ? 8 : 0;
    int firstColour = (colourSelect_ & 0x20) ? 3 : 2;
    image.palette[0] = PaletteValue(colourSelect_ & 0x0F);
    for (int i = 1; i < 4; ++i) image.palette[i] = PaletteValue(firstColour + 2 * (i - 1) + intensity);
    size_t start = static_cast<size_t>(DisplayStart()) * 2;
    for (size_t i = 0; i < kBufferSize; ++i) image.data[i] = memory_[(start + i) % kBufferSize];
}

}  // namespace a2
