// The monitor's rules, line by line: each of the 192 lines becomes 560 dots
// (half-pixels), drawn twice into the frame.
#include <algorithm>
#include <array>

#include "pc/monitor_renderer.h"

#include "pc/text_font.h"
#include "video/hires_layout.h"
#include "video/text_display.h"
#include "video/video_state.h"

namespace a2 {

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// The sixteen lo-res colours as an NTSC colour monitor shows them. On the
// Apple's own signal the two greys are one level; they are shown darker and
// lighter here so that they can be told apart.
constexpr uint32_t kLoresColours[16] = {
    0x000000,  //  0 black
    0xE31E60,  //  1 magenta
    0x604EBD,  //  2 dark blue
    0xFF44FD,  //  3 purple (hi-res violet)
    0x00A360,  //  4 dark green
    0x808080,  //  5 grey 1
    0x14CFFD,  //  6 medium blue (hi-res blue)
    0xD0C3FF,  //  7 light blue
    0x607203,  //  8 brown
    0xFF6A3C,  //  9 orange (hi-res orange)
    0xC0C0C0,  // 10 grey 2
    0xFFA0D0,  // 11 pink
    0x14F53C,  // 12 light green (hi-res green)
    0xD0DD8D,  // 13 yellow
    0x72FFD0,  // 14 aquamarine
    0xFFFFFF,  // 15 white
};

// A colour's four dots, one colour-carrier cycle, are bits 0-3 of its number
// (dot d of a line is bit d AND 3). Two neighbouring dots lit from an even
// dot are violet (3), from dot 1 mod 4 blue (6), from dot 2 green (12), from
// dot 3 orange (9).
constexpr int kPairColour[4] = {3, 6, 12, 9};

uint32_t Tint(MonitorKind monitor) {
    switch (monitor) {
    case MonitorKind::Green: return 0x33FF33;
    case MonitorKind::Amber: return 0xFFB000;
    case MonitorKind::Colour:
    case MonitorKind::White: break;
    }
    return kWhite;
}

using DotLine = std::array<uint32_t, kMonitorDots>;

constexpr int TextRowBase(int row) { return 128 * (row & 7) + 40 * (row >> 3); }

void TextLine(const ScreenImage& image, int y, uint32_t foreground, DotLine& line) {
    const uint8_t* text = image.data + kMonitorTextData + TextRowBase(y >> 3);
    for (int column = 0; column < 40; ++column) {
        uint8_t value = text[column];
        text_display::TextCell cell = text_display::kTextCellTable[value];
        // The flashing space is the cursor: a blank that flashes to a block.
        uint8_t character = value == 0x60 ? ' ' : cell.character;
        bool inverse = cell.attribute == text_display::kInverse ||
                       (cell.attribute == text_display::kFlashing && image.flashInverted);
        uint8_t bits = GlyphRows(8, character)[y & 7];  // the seven leftmost of the eight
        for (int pixel = 0; pixel < 7; ++pixel) {
            bool lit = ((bits >> (7 - pixel)) & 1) != inverse;
            uint32_t colour = lit ? foreground : kBlack;
            line[14 * column + 2 * pixel] = colour;
            line[14 * column + 2 * pixel + 1] = colour;
        }
    }
}

void LoresLine(const ScreenImage& image, int y, bool colour, uint32_t tint, DotLine& line) {
    const uint8_t* text = image.data + kMonitorTextData + TextRowBase(y >> 3);
    for (int column = 0; column < 40; ++column) {
        int block = (y & 7) < 4 ? text[column] & 0x0F : text[column] >> 4;
        for (int dot = 14 * column; dot < 14 * column + 14; ++dot) {
            line[dot] = colour ? kLoresColours[block] : ((block >> (dot & 3)) & 1) ? tint : kBlack;
        }
    }
}

// The dots of a hi-res line: each pixel two dots; a byte with bit 7 set is
// half a pixel late, its first dot holding the dot before it, and its last
// dot cut off by a following byte that is not late.
std::array<uint8_t, kMonitorDots + 1> HiresDots(const uint8_t* row) {
    std::array<uint8_t, kMonitorDots + 1> dots{};
    for (int column = 0; column < 40; ++column) {
        uint8_t value = row[column];
        int first = 14 * column;
        int delay = value >> 7;
        if (delay) dots[first] = column > 0 ? dots[first - 1] : 0;
        for (int pixel = 0; pixel < 7; ++pixel) {
            uint8_t lit = (value >> pixel) & 1;
            dots[first + delay + 2 * pixel] = lit;
            dots[first + delay + 2 * pixel + 1] = lit;
        }
    }
    return dots;
}

// Colour: a run of four lit dots or more (lit pixels side by side) is white;
// a shorter run (a pixel alone) takes the colour of the dot it starts on; a
// gap of one or two unlit dots between lit ones (an unlit pixel alone) takes
// the colour of a pixel starting two dots on, which fills a row of
// alternate pixels with its colour and fringes where colours meet; longer gaps
// are black.
void HiresLine(const ScreenImage& image, int y, bool colour, uint32_t tint, DotLine& line) {
    std::array<uint8_t, kMonitorDots + 1> dots = HiresDots(image.data + kMonitorHiresData + HiresRowOffset(y));
    if (!colour) {
        for (int dot = 0; dot < kMonitorDots; ++dot) line[dot] = dots[dot] ? tint : kBlack;
        return;
    }
    for (int start = 0; start < kMonitorDots;) {
        int end = start;
        while (end < kMonitorDots && dots[end] == dots[start]) ++end;
        int length = end - start;
        uint32_t shown = kBlack;
        if (dots[start]) {
            shown = length >= 4 ? kWhite : kLoresColours[kPairColour[start & 3]];
        } else if (length <= 2 && start > 0 && end < kMonitorDots) {
            shown = kLoresColours[kPairColour[(start + 2) & 3]];
        }
        std::fill(line.begin() + start, line.begin() + end, shown);
        start = end;
    }
}

}  // namespace

uint32_t MonitorLoresColour(int colour) { return kLoresColours[colour & 15]; }

void RenderMonitorFrame(const ScreenImage& image, RgbFrame& frame) {
    frame.width = kMonitorFrameWidth;
    frame.height = kMonitorFrameHeight;
    frame.pixels.assign(static_cast<size_t>(frame.width) * frame.height, kBlack);
    auto monitor = static_cast<MonitorKind>(image.monitor);
    bool colour = monitor == MonitorKind::Colour;
    uint32_t tint = Tint(monitor);
    uint8_t state = image.appleDisplayState;
    DotLine line{};
    for (int y = 0; y < 192; ++y) {
        bool text = (state & kText) || ((state & kMixed) && y >= 160);
        if (text) {
            TextLine(image, y, tint, line);
        } else if (state & kLores) {
            LoresLine(image, y, colour, tint, line);
        } else {
            HiresLine(image, y, colour, tint, line);
        }
        for (int copy = 0; copy < 2; ++copy) {
            size_t row = static_cast<size_t>(kMonitorPictureTop + 2 * y + copy) * frame.width;
            std::copy(line.begin(), line.end(), frame.pixels.begin() + static_cast<ptrdiff_t>(row + kMonitorPictureLeft));
        }
    }
}

}  // namespace a2
