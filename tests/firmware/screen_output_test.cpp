// The text screen routines of the system ROM: row addresses, COUT1 inside the
// text window, scrolling, clearing and the hex printers.
#include <gtest/gtest.h>

#include "tests/firmware/firmware_fixture.h"

namespace a2::test {
namespace {

// The window edges at $20-$23 come just before these. The address at $28 is that of the cursor
// line, low byte first, and has to agree with the row in $25.
constexpr uint8_t kCh = 0x24, kCv = 0x25, kBasl = 0x28, kBash = 0x29, kInvflg = 0x32;

class MonitorScreenOutput : public FirmwareTest {
protected:
    void Print(const std::string& text) {
        // Normal characters have bit 7 set on the Apple, and so do the control codes: '\r' goes
        // out as $8D.
        for (char c : text) Call(kCout, static_cast<uint8_t>(c | 0x80));
    }
    // The bottom is one past the last row, so 4 and 8 mean rows 4 to 7.
    void SetWindow(uint8_t left, uint8_t width, uint8_t top, uint8_t bottom) { Set(0x20, {left, width, top, bottom}); }
    void Fill(int row, char c) {
        // Writing to memory directly leaves the cursor and the window as they were.
        for (int column = 0; column < 40; ++column) m.Ram()[RowAddress(row) + column] = static_cast<uint8_t>(c | 0x80);
    }
};

TEST_F(MonitorScreenOutput, BascalcGivesTheFirstAddressOfEachRow) {
    for (int row = 0; row < 24; ++row) {
        SCOPED_TRACE(row);
        Call(kBascalc, static_cast<uint8_t>(row));
        EXPECT_EQ(Zp(kBasl) | Zp(kBash) << 8, RowAddress(row));
        EXPECT_EQ(m.cpu.a, row) << "A is kept";
    }
}

TEST_F(MonitorScreenOutput, VtabzAddsTheWindowsLeftEdge) {
    SetWindow(5, 30, 0, 24);
    Call(kVtabz, 8);
    // Row 8 starts at $0428, so with a left edge of 5 the base address is $042D.
    EXPECT_EQ(Zp(kBasl) | Zp(kBash) << 8, 0x428 + 5);
}

TEST_F(MonitorScreenOutput, CoutPrintsAtTheCursorAndKeepsTheRegisters) {
    Call(kCout, 0xC8, 0x12, 0x34);
    EXPECT_TRUE(Returned());
    EXPECT_EQ(m.cpu.a, 0xC8);
    EXPECT_EQ(m.cpu.x, 0x12);
    EXPECT_EQ(m.cpu.y, 0x34);
    Print("I THERE");
    // The H comes from the first call, and the seven characters after it bring the cursor to
    // column 8.
    EXPECT_EQ(RowStart(0, 9), "HI THERE ");
    EXPECT_EQ(Zp(kCh), 8);
}

TEST_F(MonitorScreenOutput, CoutWrapsAtTheRightEdgeAndReturnGoesToTheNextLine) {
    Print(std::string(41, 'X'));
    EXPECT_EQ(Row(0), std::string(40, 'X'));
    EXPECT_EQ(RowStart(1, 2), "X ");
    // The return leaves row 1 for row 2. After AB the cursor is in column 2, where the line feed
    // puts the C on row 3.
    Print("\rAB\nC");
    EXPECT_EQ(RowStart(2, 3), "AB ");
    EXPECT_EQ(RowStart(3, 3), "  C") << "a line feed keeps the column";
}

TEST_F(MonitorScreenOutput, ReturnOnTheBottomLineScrollsTheWindowUp) {
    Fill(0, 'A');
    Fill(1, 'B');
    Fill(23, 'Z');
    Zp(kCv) = 23;
    // Storing the row alone does not change the base address, so VTABZ has to follow.
    Call(kVtabz, 23);
    Print("\r");
    EXPECT_EQ(Row(0), std::string(40, 'B'));
    EXPECT_EQ(Row(22), std::string(40, 'Z'));
    EXPECT_EQ(Row(23), std::string(40, ' '));
    EXPECT_EQ(Zp(kCv), 23);
    EXPECT_EQ(Zp(kCh), 0);
    EXPECT_EQ(Zp(kBasl) | Zp(kBash) << 8, RowAddress(23)) << "BASL follows the cursor line";
}

TEST_F(MonitorScreenOutput, ScrollingStaysInsideANarrowWindow) {
    for (int row = 0; row < 24; ++row) Fill(row, static_cast<char>('A' + row));
    SetWindow(10, 5, 4, 8);  // columns 10-14, rows 4-7
    Zp(kCv) = 7;
    Call(kScroll);
    EXPECT_EQ(Row(3), std::string(40, 'D'));
    // Row 4 takes only columns 10-14 from row 5; the E's on both sides stay.
    EXPECT_EQ(Row(4), std::string(10, 'E') + "FFFFF" + std::string(25, 'E'));
    EXPECT_EQ(Row(6), std::string(10, 'G') + "HHHHH" + std::string(25, 'G'));
    EXPECT_EQ(Row(7), std::string(10, 'H') + "     " + std::string(25, 'H'));
    EXPECT_EQ(Row(8), std::string(40, 'I'));
}

TEST_F(MonitorScreenOutput, BackspaceGoesBackAndFromColumnZeroToTheLineAbove) {
    // Two backspaces return to column 0 without erasing, so X replaces A and B stays. The cursor
    // is then in column 1, and the next two backspaces reach column 0 and then the end of row 0.
    Print("\rAB\b\bX");
    EXPECT_EQ(RowStart(1, 2), "XB");
    Print("\b\b");
    EXPECT_EQ(Zp(kCv), 0);
    EXPECT_EQ(Zp(kCh), 39);
}

TEST_F(MonitorScreenOutput, InverseFlagMasksPrintableCharactersOnly) {
    Zp(kInvflg) = 0x3F;
    Print("A1 ");
    // $C1 AND $3F is $01; in the same way $B1 gives $31 and the space $A0 gives $20.
    EXPECT_EQ(ScreenCode(0, 0), 0x01);
    EXPECT_EQ(ScreenCode(0, 1), 0x31);
    EXPECT_EQ(ScreenCode(0, 2), 0x20);
    Print("\r");
    EXPECT_EQ(Zp(kCv), 1) << "a return still moves the cursor";
    Call(kCout, 0x41);  // a screen code below $80 is stored as it is
    EXPECT_EQ(ScreenCode(1, 0), 0x41);
}

TEST_F(MonitorScreenOutput, ClearingKeepsWhatLiesBeforeTheCursorAndOutsideTheWindow) {
    for (int row = 0; row < 24; ++row) Fill(row, '#');
    SetWindow(0, 20, 2, 6);
    Zp(kCv) = 3;
    Zp(kCh) = 5;
    Call(kVtabz, 3);
    Call(kClreol);
    // Only columns 5 to 19 are cleared: the cursor's column up to the window's right edge.
    EXPECT_EQ(Row(3), "#####" + std::string(15, ' ') + std::string(20, '#'));
    EXPECT_EQ(Row(4), std::string(40, '#'));
    // This clears on from the cursor to the window's last row, 5, while row 6 lies outside.
    Call(kClreop);
    EXPECT_EQ(Row(5), std::string(20, ' ') + std::string(20, '#'));
    EXPECT_EQ(Row(6), std::string(40, '#'));
    Call(kHome);
    EXPECT_EQ(Row(1), std::string(40, '#'));
    EXPECT_EQ(Row(2), std::string(20, ' ') + std::string(20, '#'));
    EXPECT_EQ(Zp(kCv), 2);
    EXPECT_EQ(Zp(kCh), 0);
}

TEST_F(MonitorScreenOutput, HexPrinters) {
    Call(kPrbyte, 0xC1);
    // PRNTAX prints A and then X, right after the byte that PRBYTE left on the line.
    Call(kPrntax, 0x12, 0xAB);
    EXPECT_EQ(RowStart(0, 7), "C112AB ");
}

}  // namespace
}  // namespace a2::test
