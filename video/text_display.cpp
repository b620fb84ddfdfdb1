// The Apple's 40 x 24 text in the PC's 40 x 25 text mode: one cell a character,
// inverse as dark on light, flashing by the adapter's own blink.
#include <array>

#include "video/text_layout.h"
#include "video/video_internal.h"
#include "video/display.h"

namespace a2 {

namespace {

constexpr uint8_t kInverse = 0x70;   // black on light grey
constexpr uint8_t kFlashing = 0x87;  // light grey on black, blinking
constexpr uint8_t kNormal = 0x07;    // light grey on black

struct TextCell {
    uint8_t character;
    uint8_t attribute;
};

struct TextCellRange {
    uint8_t first, last;
    int characterOffset;  // PC character = Apple code + offset
    uint8_t attribute;
};

// The flashing space, the Apple's cursor, is a blinking full block so that it
// can be seen.
constexpr TextCellRange kTextCellRanges[] = {
    //  codes         PC character         attribute
    {0x00, 0x1F, +0x40, kInverse},   // inverse @ A-Z [ \ ] ^ _
    {0x20, 0x3F, 0x00, kInverse},    // inverse space to ?
    {0x40, 0x5F, 0x00, kFlashing},   // flashing @ to _
    {0x60, 0x60, 0xDB - 0x60, kFlashing},  // flashing space: full block
    {0x61, 0x7F, -0x40, kFlashing},  // flashing ! to ?
    {0x80, 0x9F, -0x40, kNormal},    // normal @ to _
    {0xA0, 0xBF, -0x80, kNormal},    // normal space to ?
    {0xC0, 0xDF, -0x80, kNormal},    // normal @ to _
    {0xE0, 0xE0, 0x20 - 0xE0, kNormal},  // normal: space
    {0xE1, 0xFA, -0x80, kNormal},    // normal lower-case a-z
    {0xFB, 0xFF, -0xC0, kNormal},    // normal ; < = > ?
};

constexpr std::array<TextCell, 256> BuildTextCellTable() {
    std::array<TextCell, 256> table{};
    for (const TextCellRange& range : kTextCellRanges) {
        for (int code = range.first; code <= range.last; ++code) {
            table[code] = {static_cast<uint8_t>(code + range.characterOffset), range.attribute};
        }
    }
    return table;
}

constexpr std::array<TextCell, 256> kTextCellTable = BuildTextCellTable();

void WriteCell(Machine& m, int cellOffset, TextCell cell) { WriteTextCell(m, cellOffset, cell.character, cell.attribute); }

}  // namespace

void WriteTextCell(Machine& m, int cellOffset, uint8_t character, uint8_t attribute) {
    DisplayAdapter& adapter = Adapter(m);
    uint16_t segment = m.video.screenSegment;
    adapter.WriteScreen(segment, static_cast<uint16_t>(cellOffset), character);
    adapter.WriteScreen(segment, static_cast<uint16_t>(cellOffset + 1), attribute);
}

void DrawTextByte(Machine& m, uint16_t pageOffset, uint8_t value) {
    int cell = TextCellOffset(pageOffset);
    if (cell != kScreenHole) WriteCell(m, cell, kTextCellTable[value]);
}

void DrawTextPage(Machine& m, uint16_t page) {
    const uint8_t* bytes = m.Ram() + page;
    ForEachTextCell([&](uint16_t offset, int cell) { WriteCell(m, cell, kTextCellTable[bytes[offset]]); });
    SetDisplayStart(m, 0);
}

}  // namespace a2
