// A 40 x 25 text screen held in memory, with helpers to read rows back.
#pragma once
#include <array>
#include <string>

#include "console/text_screen.h"

namespace a2::testing {

// Cells lie row by row, two bytes each: the character, then its attribute. Cursor calls are only
// recorded, so a test can read back the last one.
class MemoryTextScreen : public TextScreen {
public:
    // Dots, not blanks, fill the new screen, so a test can tell an untouched cell from one cleared
    // to a blank.
    MemoryTextScreen() { Fill('.', 0x00); }
    uint8_t* TextCells() override { return cells.data(); }
    void SetCursorShape(uint16_t shape) override { cursorShape = shape; }
    void SetCursorPosition(int row, int column) override {
        cursorRow = row;
        cursorColumn = column;
    }

    void Fill(char c, uint8_t attribute) {
        for (size_t i = 0; i < cells.size(); i += 2) {
            cells[i] = static_cast<uint8_t>(c);
            cells[i + 1] = attribute;
        }
    }
    // A row takes 80 bytes: row 1, column 2 is at 84 and its attribute at 85. Nothing checks the
    // range.
    char CharAt(int row, int column) const { return static_cast<char>(cells[row * 80 + column * 2]); }
    uint8_t AttributeAt(int row, int column) const { return cells[row * 80 + column * 2 + 1]; }
    // Characters of one row between two columns, inclusive.
    std::string Row(int row, int first = 0, int last = kColumns - 1) const {
        std::string text;
        for (int column = first; column <= last; ++column) text.push_back(CharAt(row, column));
        return text;
    }

    std::array<uint8_t, kRows * kColumns * 2> cells{};
    uint16_t cursorShape = 0;
    // -1 means that no position has been set yet.
    int cursorRow = -1;
    int cursorColumn = -1;
};

}  // namespace a2::testing
