/*
 * Holds the text of the key panel and draws lines of text into an RGB frame. WindowKeyLines
 * supplies the text; KeyHelpPanel sizes the frame from whatever lines it is given and plots them
 * glyph by glyph. Neither changes any state after the list is built.
 */
#include "window/key_help.h"

#include <algorithm>

#include "pc/text_font.h"

namespace a2 {

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;

}  // namespace

const std::vector<std::string>& WindowKeyLines() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> lines = {
        "F1            these keys; any key hides them",
        "F2            screenshot",
        "F3 / Shift+F3 save a state / restore the newest",
        "F4            power cycle: drive 1's disk boots",
        "F5            real speed / as fast as it goes",
        "F6 / F7       less / more slowdown",
        "F8            calibrate the PC joystick",
        "F9            the debugger",
        "F12           reset the Apple",
        "F10 F11 Keypad* PrtSc SysRq",
        "              end the program: press twice",
        "Num Lock      the keypad is a joystick",
        "Scroll Lock   both hi-res pages (EGA)",
        "Menu          the next rendering",
        "Alt+Enter     full screen",
        "Alt+Backspace one second back (rewind)",
        "Shift+Insert  type the clipboard",
        "Drop a file   disk in drive 1 (Shift: 2)",
    };
    return lines;
}

RgbFrame KeyHelpPanel(const std::vector<std::string>& lines) {
    size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    RgbFrame panel;
    // The 2 is one blank cell on each side: a longest line of 47 characters gives 49 * 8 = 392
    // pixels, and an empty list still gives a panel of 16 by 28.
    panel.width = static_cast<int>(longest + 2) * kCellWidth;
    panel.height = static_cast<int>(lines.size() + 2) * kCellHeight;
    panel.pixels.assign(static_cast<size_t>(panel.width) * panel.height, kHelpBackground);
    for (size_t row = 0; row < lines.size(); ++row)
        for (size_t column = 0; column < lines[row].size(); ++column) {
            // One cell is drawn per byte, so a multi-byte UTF-8 character would take several
            // cells.
            const uint8_t* glyph = GlyphRows(kCellHeight, static_cast<uint8_t>(lines[row][column]));
            int left = static_cast<int>(column + 1) * kCellWidth;
            int top = static_cast<int>(row + 1) * kCellHeight;
            for (int y = 0; y < kCellHeight; ++y)
                for (int x = 0; x < kCellWidth; ++x)
                    if (glyph[y] & (0x80 >> x))
                        panel.pixels[static_cast<size_t>(top + y) * panel.width + left + x] = kHelpText;
        }
    return panel;
}

}  // namespace a2
