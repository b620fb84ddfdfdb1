/*
 * Prints characters into a rectangle of the text screen by writing character and attribute pairs
 * straight into its cells. WindowPutChar handles the control codes and passes other bytes to
 * helpers that work in window coordinates. The state lives in the selected TextWindow, so
 * SelectWindow has to come first; drawing also needs a screen, while the cursor and colour setters
 * change the record without one. The write position and the hardware cursor are separate, and
 * printing does not move the latter.
 */
#include "console/text_window.h"

#include <algorithm>
#include <cstring>

#include "console/text_screen.h"

namespace a2 {

namespace {

constexpr int kBytesPerRow = TextScreen::kColumns * 2;

// Null when either the screen or the window is missing, so one test covers both before cells are
// touched.
TextWindow* Active(const TextConsole& console) { return console.screen ? console.current : nullptr; }

// The background takes the high four bits: foreground 15 on background 1 gives $1F. The setters
// keep both below 16, so neither spills into the other.
uint8_t Attribute(const TextWindow& w) { return static_cast<uint8_t>(w.background * 16 + w.foreground); }

bool Inside(const TextWindow& w, int row, int column) {
    return row >= 0 && column >= 0 && w.top + row <= w.bottom && w.left + column <= w.right;
}

// Writes one cell given in window coordinates; cells outside the window are
// left alone, so nothing ever lands beyond its edges or the screen's.
void PutCell(TextConsole& console, const TextWindow& w, int row, int column, uint8_t c) {
    if (!Inside(w, row, column)) return;
    uint8_t* cell = console.screen->TextCells() + (w.top + row) * kBytesPerRow + (w.left + column) * 2;
    cell[0] = c;
    cell[1] = Attribute(w);
}

void BlankRows(TextConsole& console, const TextWindow& w, int firstRow, int lastRow) {
    int width = w.right - w.left + 1;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = 0; column < width; ++column) PutCell(console, w, row, column, ' ');
}

void ScrollUp(TextConsole& console, const TextWindow& w, int lines) {
    int height = w.bottom - w.top + 1;
    // With the count capped at the height, a larger scroll copies nothing and blanks the whole
    // window.
    lines = std::min(lines, height);
    uint8_t* cells = console.screen->TextCells();
    size_t rowBytes = static_cast<size_t>(w.right - w.left + 1) * 2;
    // Going from the top down, each row is copied before it is overwritten. For a window on screen
    // rows 5 to 9 and one line, rows 6 to 9 move to 5 to 8, then window row 4 is blanked in the
    // current colours.
    for (int row = w.top + lines; row <= w.bottom; ++row)
        std::memmove(cells + (row - lines) * kBytesPerRow + w.left * 2, cells + row * kBytesPerRow + w.left * 2,
                     rowBytes);
    BlankRows(console, w, height - lines, height - 1);
}

void ApplyHardwareCursor(TextConsole& console, const TextWindow& w) {
    console.screen->SetCursorPosition(w.top + w.hardwareRow, w.left + w.hardwareColumn);
}

void LineFeed(TextConsole& console, TextWindow& w) {
    if (!Inside(w, w.cursorRow, w.cursorColumn)) return;
    // The column stays as it is; on the bottom row the text moves up instead of the cursor moving
    // down.
    if (w.top + w.cursorRow == w.bottom)
        ScrollUp(console, w, 1);
    else
        ++w.cursorRow;
}

void Backspace(TextConsole& console, TextWindow& w) {
    // Stops at the left edge rather than going back to the end of the row above.
    if (w.cursorColumn == 0) return;
    --w.cursorColumn;
    PutCell(console, w, w.cursorRow, w.cursorColumn, ' ');
}

// Advances to the next multiple of four; near the right edge it writes only as
// many blanks as the overshoot, and nothing when that exceeds four.
void Tab(TextConsole& console, TextWindow& w) {
    if (w.top + w.cursorRow > w.bottom) return;
    // On the full screen, column 5 gives n = 3 and moves to 8. Column 37 also gives 3, but end is
    // 40, one past the right edge at 39, so a single blank is written and the cursor moves to 38.
    int n = 4 - w.cursorColumn % 4;
    int end = w.left + w.cursorColumn + n;
    int count = end <= w.right ? n : end - w.right;
    if (count > 4) return;
    for (int i = 0; i < count; ++i) PutCell(console, w, w.cursorRow, w.cursorColumn + i, ' ');
    w.cursorColumn = static_cast<uint16_t>(w.cursorColumn + count);
}

void PrintableCharacter(TextConsole& console, TextWindow& w, uint8_t c) {
    if (!Inside(w, w.cursorRow, w.cursorColumn)) return;
    PutCell(console, w, w.cursorRow, w.cursorColumn, c);
    ++w.cursorColumn;
    // The wrap comes right after the last column is filled, not with the next character. Filling
    // the bottom right cell therefore scrolls at once and leaves the cursor at the start of a
    // blank bottom row.
    if (w.left + w.cursorColumn > w.right) {
        w.cursorColumn = 0;
        ++w.cursorRow;
        if (w.top + w.cursorRow > w.bottom) {
            w.cursorRow = static_cast<uint16_t>(w.bottom - w.top);
            ScrollUp(console, w, 1);
        }
    }
}

}  // namespace

bool SelectWindow(TextConsole& console, TextWindow& w) {
    bool valid = w.top <= w.bottom && w.left <= w.right && w.top < TextScreen::kRows &&
                 w.left < TextScreen::kColumns && w.bottom < TextScreen::kRows && w.right < TextScreen::kColumns;
    if (!valid) return false;
    // The console keeps this pointer and later calls write through it, so the window must outlive
    // its selection.
    console.current = &w;
    if (console.screen) {
        console.screen->SetCursorShape(w.cursorShape);
        ApplyHardwareCursor(console, w);
    }
    return true;
}

TextWindow* CurrentWindowRecord(const TextConsole& console) { return console.current; }

void WindowPutChar(TextConsole& console, uint8_t c) {
    TextWindow* w = Active(console);
    if (!w) return;
    switch (c) {
        case 0x00:
        case 0x07: break;
        case 0x08: Backspace(console, *w); break;
        case 0x09: Tab(console, *w); break;
        case 0x0A:
        case 0x0B: LineFeed(console, *w); break;
        case 0x0C:
            ClearWindow(console);
            // ClearWindow leaves the write position alone, so the form feed has to home it here.
            w->cursorRow = w->cursorColumn = 0;
            break;
        case 0x0D: w->cursorColumn = 0; break;
        default: PrintableCharacter(console, *w, c);
    }
}

void ClearWindow(TextConsole& console) {
    if (TextWindow* w = Active(console)) BlankRows(console, *w, 0, w->bottom - w->top);
}

void SetCursor(TextConsole& console, int16_t row, int16_t column) {
    TextWindow* w = console.current;
    // A position outside the window is refused as a whole: neither row nor column changes.
    if (!w || !Inside(*w, row, column)) return;
    w->cursorRow = static_cast<uint16_t>(row);
    w->cursorColumn = static_cast<uint16_t>(column);
}

void SetCursorColumn(TextConsole& console, int16_t column) {
    TextWindow* w = console.current;
    if (!w || column < 0 || w->left + column > w->right) return;
    w->cursorColumn = static_cast<uint16_t>(column);
}

CursorPosition GetCursor(const TextConsole& console) {
    if (!console.current) return {};
    return {console.current->cursorRow, console.current->cursorColumn};
}

void SetColours(TextConsole& console, uint16_t foreground, uint16_t background) {
    SetForeground(console, foreground);
    SetBackground(console, background);
}

void SetForeground(TextConsole& console, uint16_t colour) {
    // Affects cells written from now on; text already on the screen keeps its attribute.
    if (console.current) console.current->foreground = colour % 16;
}

void SetBackground(TextConsole& console, uint16_t colour) {
    if (console.current) console.current->background = colour % 16;
}

WindowColours GetColours(const TextConsole& console) {
    if (!console.current) return {};
    return {console.current->foreground, console.current->background};
}

uint16_t GetForeground(const TextConsole& console) { return GetColours(console).foreground; }

void PlaceHardwareCursor(TextConsole& console, int16_t row, int16_t column) {
    TextWindow* w = console.current;
    if (!w || !Inside(*w, row, column)) return;
    // Stored even without a screen, so that SelectWindow can put the cursor back here later.
    w->hardwareRow = static_cast<uint16_t>(row);
    w->hardwareColumn = static_cast<uint16_t>(column);
    if (console.screen) ApplyHardwareCursor(console, *w);
}

void HideCursor(TextConsole& console) {
    TextWindow* w = console.current;
    if (!w) return;
    // A second hide must not save the hidden shape over the real one, or ShowCursor would have
    // nothing visible to restore.
    if (w->cursorShape != kHiddenCursorShape) {
        w->savedShape = w->cursorShape;
        w->cursorShape = kHiddenCursorShape;
    }
    if (console.screen) console.screen->SetCursorShape(kHiddenCursorShape);
}

void ShowCursor(TextConsole& console) {
    TextWindow* w = console.current;
    if (!w) return;
    if (w->cursorShape == kHiddenCursorShape) w->cursorShape = w->savedShape;
    if (console.screen) console.screen->SetCursorShape(w->cursorShape);
}

}  // namespace a2
