/*
 * Wraps a display adapter in two callbacks, one giving the screen's text and one writing a PNG of
 * it. Each call captures a new image, so no picture is kept between calls. The callbacks hold the
 * adapter by reference, and it must therefore outlive the ScreenAccess returned.
 */
#include "automation/screen_access.h"

#include <memory>

#include "pc/display_adapter.h"
#include "host/png_writer.h"
#include "video/mixed_text.h"
#include "video/monitor_picture.h"
#include "video/text_display.h"

namespace a2 {

namespace {

// The monitor's text rows (all 24, or mixed mode's last four) as the PC's text
// cells would hold them.
void MonitorText(const ScreenImage& image, std::string& text) {
    uint8_t state = image.appleDisplayState;
    // With neither text nor mixed mode on, the first row equals the loop's end, so no row is
    // copied and the blanks stay.
    int first = (state & kText) ? 0 : (state & kMixed) ? kMixedFirstRow : TextScreen::kRows - 1;
    for (int row = first; row < TextScreen::kRows - 1; ++row) {
        for (int column = 0; column < TextScreen::kColumns; ++column) {
            // Apple II text rows are interleaved in memory: row 9 starts at 128 * 1 + 40 * 1 =
            // 168.
            uint8_t value = image.data[kMonitorTextData + 128 * (row & 7) + 40 * (row >> 3) + column];
            text[row * TextScreen::kColumns + column] = static_cast<char>(text_display::kTextCellTable[value].character);
        }
    }
}

// The characters of a 40 x 25 text screen row by row; blanks for a graphics picture.
std::string TextOf(const ScreenImage& image) {
    std::string text(TextScreen::kRows * TextScreen::kColumns, ' ');
    if (image.layout == ScreenLayout::AppleMonitor) MonitorText(image, text);
    if (image.layout != ScreenLayout::Text) return text;
    for (int row = 0; row < TextScreen::kRows; ++row) {
        for (int column = 0; column < TextScreen::kColumns; ++column) {
            // A cell takes two bytes with the character first, hence the factor 2; rows are
            // stepped by the image's own width.
            text[row * TextScreen::kColumns + column] = static_cast<char>(image.data[2 * (row * image.columns + column)]);
        }
    }
    return text;
}

}  // namespace

ScreenAccess MakeScreenAccess(DisplayAdapter& adapter) {
    ScreenAccess access;
    access.text = [&adapter] {
        auto image = std::make_unique<ScreenImage>();
        adapter.Capture(*image);
        return TextOf(*image);
    };
    access.screenshot = [&adapter](const std::string& path, std::string& error) {
        auto image = std::make_unique<ScreenImage>();
        adapter.Capture(*image);
        RgbFrame frame;
        // A default blink phase makes the picture independent of the moment at which it is taken.
        RenderFrame(*image, BlinkPhase{}, frame);
        return WritePng(path, frame, error);
    };
    return access;
}

}  // namespace a2
