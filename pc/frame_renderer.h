// Turns a display adapter's picture into RGB pixels by the EGA's colour rules,
// at the adapter's own resolution.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/screen_image.h"

namespace a2 {

struct RgbFrame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top first
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Which half of their blink cycles the flashing characters and the cursor are in.
struct BlinkPhase {
    bool charactersShown = true;
    bool cursorShown = true;
    bool operator==(const BlinkPhase&) const = default;
};

// The adapter's blink rates, counted in its frames of 1/60 s: characters 16
// frames shown and 16 hidden, the cursor 8 and 8.
BlinkPhase BlinkPhaseAtFrame(uint64_t frame);

// A palette register value as RGB: 200-line modes take IRGB (bit 4 intensity,
// dark yellow shown as brown); the 350-line modes of an enhanced display take
// all six bits rgbRGB.
uint32_t PaletteColour(uint8_t value, bool sixBitColour);

void RenderFrame(const ScreenImage& image, BlinkPhase phase, RgbFrame& frame);

// The phase as the picture shows it: a half the picture has nothing blinking
// for reads as shown, so that two phases drawing the same frame compare equal.
BlinkPhase VisibleBlinkPhase(const ScreenImage& image, BlinkPhase phase);

}  // namespace a2
