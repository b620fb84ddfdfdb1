// Key and line input of the system ROM: the cursor, KEYIN and the line editor.
#include <gtest/gtest.h>

#include "tests/firmware/firmware_fixture.h"

namespace a2::test {
namespace {

// Runs the ROM's input routines up to the point where they wait for a key, feeds them keystrokes
// and checks what comes back. Call starts RDKEY, RDCHAR or GETLN, and Type then supplies keys
// until the routine returns or waits again. Results are read from A and X, from the line buffer at
// $200 and from the screen codes. Tests that set the cursor, prompt or video mode do so before the
// call.
constexpr uint8_t kCh = 0x24, kCv = 0x25, kInvflg = 0x32, kPrompt = 0x33;

class MonitorKeyboardInput : public FirmwareTest {
protected:
    // Takes the high bit off each stored character, so a return kept as $8D reads as '\r'. The
    // length must count the return if it is to be checked.
    std::string Line(int length) const {
        std::string text;
        for (int i = 0; i < length; ++i) text += static_cast<char>(m.memory.apple[0x200 + i] & 0x7F);
        return text;
    }
};

TEST_F(MonitorKeyboardInput, RdkeyShowsTheFlashingCursorUntilAKeyArrives) {
    Zp(kCh) = 3;
    // Column 3 of row 0 is $403. The normal A there, $C1, must turn into the flashing A, $41,
    // while RDKEY waits, and come back after the key.
    m.Ram()[0x403] = 0xC1;
    Call(kRdkey);
    ASSERT_FALSE(Returned()) << "waits for a key";
    EXPECT_EQ(ScreenCode(0, 3), 0x41);
    Type("Z");
    ASSERT_TRUE(Returned());
    EXPECT_EQ(m.cpu.a, 0xDA);
    EXPECT_EQ(ScreenCode(0, 3), 0xC1) << "the character under the cursor is back";
    EXPECT_EQ(m.keyboard.appleKeyLatch & 0x80, 0) << "the strobe is cleared";
}

TEST_F(MonitorKeyboardInput, AnEmptyCellShowsTheCursorAsFlashingSpace) {
    Call(kRdkey);
    // A space is $A0; its low six bits with the flashing bit give $20 + $40 = $60.
    EXPECT_EQ(ScreenCode(0, 0), 0x60);
}

TEST_F(MonitorKeyboardInput, KeyinCountsTheRandomNumberWhileItWaits) {
    Call(kRdkey);
    uint8_t before = Zp(0x4E);
    Type("A");
    // Only a change can be checked, since the count depends on how often the keyboard was polled.
    EXPECT_NE(Zp(0x4E), before);
}

TEST_F(MonitorKeyboardInput, GetlnReadsALineAndBackspaceTakesBackCharacters) {
    Zp(kPrompt) = '*' | 0x80;
    Call(kGetln);
    Type("ABX\bC\r");
    ASSERT_TRUE(Returned());
    // X is the length without the return: the backspace took the X key out, leaving A, B and C.
    EXPECT_EQ(m.cpu.x, 3);
    EXPECT_EQ(Line(4), "ABC\r");
    EXPECT_EQ(RowStart(0, 5), "*ABC ");
    EXPECT_EQ(m.memory.apple[0x25], 1) << "the cursor moves to the next line";
}

TEST_F(MonitorKeyboardInput, BackspacePastTheStartBeginsANewPromptedLine) {
    Zp(kPrompt) = '>' | 0x80;
    Call(kGetln);
    // The first backspace empties the line and the second goes past its start. The B stays on the
    // old row because backspace moves the cursor without erasing.
    Type("B\b\bA\r");
    EXPECT_EQ(m.cpu.x, 1);
    EXPECT_EQ(Line(2), "A\r");
    EXPECT_EQ(RowStart(0, 3), ">B ");
    EXPECT_EQ(RowStart(1, 3), ">A ");
}

TEST_F(MonitorKeyboardInput, GetlnTakesLettersInUpperCaseAndEchoesInNormalVideo) {
    Zp(kPrompt) = '>' | 0x80;
    Zp(kInvflg) = 0x3F;
    Call(kGetln);
    // The brace is folded like a letter: $7B becomes $5B, the left bracket.
    Type("ab{\r");
    EXPECT_EQ(Line(4), "AB[\r");
    EXPECT_EQ(ScreenCode(0, 0), 0x3E) << "the prompt in inverse";
    EXPECT_EQ(ScreenCode(0, 1), 0xC1) << "the echo in normal video";
    EXPECT_EQ(ScreenCode(0, 3), 0xDB);
    EXPECT_EQ(Zp(kInvflg), 0x3F) << "the caller's video kept";
}

TEST_F(MonitorKeyboardInput, CtrlXStartsTheLineAgain) {
    Zp(kPrompt) = '*' | 0x80;
    Call(kGetln);
    // The literal is split because C and D are hex digits and would otherwise be read as part of
    // the \x18 escape.
    Type("AB\x18" "CD\r");
    EXPECT_EQ(m.cpu.x, 2);
    EXPECT_EQ(Line(3), "CD\r");
    EXPECT_EQ(RowStart(0, 4), "*AB\\");
    EXPECT_EQ(RowStart(1, 4), "*CD ");
}

TEST_F(MonitorKeyboardInput, RightArrowTakesTheCharacterUnderTheCursor) {
    // The text starts at $401 because the prompt takes column 0. Each right arrow ($15) then
    // copies one of the five characters into the line.
    for (int i = 0; i < 5; ++i) m.Ram()[0x401 + i] = static_cast<uint8_t>("HELLO"[i] | 0x80);
    m.Ram()[0x403] = 0x0C;  // an inverse L reads as a plain one
    Zp(kPrompt) = '*' | 0x80;
    Call(kGetln);
    Type("\x15\x15\x15\x15\x15!\r");
    EXPECT_EQ(Line(7), "HELLO!\r");
}

TEST_F(MonitorKeyboardInput, AFullLineRefusesMoreCharacters) {
    Zp(kPrompt) = '*' | 0x80;
    Call(kGetln);
    Type(std::string(250, 'Q') + "\r");
    ASSERT_TRUE(Returned());
    // Of the 250 keys the last two are refused, and the return is stored right after the 248 kept.
    EXPECT_EQ(m.cpu.x, 248);
    EXPECT_EQ(m.memory.apple[0x200 + 248], 0x8D);
}

// RDCHAR from column 5 of row 10: Escape and the keys, then Z, which it returns.
struct EscapeCase {
    const char* keys;
    uint8_t column, row;
};

class RdcharEscape : public FirmwareTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(RdcharEscape, MovesTheCursorThenReadsTheNextKey) {
    Zp(kCh) = 5;
    Zp(kCv) = 10;
    // Setting the row in zero page does not move the base address of the text line; VTABZ, with
    // the row in A, does.
    Call(kVtabz, 10);
    Call(kRdchar);
    Type(std::string(GetParam().keys) + "Z");
    ASSERT_TRUE(Returned());
    EXPECT_EQ(m.cpu.a, 0xDA);
    EXPECT_EQ(Zp(kCh), GetParam().column);
    EXPECT_EQ(Zp(kCv), GetParam().row);
}

// A to D move one step and leave Escape mode, so two steps need two Escapes. I, J, K and M stay in
// it: I, I, J goes from (5, 10) to (4, 8), and Q, which moves nothing, ends it before Z is read.
INSTANTIATE_TEST_SUITE_P(Keys, RdcharEscape,
                         ::testing::Values(EscapeCase{"", 5, 10}, EscapeCase{"\x1B@", 0, 0}, EscapeCase{"\x1B" "A", 6, 10},
                                           EscapeCase{"\x1B" "B", 4, 10}, EscapeCase{"\x1B" "C", 5, 11},
                                           EscapeCase{"\x1B" "D", 5, 9}, EscapeCase{"\x1B" "a", 6, 10},
                                           EscapeCase{"\x1BIIJQ", 4, 8}, EscapeCase{"\x1BKKMQ", 7, 11},
                                           EscapeCase{"\x1B" "A\x1B" "A", 7, 10}, EscapeCase{"\x1BQ", 5, 10}));

TEST_F(MonitorKeyboardInput, RdcharEscapeEAndFClearToTheEndOfTheLineAndTheWindow) {
    // Fills the whole screen, so that each cell cleared, and each one that should not be, can be
    // seen.
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 40; ++column) m.Ram()[RowAddress(row) + column] = '#' | 0x80;
    Zp(kCh) = 5;
    Zp(kCv) = 10;
    Call(kVtabz, 10);
    Call(kRdchar);
    Type("\x1B" "EZ");
    EXPECT_EQ(Row(10), "#####" + std::string(35, ' '));
    EXPECT_EQ(Row(11), std::string(40, '#'));
    // Only the row is set again: RDCHAR returned Z without echoing it, so the column is still 5.
    Zp(kCv) = 20;
    Call(kVtabz, 20);
    Call(kRdchar);
    Type("\x1B" "FZ");
    EXPECT_EQ(Row(20), "#####" + std::string(35, ' '));
    EXPECT_EQ(Row(23), std::string(40, ' '));
    EXPECT_EQ(Row(19), std::string(40, '#'));
}

TEST_F(MonitorKeyboardInput, GetlnTakesEscapeSequencesThroughRdchar) {
    Zp(kPrompt) = '*' | 0x80;
    Call(kGetln);
    Type("AB\x1B" "D" "C\r");
    EXPECT_EQ(Line(4), "ABC\r") << "the Escape moved the cursor, not the line";
}

}  // namespace
}  // namespace a2::test
