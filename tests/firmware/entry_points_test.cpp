// The monitor's fixed entries that programs call, each to its contract:
// registers in and out, the zero page, memory and the screen.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/firmware/firmware_fixture.h"
#include "video/video_state.h"

namespace a2::test {
namespace {

// Runs the monitor's routines at their fixed addresses with chosen registers and memory, then
// checks what they leave behind. Routines that return go through Call; those that end at the
// prompt, and small stubs ending in kStop, go through Start. Where one check suits several
// entries, a table of cases feeds a parameterized test. The cursor, its row base at $28 and the
// video mask live in the zero page, so a test sets them before the call and reads them after it.
constexpr uint16_t kScrn = 0xF871, kInstdsp = 0xF8D0, kPwrup = 0xFAA6, kBs = 0xFC10, kUp = 0xFC1A, kCr = 0xFC62,
                   kLf = 0xFC66, kNxta4 = 0xFCB4, kNxta1 = 0xFCBA, kIdRoutine = 0xFE1F, kMove = 0xFE2C,
                   kSetinv = 0xFE80, kSetnorm = 0xFE84, kRestore = 0xFF3F, kSave = 0xFF4A, kOldrst = 0xFF59;
// Zero-page cells for the cursor's column and row and for the mask applied to printed characters.
constexpr uint8_t kCh = 0x24, kCv = 0x25, kInvflg = 0x32;

using MonitorEntries = FirmwareTest;

TEST_F(MonitorEntries, IdentifyAnAppleIIPlus) {
    // Programs tell the models apart by this byte; $EA is the II Plus.
    EXPECT_EQ(m.memory.apple[0xFBB3], 0xEA);
    EXPECT_EQ(m.memory.apple[0xFB1E], 0xAD) << "PREAD starts with LDA $C070";
    EXPECT_EQ(Word(0xFB1F), 0xC070);
    for (uint8_t carry : {0x38, 0x18}) {  // SEC or CLC, JSR IDROUTINE
        // Programs call this routine with the carry set and take a cleared carry to mean a IIGS,
        // so a II Plus must return it unchanged.
        Place(0x0300, {carry, 0x20, kIdRoutine & 0xFF, kIdRoutine >> 8, kStop});
        Start(0x0300);
        // The stub fills $0300-$0304, and the stop address is one past kStop, so $0305 shows that
        // the JSR came back.
        EXPECT_EQ(StopAddress(), 0x0305);
        EXPECT_EQ(Status() & kC, carry == 0x38 ? kC : 0) << "the carry is left alone";
    }
}

// A routine that prints, with its registers, and what it shows at the top left
// of a cleared screen.
struct PrintCase {
    uint16_t entry;
    uint8_t a, x, y;
    const char* text;
};

class PrintingEntries : public FirmwareTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintingEntries, PrintTheirValues) {
    const PrintCase& c = GetParam();
    Call(c.entry, c.a, c.x, c.y);
    ASSERT_TRUE(Returned());
    std::string text = c.text;
    // The extra blank shows that nothing follows the text: "1234" is compared as five characters.
    EXPECT_EQ(RowStart(0, text.size() + 1), text + " ");
    // For the entries that print only blanks, this is the check that counts them, as the screen
    // was blank already.
    EXPECT_EQ(Zp(kCh), text.size());
}

// The values are A, X and Y in that order. PRNTYX prints Y as the high byte, so X $34 and Y $12
// give 1234; PRHEX prints only the low digit of $3E.
INSTANTIATE_TEST_SUITE_P(Entries, PrintingEntries,
                         ::testing::Values(PrintCase{0xF940, 0, 0x34, 0x12, "1234"},  // PRNTYX
                                           PrintCase{0xF941, 0x56, 0x78, 0, "5678"},  // PRNTAX
                                           PrintCase{0xF944, 0, 0x9A, 0, "9A"},       // PRNTX
                                           PrintCase{0xF948, 0, 0, 0, "   "},         // PRBLNK
                                           PrintCase{0xF94A, 0, 5, 0, "     "},       // PRBL2
                                           PrintCase{0xFDDA, 0xC1, 0, 0, "C1"},       // PRBYTE
                                           PrintCase{0xFDE3, 0x3E, 0, 0, "E"},        // PRHEX
                                           PrintCase{0xFF2D, 0, 0, 0, "ERR"}));       // PRERR

// A clearing entry of the lo-res screen, its A, and the last block row it clears.
struct ClearCase {
    uint16_t entry;
    uint8_t a;
    int lastRow;
};

class LoresClearing : public FirmwareTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(LoresClearing, ClearsTheTopRowsAndTouchesOnlyItsZeroPage) {
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 40; ++column) m.Ram()[RowAddress(row) + column] = 0xFF;
    // Each cell from $50 up holds its own address, so a stray write there is likely to show as a
    // difference.
    for (int address = 0x50; address < 0x100; ++address) Zp(static_cast<uint8_t>(address)) = static_cast<uint8_t>(address);
    std::array<uint8_t, 0x100> before;
    std::copy(m.Ram(), m.Ram() + 0x100, before.begin());
    Call(GetParam().entry, GetParam().a);
    ASSERT_TRUE(Returned());
    for (int row = 0; row < 24; ++row) {
        for (int column : {0, 17, 39}) {
            // A text row holds two block rows, the upper in the low four bits. With last row 9,
            // row 4 (blocks 8 and 9) becomes $00 and row 5 stays $FF; with last row 0, row 0
            // becomes $F0.
            uint8_t expected = static_cast<uint8_t>((2 * row <= GetParam().lastRow ? 0 : 0x0F) |
                                                    (2 * row + 1 <= GetParam().lastRow ? 0 : 0xF0));
            ASSERT_EQ(ScreenCode(row, column), expected) << "row " << row << " column " << column;
        }
    }
    for (int address = 0; address < 0x100; ++address) {
        // These are the cells the drawing may change: the row base at $26-$27, work cells at $2D
        // and $2E, and the colour at $30.
        if (address == 0x26 || address == 0x27 || address == 0x2D || address == 0x2E || address == 0x30) continue;
        ASSERT_EQ(m.memory.apple[address], before[address]) << "zero page $" << std::hex << address;
    }
    EXPECT_EQ(Zp(0x30), 0) << "COLOR is black";
}

// Only $F838 takes its last row from A; the other two entries bring their own, 47 and 39. The case
// with 0 clears just the upper half of row 0.
INSTANTIATE_TEST_SUITE_P(Entries, LoresClearing,
                         ::testing::Values(ClearCase{0xF832, 0, 47},    // CLRSCR
                                           ClearCase{0xF836, 0, 39},    // CLRTOP
                                           ClearCase{0xF838, 9, 9},     // CLRSC2
                                           ClearCase{0xF838, 0, 0}));

TEST_F(MonitorEntries, ScrnGivesTheColourOfABlock) {
    m.Ram()[RowAddress(3) + 7] = 0x5A;
    m.Ram()[RowAddress(23) + 39] = 0xC3;
    const struct {
        uint8_t row, column, colour;
    } blocks[] = {{6, 7, 0xA}, {7, 7, 0x5}, {46, 39, 0x3}, {47, 39, 0xC}, {8, 7, 0x0}};
    for (const auto& b : blocks) {
        Call(kScrn, b.row, 0, b.column);
        EXPECT_EQ(m.cpu.a, b.colour) << "row " << int(b.row);
        EXPECT_EQ(m.cpu.y, b.column) << "Y is kept";
    }
}

// A cursor entry, the cursor before and after.
struct CursorCase {
    uint16_t entry;
    uint8_t ch, cv, chAfter, cvAfter;
};

class CursorMoves : public FirmwareTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorMoves, MoveTheCursorAndItsRowBase) {
    const CursorCase& c = GetParam();
    Zp(kCh) = c.ch;
    Zp(kCv) = c.cv;
    // Storing the row in the zero page does not move the row base, so VTABZ sets it first.
    // Otherwise a move within the row, such as column 5 to 4, would be checked against an old
    // base.
    Call(kVtabz, c.cv);
    Call(c.entry);
    ASSERT_TRUE(Returned());
    EXPECT_EQ(Zp(kCh), c.chAfter);
    EXPECT_EQ(Zp(kCv), c.cvAfter);
    EXPECT_EQ(Word(0x28), RowAddress(c.cvAfter));
}

// Backspace in column 0 goes to column 39 of the row above, but on row 0 only the column wraps. Up
// stops at row 0, and a line feed stays on row 23.
INSTANTIATE_TEST_SUITE_P(Entries, CursorMoves,
                         ::testing::Values(CursorCase{kBs, 5, 10, 4, 10}, CursorCase{kBs, 0, 10, 39, 9},
                                           CursorCase{kBs, 0, 0, 39, 0}, CursorCase{kUp, 5, 10, 5, 9},
                                           CursorCase{kUp, 5, 0, 5, 0}, CursorCase{kCr, 5, 10, 0, 11},
                                           CursorCase{kLf, 5, 10, 5, 11}, CursorCase{kLf, 5, 23, 5, 23}));

TEST_F(MonitorEntries, LineFeedOnTheLastLineScrolls) {
    m.Ram()[RowAddress(23) + 3] = 'Z' | 0x80;
    Zp(kCv) = 23;
    Call(kVtabz, 23);
    Call(kLf);
    EXPECT_EQ(ScreenCode(22, 3), 'Z' | 0x80);
    EXPECT_EQ(ScreenCode(23, 3), ' ' | 0x80);
}

// NXTA4 or NXTA1 with A1, A2 and A4: the carry, A1 and A4 after.
struct StepCase {
    uint16_t entry, a1, a2, a4;
    bool carry;
    uint16_t a1After, a4After;
};

class RangeSteps : public FirmwareTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(RangeSteps, StepA1ThroughA2) {
    const StepCase& c = GetParam();
    // The eight bytes fill $3C-$43, low bytes first: A1, A2, two unused zeros, then A4.
    Set(0x3C, {static_cast<uint8_t>(c.a1), static_cast<uint8_t>(c.a1 >> 8), static_cast<uint8_t>(c.a2),
               static_cast<uint8_t>(c.a2 >> 8), 0, 0, static_cast<uint8_t>(c.a4), static_cast<uint8_t>(c.a4 >> 8)});
    Call(c.entry);
    EXPECT_EQ(Status() & kC, c.carry ? kC : 0);
    EXPECT_EQ(Word(0x3C), c.a1After);
    EXPECT_EQ(Word(0x42), c.a4After);
}

// The carry comes from comparing A1 with A2 before the step: with both at $0305 it is set, though
// A1 moves on to $0306. A loop that does its work first and repeats while the carry is clear
// therefore includes A2. The $03FF and $08FF cases carry into the high byte.
INSTANTIATE_TEST_SUITE_P(Entries, RangeSteps,
                         ::testing::Values(StepCase{kNxta1, 0x0300, 0x0305, 0x0800, false, 0x0301, 0x0800},
                                           StepCase{kNxta1, 0x0305, 0x0305, 0x0800, true, 0x0306, 0x0800},
                                           StepCase{kNxta1, 0x03FF, 0x0500, 0x0800, false, 0x0400, 0x0800},
                                           StepCase{kNxta1, 0x0600, 0x0500, 0x0800, true, 0x0601, 0x0800},
                                           StepCase{kNxta4, 0x0300, 0x0305, 0x08FF, false, 0x0301, 0x0900},
                                           StepCase{kNxta4, 0x0305, 0x0305, 0x0800, true, 0x0306, 0x0801}));

TEST_F(MonitorEntries, MoveCopiesA1ThroughA2ToA4AndEndsPastBoth) {
    // No byte is zero, so the zero expected at $2020 shows that the copy stopped after $20 bytes.
    for (int i = 0; i < 0x20; ++i) m.Ram()[0x1000 + i] = static_cast<uint8_t>(i + 1);
    Set(0x3C, {0x00, 0x10, 0x1F, 0x10, 0, 0, 0x00, 0x20});
    Call(kMove);
    for (int i = 0; i < 0x20; ++i) ASSERT_EQ(m.memory.apple[0x2000 + i], i + 1) << i;
    EXPECT_EQ(m.memory.apple[0x2020], 0x00);
    EXPECT_EQ(Word(0x3C), 0x1020);
    EXPECT_EQ(Word(0x42), 0x2020);
}

TEST_F(MonitorEntries, SetinvAndSetnormChooseTheVideo) {
    Call(kSetinv);
    // This mask drops the top two bits, turning a normal I, $C9, into the inverse $09; $FF leaves
    // the code as it is.
    EXPECT_EQ(Zp(kInvflg), 0x3F);
    Call(kSetnorm);
    EXPECT_EQ(Zp(kInvflg), 0xFF);
}

TEST_F(MonitorEntries, SaveAndRestoreTheRegisters) {
    // A stub is used so that decimal mode and the carry are set at the moment of the JSR.
    Place(0x0300, {0xF8, 0x38, 0x20, kSave & 0xFF, kSave >> 8, kStop});  // SED, SEC, JSR SAVE
    Start(0x0300, 0x12, 0x34, 0x56);
    EXPECT_EQ(StopAddress(), 0x0306);
    EXPECT_EQ(Zp(0x45), 0x12);
    EXPECT_EQ(Zp(0x46), 0x34);
    EXPECT_EQ(Zp(0x47), 0x56);
    EXPECT_EQ(Zp(0x48) & (kD | kC), kD | kC) << "P as the caller had it";
    // The JSR's two-byte return address takes S from $FF to $FD.
    EXPECT_EQ(Zp(0x49), 0xFD) << "S with the return address on the stack";
    EXPECT_EQ(Status() & kD, 0) << "decimal mode off";
    Set(0x45, {0xA1, 0xB2, 0xC3, kN | kC});
    Call(kRestore);
    EXPECT_EQ(m.cpu.a, 0xA1);
    EXPECT_EQ(m.cpu.x, 0xB2);
    EXPECT_EQ(m.cpu.y, 0xC3);
    EXPECT_EQ(Status() & (kN | kZ | kC), kN | kC);
}

TEST_F(MonitorEntries, InstdspListsTheInstructionAndLeavesThePcAlone) {
    // The operand is stored low byte first, so 34 12 is listed as $1234. The next line points the
    // monitor's PC at $3A to this instruction.
    Set(0x0340, {0xBD, 0x34, 0x12});
    Set(0x3A, {0x40, 0x03});
    Call(kInstdsp);
    EXPECT_EQ(RowStart(0, 29), "0340-  BD 34 12  LDA $1234,X ");
    EXPECT_EQ(Word(0x3A), 0x0340);
    EXPECT_EQ(Zp(0x2F), 3) << "LENGTH: the instruction's bytes";
}

TEST_F(MonitorEntries, OldrstGivesTheScreenKeyboardAndNormalVideoBackInTheMonitor) {
    Zp(kInvflg) = 0x3F;
    // Points output at $C300 and input at $C400, as if cards had taken them over, so that the
    // ROM's own routines found there later must have been put back.
    Set(0x36, {0x00, 0xC3, 0x00, 0xC4});
    Start(kOldrst);
    EXPECT_TRUE(console.WaitingForKey());
    EXPECT_EQ(Zp(kInvflg), 0xFF);
    EXPECT_EQ(Word(0x36), 0xFDF0);
    EXPECT_EQ(Word(0x38), 0xFD1B);
    EXPECT_NE(m.video.displayState & kText, 0);
}

TEST_F(MonitorEntries, PwrupStartsColdEvenWithAValidWarmStart) {
    Set(0x0340, {kStop});
    // The warm-start address $0340 is followed by its check byte, the high byte XOR $A5, here $A6.
    // An ordinary reset would accept it and run into kStop.
    Set(0x03F2, {0x40, 0x03, 0x03 ^ 0xA5});
    // Wiped so that the $4C found afterwards must be newly written.
    Set(0x03D0, {0, 0, 0});
    Start(kPwrup);
    EXPECT_TRUE(console.WaitingForKey()) << "no disk controller: the monitor";
    EXPECT_EQ(Row(0).substr(16, 8), "APPLE ][");
    EXPECT_EQ(Word(0x3F2), 0xFF65);
    EXPECT_EQ(m.memory.apple[0x03D0], 0x4C) << "page 3 set up again";
}

TEST_F(MonitorEntries, TheColdStartLeadsDosWarmStartToTheMonitor) {
    // The test runs nothing itself; it reads what the fixture's start left. $4C is JMP, with its
    // address low byte first.
    EXPECT_EQ(m.memory.apple[0x03D0], 0x4C);
    EXPECT_EQ(Word(0x03D1), 0xFF69) << "JMP MONZ";
}

// Soft-switch state before and after a display entry.
struct ModeCase {
    uint16_t entry;
    uint8_t before, after;  // the DisplayState bits 0-3: graphics, page 2, hi-res, mixed
};

class DisplayEntries : public FirmwareTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DisplayEntries, SetTheSwitchesTheyOwn) {
    // The high four bits hold the complement of the low four, so both halves must be set together:
    // $07 before the call is stored as $87.
    m.video.displayState = static_cast<uint8_t>(GetParam().before | (~GetParam().before & 0x0F) << 4);
    Call(GetParam().entry);
    ASSERT_TRUE(Returned());
    EXPECT_EQ(m.video.displayState & 0x0F, GetParam().after);
}

// SETTXT and SETGR leave page 2 and hi-res as they were, so SETGR is tried with both on and both
// off. INIT turns all four off, while TEXT leaves hi-res on.
INSTANTIATE_TEST_SUITE_P(Entries, DisplayEntries,
                         ::testing::Values(ModeCase{0xFB39, kGraphics | kPage2 | kHires, kPage2 | kHires},  // SETTXT
                                           ModeCase{0xFB40, kPage2 | kHires, kGraphics | kPage2 | kHires | kMixed},  // SETGR
                                           ModeCase{0xFB40, 0, kGraphics | kMixed},
                                           ModeCase{0xFB2F, kGraphics | kPage2 | kHires, 0},  // INIT
                                           ModeCase{0xF399, kGraphics | kPage2 | kHires, kHires}));  // TEXT

TEST_F(MonitorEntries, SetgrKeepsTheTextLinesBelowThePicture) {
    Call(0xFB40);
    // The text window starts at row 20, leaving the four rows under the mixed picture, with the
    // cursor on the last.
    EXPECT_EQ(Zp(0x22), 20);
    EXPECT_EQ(Zp(kCv), 23);
}

}  // namespace
}  // namespace a2::test
