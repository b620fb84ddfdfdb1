// Mixed mode: with graphics and Mixed selected, text rows 20-23 of the page
// shown (lines 160-191) show its text page, the graphics the rows above. In
// lo-res the PC is in its text mode already, so those rows are text cells; in
// hi-res their characters are drawn into the graphics screen with the 8 x 8
// font, eight pixels a character, as the BIOS writes text in a graphics mode.
// The PC's graphics modes cannot blink, so flashing characters stand still,
// shown as normal ones (the cursor, a flashing space, stays a full block).
#pragma once
#include <cstdint>

#include "video/text_display.h"
#include "video/video_internal.h"

namespace a2 {

inline constexpr int kMixedFirstRow = 20;
inline constexpr int kMixedFirstLine = 8 * kMixedFirstRow;

inline bool MixedShown(uint8_t displayState) { return (displayState & (kGraphics | kMixed)) == (kGraphics | kMixed); }

// Text page offsets of rows 20-23: the third 40 bytes of blocks 4-7.
constexpr bool TextInMixedRows(uint16_t pageOffset) {
    int line = pageOffset & 0x7F;
    return line >= 80 && line < 120 && (pageOffset >> 7) >= 4;
}
// Hi-res page offsets of lines 160-191: group 2, line blocks 4-7.
constexpr bool HiresInMixedRows(uint16_t pageOffset) {
    int line = pageOffset & 0x7F;
    return line >= 80 && line < 120 && ((pageOffset >> 7) & 7) >= 4;
}

// In lo-res the palette is the Apple's: light grey is colour 10 (the CGA,
// without a palette, takes the PC's own light grey). Blinking is off, so a
// flashing character is drawn as a normal one.
inline uint8_t MixedTextAttribute(const Machine& m, uint8_t textAttribute) {
    bool inverse = textAttribute == text_display::kInverse;
    if (m.run.egaPresent) return inverse ? 0xA0 : 0x0A;
    return inverse ? text_display::kInverse : text_display::kNormal;
}

// One text byte of rows 20-23 as a text cell (lo-res).
inline void DrawMixedTextCell(Machine& m, uint16_t pageOffset, uint8_t value) {
    text_display::TextCell cell = text_display::kTextCellTable[value];
    WriteTextCell(m, kTextCellOffsets[pageOffset], cell.character, MixedTextAttribute(m, cell.attribute));
}

// One text byte of rows 20-23 drawn into hi-res (the byte's text page is shown,
// or with DualPageHires has its own screen page). EGA: plane 3 holds the
// character, planes 0 and 2 are cleared, so the hi-res palette's entries 8 and
// 10 (plane 3 with either x parity) are its white.
void DrawEgaMixedGlyph(Machine& m, uint16_t pageOffset, uint8_t value, uint16_t screenPage);
void DrawCgaMixedGlyph(Machine& m, uint16_t pageOffset, uint8_t value);

// Rows 20-23 of a text page into hi-res: all 160 characters.
void DrawEgaMixedRows(Machine& m, uint16_t textPage, uint16_t screenPage);
void DrawCgaMixedRows(Machine& m, uint16_t textPage);
// Lines 160-191 without text, as full-screen hi-res leaves them: the EGA's
// plane 3 and the CGA's bytes right of the 280 pixels cleared.
void ClearEgaMixedRows(Machine& m, uint16_t screenPage);
void ClearCgaMixedRows(Machine& m);

}  // namespace a2
