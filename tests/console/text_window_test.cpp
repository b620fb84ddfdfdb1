/*
 * Checks text windows by printing into them and reading the cells back from a screen held in
 * memory. A test selects a window, sends characters through WindowPutChar and then looks at both
 * the screen and the cursor. Screen cells are addressed from the corner of the screen, but the
 * window's cursor counts from the corner of the window. Selecting comes first: without a current
 * window, printing and clearing have no effect. The screen starts full of dots, so a dot marks a
 * cell that was never written.
 */
#include "console/text_window.h"

#include <gtest/gtest.h>

#include <string>

#include "console/format_output.h"
#include "memory_text_screen.h"

namespace a2 {
namespace {

using testing::MemoryTextScreen;

class TextWindowTest : public ::testing::Test {
protected:
    // The console only points to the screen; the fixture owns both, and each test gets a new pair
    // with no window selected.
    void SetUp() override { console.screen = &screen; }
    // The window's own record keeps its cursor state, so it must live as long as it is selected.
    void Select(TextWindow& w) { ASSERT_TRUE(SelectWindow(console, w)); }
    void Print(const std::string& text) {
        for (char c : text) WindowPutChar(console, static_cast<uint8_t>(c));
    }
    MemoryTextScreen screen;
    TextConsole console;
};

TEST_F(TextWindowTest, FortyFirstCharacterWrapsToNextRow) {
    Select(console.fullScreen);
    Print(std::string(40, 'a') + "b");
    EXPECT_EQ(screen.Row(0), std::string(40, 'a'));
    EXPECT_EQ(screen.CharAt(1, 0), 'b');
    EXPECT_EQ(GetCursor(console).row, 1);
    EXPECT_EQ(GetCursor(console).column, 1);
}

TEST_F(TextWindowTest, CharactersCarryTheWindowAttribute) {
    TextWindow w = MakeTextWindow(3, 5, 4, 9);
    Select(w);
    SetColours(console, 0x1E, 0x13);  // kept modulo 16
    Print("x");
    EXPECT_EQ(screen.CharAt(3, 5), 'x');
    // The background is in the high four bits: $13 is kept as 3 and $1E as $E, which together give
    // $3E.
    EXPECT_EQ(screen.AttributeAt(3, 5), 0x3E);
    EXPECT_EQ(GetColours(console).foreground, 0x0E);
    EXPECT_EQ(GetForeground(console), 0x0E);
}

TEST_F(TextWindowTest, NarrowWindowScrollsOnlyItsOwnColumns) {
    TextWindow w = MakeTextWindow(10, 10, 12, 14);
    Select(w);
    // The window is five columns by three rows, so 15 characters fill it. The 16th scrolls the row
    // of 1s out and the two 4s start the bottom row. Columns 9 and 15 lie just outside and must
    // keep their dots.
    Print("11111222223333344");  // three full rows, then a wrap scrolls
    EXPECT_EQ(screen.Row(10, 9, 15), ".22222.");
    EXPECT_EQ(screen.Row(11, 9, 15), ".33333.");
    EXPECT_EQ(screen.Row(12, 9, 15), ".44   .");
    EXPECT_EQ(screen.Row(9, 9, 15), ".......");
    EXPECT_EQ(screen.Row(13, 9, 15), ".......");
    EXPECT_EQ(GetCursor(console).row, 2);
    EXPECT_EQ(GetCursor(console).column, 2);
}

TEST_F(TextWindowTest, LineFeedOnBottomRowScrollsAndKeepsColumn) {
    TextWindow w = MakeTextWindow(0, 0, 1, 39);
    Select(w);
    Print("top\r\nbottom");
    EXPECT_EQ(GetCursor(console).row, 1);
    // A line feed alone does not go back to column 0, so the cursor stays at column 6, behind the
    // word that has just moved up.
    Print("\n");
    EXPECT_EQ(screen.Row(0, 0, 5), "bottom");
    EXPECT_EQ(screen.Row(1, 0, 5), "      ");
    EXPECT_EQ(GetCursor(console).column, 6);
    Print("\v");  // $0B moves down like a line feed
    EXPECT_EQ(screen.Row(0, 0, 5), "      ");
}

// The engine turns the escape into a carriage return and a line feed. With a line feed alone, def
// would start at column 3.
TEST_F(TextWindowTest, EscapedNewLineGivesColumnZeroOfNextRow) {
    Select(console.fullScreen);
    FormatOutput(console, "abc\\ndef");
    EXPECT_EQ(screen.Row(0, 0, 3), "abc.");
    EXPECT_EQ(screen.Row(1, 0, 3), "def.");
}

// At the window's first cell a backspace does nothing. Elsewhere it steps back one column and
// blanks that cell, so the b goes and the cursor rests where it was.
TEST_F(TextWindowTest, BackspaceRubsOutPreviousCell) {
    Select(console.fullScreen);
    Print("\b");
    EXPECT_EQ(GetCursor(console).column, 0);
    EXPECT_EQ(screen.CharAt(0, 0), '.');
    Print("ab\b");
    EXPECT_EQ(screen.Row(0, 0, 2), "a .");
    EXPECT_EQ(GetCursor(console).column, 1);
}

TEST_F(TextWindowTest, TabAdvancesToNextMultipleOfFour) {
    Select(console.fullScreen);
    Print("\t");
    EXPECT_EQ(screen.Row(0, 0, 4), "    .");
    EXPECT_EQ(GetCursor(console).column, 4);
    // Near the edge the number of blanks is the overshoot, not the distance to the tab stop.
    SetCursor(console, 1, 37);
    Print("\t");  // n = 3 overshoots the edge by 1: one blank
    EXPECT_EQ(screen.Row(1, 36, 39), ". ..");
    EXPECT_EQ(GetCursor(console).column, 38);
}

TEST_F(TextWindowTest, TabNearEdgeNeverWritesOutsideTheWindow) {
    TextWindow w = MakeTextWindow(24, 33, 24, 39);
    Select(w);
    // The window is seven columns wide, so its last column is 6. The stop at 8 overshoots that by
    // 2, but only one blank still fits and is written. The cursor then moves on to 8, outside the
    // window, where later characters have no effect.
    SetCursor(console, 0, 6);  // screen column 39: the overshoot would run off the screen
    Print("\t");
    EXPECT_EQ(screen.CharAt(24, 39), ' ');
    EXPECT_EQ(screen.Row(24, 30, 38), ".........");
    EXPECT_EQ(GetCursor(console).column, 8);
    Print("z");  // beyond the right edge: dropped
    EXPECT_EQ(screen.Row(24, 33, 39), "...... ");
    Print("\n");  // the cursor lies outside: nothing
    EXPECT_EQ(screen.CharAt(24, 39), ' ');
}

TEST_F(TextWindowTest, FormFeedClearsAndHomes) {
    TextWindow w = MakeTextWindow(2, 2, 3, 4);
    Select(w);
    // Only the window's six cells are cleared; the dots on both sides must stay.
    Print("abcde\f");
    EXPECT_EQ(screen.Row(2, 1, 5), ".   .");
    EXPECT_EQ(screen.Row(3, 1, 5), ".   .");
    EXPECT_EQ(GetCursor(console).row, 0);
    EXPECT_EQ(GetCursor(console).column, 0);
    // The length keeps the NUL in the string; neither it nor the bell may move the cursor.
    Print(std::string("\0\a", 2));
    EXPECT_EQ(GetCursor(console).column, 0);
}

// Unlike a form feed, this leaves the cursor at column 2.
TEST_F(TextWindowTest, ClearWindowKeepsCursor) {
    Select(console.fullScreen);
    Print("ab");
    ClearWindow(console);
    EXPECT_EQ(screen.Row(0, 0, 1), "  ");
    EXPECT_EQ(GetCursor(console).column, 2);
}

// Corners are inclusive, so row 24 and column 39 are the last valid ones. A refused window must
// leave the one selected before it current.
TEST_F(TextWindowTest, SelectRefusesWindowsOffTheScreen) {
    Select(console.fullScreen);
    TextWindow tooLow = MakeTextWindow(0, 0, 25, 39);
    TextWindow tooWide = MakeTextWindow(0, 0, 24, 40);
    TextWindow inverted = MakeTextWindow(5, 0, 4, 39);
    EXPECT_FALSE(SelectWindow(console, tooLow));
    EXPECT_FALSE(SelectWindow(console, tooWide));
    EXPECT_FALSE(SelectWindow(console, inverted));
    EXPECT_EQ(CurrentWindowRecord(console), &console.fullScreen);
}

// The window is five by five, with positions 0 to 4. A position outside is refused whole and not
// moved to the nearest edge, so row 2, column 3 survives all three bad calls.
TEST_F(TextWindowTest, CursorMovesOutsideTheWindowAreIgnored) {
    TextWindow w = MakeTextWindow(5, 5, 9, 9);
    Select(w);
    SetCursor(console, 2, 3);
    SetCursor(console, 5, 0);
    SetCursor(console, -1, 0);
    SetCursor(console, 0, 5);
    EXPECT_EQ(GetCursor(console).row, 2);
    EXPECT_EQ(GetCursor(console).column, 3);
    SetCursorColumn(console, 4);
    SetCursorColumn(console, 5);
    SetCursorColumn(console, -2);
    EXPECT_EQ(GetCursor(console).column, 4);
}

TEST_F(TextWindowTest, HardwareCursorAndShapes) {
    TextWindow w = MakeTextWindow(20, 0, 24, 39);
    Select(w);
    EXPECT_EQ(screen.cursorShape, kHiddenCursorShape);
    EXPECT_EQ(screen.cursorRow, 20);
    // The position counts from the window's corner, so row 4 becomes screen row 20 + 4 = 24.
    PlaceHardwareCursor(console, 4, 7);
    EXPECT_EQ(screen.cursorRow, 24);
    EXPECT_EQ(screen.cursorColumn, 7);
    PlaceHardwareCursor(console, 5, 0);  // refused
    EXPECT_EQ(screen.cursorRow, 24);
    ShowCursor(console);
    EXPECT_EQ(screen.cursorShape, kNormalCursorShape);
    EXPECT_EQ(w.cursorShape, kNormalCursorShape);
    HideCursor(console);
    EXPECT_EQ(screen.cursorShape, kHiddenCursorShape);
    EXPECT_EQ(w.savedShape, kNormalCursorShape);
    // A second hide must not save the hidden shape over the normal one, or the shape to return to
    // would be lost.
    HideCursor(console);
    EXPECT_EQ(w.savedShape, kNormalCursorShape);

    // Selecting another window and coming back restores this one's cursor.
    Select(console.fullScreen);
    EXPECT_EQ(screen.cursorRow, 0);
    // This makes the screen's cursor visible, so going back to w has to set w's own hidden shape
    // again and not keep what the other window left.
    ShowCursor(console);
    Select(w);
    EXPECT_EQ(screen.cursorShape, kHiddenCursorShape);
    EXPECT_EQ(screen.cursorRow, 24);
    EXPECT_EQ(screen.cursorColumn, 7);
}

// The screen is attached but no window is selected, so the calls must return without touching a
// cell.
TEST_F(TextWindowTest, NothingHappensWithoutCurrentWindow) {
    Print("abc");
    ClearWindow(console);
    EXPECT_EQ(screen.Row(0, 0, 2), "...");
    EXPECT_EQ(CurrentWindowRecord(console), nullptr);
}

}  // namespace
}  // namespace a2
