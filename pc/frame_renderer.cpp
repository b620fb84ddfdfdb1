/*
 * Expands a captured ScreenImage into an RgbFrame, one pixel for each adapter pixel. RenderFrame
 * sizes the frame, turns the palette registers into sixteen RGB colours and hands both to the
 * renderer for the image's layout; monitor pictures go to RenderMonitorFrame before any of that.
 * The blink phase matters to text alone, and VisibleBlinkPhase reduces it to what the picture can
 * show. Nothing is kept between calls except in the caller's frame.
 */
#include "pc/frame_renderer.h"

#include <algorithm>

#include "console/text_screen.h"
#include "pc/text_font.h"
#include "pc/monitor_renderer.h"

namespace a2 {

namespace {

constexpr uint32_t Rgb(int red, int green, int blue) {
    return static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
}

constexpr uint16_t kCursorHidden = 0x2000;

// A text picture's cursor: a shape that is not hidden, in a cell of the screen.
bool HasCursor(const ScreenImage& image) {
    bool onScreen = image.cursorRow >= 0 && image.cursorRow < TextScreen::kRows && image.cursorColumn >= 0 &&
                    image.cursorColumn < image.columns;
    return (image.cursorShape & kCursorHidden) == 0 && onScreen;
}

bool HasFlashingCells(const ScreenImage& image) {
    // With blinking off, attribute bit 7 belongs to the background colour, so no cell can flash.
    if (!image.blinkEnabled) return false;
    for (int cell = 0; cell < image.columns * TextScreen::kRows; ++cell) {
        if (image.data[2 * cell + 1] & 0x80) return true;
    }
    return false;
}

void RenderText(const ScreenImage& image, BlinkPhase phase, const uint32_t (&colours)[16], RgbFrame& frame) {
    int cellHeight = image.lines / TextScreen::kRows;
    for (int row = 0; row < TextScreen::kRows; ++row) {
        for (int column = 0; column < image.columns; ++column) {
            const uint8_t* cell = image.data + 2 * (row * image.columns + column);
            uint8_t attribute = cell[1];
            uint32_t foreground = colours[attribute & 0x0F];
            // Attribute 9Fh has background 1 while blinking is enabled, but 9 when bit 7 counts as
            // colour.
            uint32_t background = colours[image.blinkEnabled ? (attribute >> 4) & 0x07 : attribute >> 4];
            if (image.blinkEnabled && (attribute & 0x80) && !phase.charactersShown) foreground = background;
            const uint8_t* glyph = GlyphRows(cellHeight, cell[0]);
            for (int line = 0; line < cellHeight; ++line) {
                uint32_t* out = &frame.pixels[static_cast<size_t>(row * cellHeight + line) * frame.width + column * 8];
                for (int bit = 0; bit < 8; ++bit) out[bit] = (glyph[line] & (0x80 >> bit)) ? foreground : background;
            }
        }
    }
    if (!HasCursor(image) || !phase.cursorShown) return;
    int start = (image.cursorShape >> 8) & 0x1F;
    int end = image.cursorShape & 0x1F;
    if (cellHeight != 8 && end < 8) {
        // The BIOS's cursor emulation: shapes made for 8-line cells keep their
        // place in the taller cell.
        start = start * cellHeight / 8;
        end = (end + 1) * cellHeight / 8 - 1;
    }
    // Keeps the cursor inside its cell, and on the last row inside the frame; a start past the end
    // draws nothing.
    end = std::min(end, cellHeight - 1);
    uint8_t attribute = image.data[2 * (image.cursorRow * image.columns + image.cursorColumn) + 1];
    for (int line = start; line <= end; ++line) {
        uint32_t* out = &frame.pixels[static_cast<size_t>(image.cursorRow * cellHeight + line) * frame.width +
                                      image.cursorColumn * 8];
        std::fill(out, out + 8, colours[attribute & 0x0F]);
    }
}

void RenderEgaPlanar(const ScreenImage& image, const uint32_t (&colours)[16], RgbFrame& frame) {
    // Must match the plane spacing CaptureEga packs into the image.
    constexpr int kPlaneSize = 8000;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            int at = y * 40 + (x >> 3);
            int bit = 7 - (x & 7);
            int colour = 0;
            // Plane p supplies bit p of the palette index.
            for (int plane = 0; plane < 4; ++plane) colour |= ((image.data[plane * kPlaneSize + at] >> bit) & 1) << plane;
            frame.pixels[static_cast<size_t>(y) * 320 + x] = colours[colour];
        }
    }
}

void RenderCgaGraphics(const ScreenImage& image, const uint32_t (&colours)[16], RgbFrame& frame) {
    for (int y = 0; y < 200; ++y) {
        // Even rows lie in the first 2000h bytes, odd rows in the next: row 3 starts at 2000h +
        // 80.
        const uint8_t* row = image.data + (y >> 1) * 80 + (y & 1) * 0x2000;
        for (int x = 0; x < 320; ++x) {
            // Four pixels to a byte, leftmost in the top bits: x = 5 is byte 1, shifted right by
            // 4.
            int colour = (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
            frame.pixels[static_cast<size_t>(y) * 320 + x] = colours[colour];
        }
    }
}

}  // namespace

// Frame 8 hides just the cursor, frame 16 just the characters, frame 24 both.
BlinkPhase BlinkPhaseAtFrame(uint64_t frame) { return {(frame & 16) == 0, (frame & 8) == 0}; }

uint32_t PaletteColour(uint8_t value, bool sixBitColour) {
    // The primary bit gives 170 and the secondary 85, so both together reach 255.
    auto level = [&](int primaryBit, int secondaryBit) { return 170 * ((value >> primaryBit) & 1) + 85 * ((value >> secondaryBit) & 1); };
    if (sixBitColour) return Rgb(level(2, 5), level(1, 4), level(0, 3));
    int red = level(2, 4), green = level(1, 4), blue = level(0, 4);
    // The mask ignores bits 3 and 5, while bit 4 must be clear: 06h turns brown, 16h stays bright
    // yellow.
    if ((value & 0x17) == 0x06) green = 85;  // brown
    return Rgb(red, green, blue);
}

BlinkPhase VisibleBlinkPhase(const ScreenImage& image, BlinkPhase phase) {
    if (image.layout != ScreenLayout::Text) return {};
    // The cells are searched only when the phase hides characters.
    return {phase.charactersShown || !HasFlashingCells(image), phase.cursorShown || !HasCursor(image)};
}

void RenderFrame(const ScreenImage& image, BlinkPhase phase, RgbFrame& frame) {
    if (image.layout == ScreenLayout::AppleMonitor) {
        RenderMonitorFrame(image, frame);
        return;
    }
    frame.width = image.width;
    frame.height = image.lines;
    // Clearing to black is all the drawing a Blank picture gets.
    frame.pixels.assign(static_cast<size_t>(frame.width) * frame.height, 0);
    bool sixBit = image.layout == ScreenLayout::Text && image.lines == 350;
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = PaletteColour(image.palette[i], sixBit);
    switch (image.layout) {
    case ScreenLayout::Blank:
        break;
    case ScreenLayout::Text:
        RenderText(image, phase, colours, frame);
        break;
    case ScreenLayout::EgaPlanar:
        RenderEgaPlanar(image, colours, frame);
        break;
    case ScreenLayout::CgaGraphics:
        RenderCgaGraphics(image, colours, frame);
        break;
    case ScreenLayout::AppleMonitor:
        break;
    }
}

}  // namespace a2
