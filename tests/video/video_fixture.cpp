/*
 * Compares one character cell of a rendered frame with an expected picture, pixel by pixel. The
 * public helpers differ in the function they pass to CheckCell, which names the wanted colour for
 * a pixel of the cell.
 */
#include "tests/video/video_fixture.h"

#include "pc/text_font.h"

namespace a2::test {

namespace {

// The cell height follows from the frame, 14 lines of 350 or 8 of 200. The check stops at the
// first wrong pixel and reports its place and both colours.
template <typename Expected>
::testing::AssertionResult CheckCell(const RgbFrame& frame, int row, int column, Expected expected) {
    int height = frame.height / 25;
    for (int line = 0; line < height; ++line) {
        for (int bit = 0; bit < 8; ++bit) {
            uint32_t want = expected(line, bit, height);
            uint32_t got = frame.At(column * 8 + bit, row * height + line);
            if (got != want) {
                return ::testing::AssertionFailure() << "cell (" << row << ", " << column << ") line " << line
                                                     << " pixel " << bit << ": " << Hex(got) << ", expected " << Hex(want);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult CellIs(const RgbFrame& frame, int row, int column, uint8_t character, uint32_t foreground,
                                  uint32_t background) {
    // Glyph bit 7 is the leftmost pixel.
    return CheckCell(frame, row, column, [&](int line, int bit, int height) {
        return (GlyphRows(height, character)[line] & (0x80 >> bit)) ? foreground : background;
    });
}

::testing::AssertionResult CellFilled(const RgbFrame& frame, int row, int column, uint32_t colour) {
    return CheckCell(frame, row, column, [&](int, int, int) { return colour; });
}

::testing::AssertionResult BlocksAre(const RgbFrame& frame, int row, int column, uint32_t upper, uint32_t lower) {
    return CheckCell(frame, row, column, [&](int line, int, int height) { return line < height / 2 ? upper : lower; });
}

}  // namespace a2::test
