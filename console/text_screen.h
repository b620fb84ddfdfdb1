// The 40 x 25 colour text screen as the text windows see it: the adapter's text
// buffer (character, then attribute, per cell) and its hardware cursor.
#pragma once
#include <cstdint>

namespace a2 {

class TextScreen {
public:
    static constexpr int kRows = 25;
    static constexpr int kColumns = 40;
    virtual ~TextScreen() = default;
    // 25 rows of 80 bytes: character and attribute of each cell.
    virtual uint8_t* TextCells() = 0;
    virtual void SetCursorShape(uint16_t shape) = 0;  // $2000 hides it
    virtual void SetCursorPosition(int row, int column) = 0;
};

}  // namespace a2
