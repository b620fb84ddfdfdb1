/*
 * Draws mixed hi-res text as 8 x 8 glyphs into EGA or CGA graphics memory, and clears what it
 * leaves behind. The page offset gives the cell and the byte its glyph; each glyph row is merged
 * in the adapter's pixel format. Redrawing whole rows reads emulated RAM and goes through the same
 * glyph routines as a single store.
 */
#include "video/mixed_text.h"

#include "pc/text_font.h"
#include "video/hires_cga.h"
#include "video/hires_ega.h"

namespace a2 {

namespace {

constexpr uint8_t kCharacterPlane = 3;
constexpr int kMixedRows = 4;
constexpr uint16_t kCgaRowBytes = 80;
constexpr uint16_t kCgaHiresRowBytes = 70;  // the 280 pixels

struct Cell {
    int row, column;
};

// Offset 592 is block 4, byte 80 of its line, so group 2, row 20, column 0. A block's last eight
// bytes would give group 3 and a row of 24 or more, so callers pass shown offsets only.
Cell CellOf(uint16_t pageOffset) {
    int line = pageOffset & 0x7F;
    int group = line / 40;
    return {8 * group + (pageOffset >> 7), line - 40 * group};
}

// The character's eight rows as the screen shows them, leftmost pixel in bit 7.
struct Glyph {
    const uint8_t* rows;
    uint8_t invert;
};

Glyph GlyphOf(uint8_t value) {
    text_display::TextCell cell = text_display::kTextCellTable[value];
    return {GlyphRows(8, cell.character), static_cast<uint8_t>(cell.attribute == text_display::kInverse ? 0xFF : 0x00)};
}

// Each glyph bit as a two-bit pixel of colour 3 (white).
uint16_t CgaPixels(uint8_t bits) {
    uint16_t pixels = 0;
    for (int bit = 0; bit < 8; ++bit) {
        // Bit 7 lands in bits 15-14 and bit 0 in bits 1-0, so 0x81 gives 0xC003.
        if (bits & (0x80 >> bit)) pixels = static_cast<uint16_t>(pixels | 0xC000 >> (2 * bit));
    }
    return pixels;
}

// The text page offsets of rows 20-23.
template <typename Draw>
void ForEachMixedCell(Draw draw) {
    for (int block = 4; block < 8; ++block) {
        for (int column = 0; column < 40; ++column) draw(static_cast<uint16_t>(block * 128 + 80 + column));
    }
}

}  // namespace

void DrawEgaMixedGlyph(Machine& m, uint16_t pageOffset, uint8_t value, uint16_t screenPage) {
    Cell cell = CellOf(pageOffset);
    Glyph glyph = GlyphOf(value);
    constexpr uint8_t kPlanes = 1 << kPixelPlane | 1 << kGroupPlane | 1 << kCharacterPlane;
    for (int k = 0; k < 8; ++k) {
        auto at = static_cast<uint16_t>(screenPage + 40 * (8 * cell.row + k) + cell.column);
        DisplayAdapter::PlaneBits bits{};
        // The other planes in the mask keep zero bits, so the merge wipes the graphics under the
        // cell. The glyph sits in the high byte to match the mask 0xFF00.
        bits[kCharacterPlane] = static_cast<uint16_t>((glyph.rows[k] ^ glyph.invert) << 8);
        Adapter(m).MergePlanePairs(m.video.screenSegment, at, 0xFF00, kPlanes, bits);
    }
}

void DrawCgaMixedGlyph(Machine& m, uint16_t pageOffset, uint8_t value) {
    Cell cell = CellOf(pageOffset);
    Glyph glyph = GlyphOf(value);
    for (int k = 0; k < 8; ++k) {
        auto at = static_cast<uint16_t>(hires_cga::CgaRowOffset(8 * cell.row + k) + 2 * cell.column);
        // Eight two-bit pixels fill two bytes, hence the column step of 2 and the upper-half mask.
        uint32_t bits = static_cast<uint32_t>(CgaPixels(glyph.rows[k] ^ glyph.invert)) << 16;
        Adapter(m).MergeBits(m.video.screenSegment, at, 0xFFFF0000u, bits);
    }
}

void DrawEgaMixedRows(Machine& m, uint16_t textPage, uint16_t screenPage) {
    const uint8_t* bytes = m.Ram() + textPage;
    ForEachMixedCell([&](uint16_t offset) { DrawEgaMixedGlyph(m, offset, bytes[offset], screenPage); });
}

void DrawCgaMixedRows(Machine& m, uint16_t textPage) {
    const uint8_t* bytes = m.Ram() + textPage;
    ForEachMixedCell([&](uint16_t offset) { DrawCgaMixedGlyph(m, offset, bytes[offset]); });
}

void ClearEgaMixedRows(Machine& m, uint16_t screenPage) {
    DisplayAdapter& adapter = Adapter(m);
    // With only plane 3 writable, the zeros leave the graphics in the other planes intact.
    SelectWritePlanes(adapter, 1 << kCharacterPlane);
    for (int i = 0; i < 40 * 8 * kMixedRows; ++i) {
        adapter.WriteScreen(m.video.screenSegment, static_cast<uint16_t>(screenPage + 40 * kMixedFirstLine + i), 0);
    }
}

void ClearCgaMixedRows(Machine& m) {
    DisplayAdapter& adapter = Adapter(m);
    for (int line = kMixedFirstLine; line < kMixedFirstLine + 8 * kMixedRows; ++line) {
        // Text is 40 x 2 = 80 bytes wide but the graphics only 70, so redrawing the graphics would
        // not cover bytes 70-79.
        for (uint16_t at = kCgaHiresRowBytes; at < kCgaRowBytes; ++at) {
            adapter.WriteScreen(m.video.screenSegment, static_cast<uint16_t>(hires_cga::CgaRowOffset(line) + at), 0);
        }
    }
}

}  // namespace a2
