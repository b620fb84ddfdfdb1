// The monitor's command line: examining, changing, moving, comparing and
// running memory, the listing, the registers, the I/O hooks, BRK and the block
// move BASIC programs call.
#include <gtest/gtest.h>

#include "tests/firmware/firmware_fixture.h"

namespace a2::test {
namespace {

// Types command lines at the running monitor and checks memory, the saved registers and the
// screen. The constructor fills $0300 to $030F with $A0 to $AF, so a byte shown tells its own
// address, and it does so after the base constructor, whose Call places code at $0300. It then
// enters the monitor with Start, as the monitor waits for keys and does not return. The screen
// starts clear, so the first prompt is on row 0 and each test counts its rows from there.
class MonitorCommands : public FirmwareTest {
protected:
    MonitorCommands() {
        for (int i = 0; i < 16; ++i) m.Ram()[0x0300 + i] = static_cast<uint8_t>(0xA0 + i);
        Start(kMonz);
    }
};

TEST_F(MonitorCommands, ShowsThePromptAndWaits) {
    EXPECT_TRUE(console.WaitingForKey());
    EXPECT_EQ(RowStart(0, 1), "*");
}

TEST_F(MonitorCommands, AnAddressShowsItsByte) {
    Type("305\r");
    EXPECT_EQ(RowStart(0, 5), "*305 ");
    EXPECT_EQ(RowStart(1, 9), "0305- A5 ");
    EXPECT_EQ(RowStart(2, 2), "* ");
}

TEST_F(MonitorCommands, ARangeShowsEightBytesALine) {
    Type("303.30A\r");
    // The first line stops before the next multiple of eight, so it has five bytes, $0303 to
    // $0307, and the following one starts at $0308.
    EXPECT_EQ(RowStart(1, 24), "0303- A3 A4 A5 A6 A7    ");
    EXPECT_EQ(RowStart(2, 15), "0308- A8 A9 AA ");
}

TEST_F(MonitorCommands, AReturnGoesOnToTheNextMultipleOfEight) {
    Type("302\r\r");
    EXPECT_EQ(RowStart(1, 9), "0302- A2 ");
    // The empty line is itself on row 2, so its output is on row 3. It goes on after the last byte
    // shown and stops at $0307.
    EXPECT_EQ(RowStart(3, 24), "0303- A3 A4 A5 A6 A7    ");
}

TEST_F(MonitorCommands, ADotAloneGoesOnFromTheLastByteShown) {
    Type("301\r.304\r");
    EXPECT_EQ(RowStart(3, 18), "0302- A2 A3 A4    ");
}

TEST_F(MonitorCommands, AColonStoresBytesAndALineMayGoOn) {
    // Of 333 the last two digits count, giving $33. The colon on the second line goes on at $0313,
    // where the first line stopped.
    Type("310: 1 22 333\r:44\r");
    EXPECT_EQ(m.memory.apple[0x310], 0x01);
    EXPECT_EQ(m.memory.apple[0x311], 0x22);
    EXPECT_EQ(m.memory.apple[0x312], 0x33);
    EXPECT_EQ(m.memory.apple[0x313], 0x44);
}

TEST_F(MonitorCommands, LowerCaseWorksAndCommandsShareALine) {
    Type("310:c1 c2 310.311\r");
    EXPECT_EQ(m.memory.apple[0x310], 0xC1);
    EXPECT_EQ(RowStart(1, 12), "0310- C1 C2 ");
}

TEST_F(MonitorCommands, GoRunsAProgramThatReturnsToTheMonitor) {
    Set(0x0320, {0xA9, 0xD8, 0x8D, 0x00, 0x07, 0x60});  // LDA #'X'; STA $0700; RTS
    Type("320G\r");
    // $0700 is the first cell of row 6, below the rows the monitor prints on here.
    EXPECT_EQ(m.memory.apple[0x0700], 0xD8);
    EXPECT_TRUE(console.WaitingForKey());
    EXPECT_EQ(RowStart(1, 2), "* ");
}

TEST_F(MonitorCommands, AnUnknownCommandDropsTheRestOfTheLine) {
    Type("310Z 311:55\r");
    // The store after the unknown letter must not happen, and no message takes up a row before the
    // new prompt.
    EXPECT_EQ(m.memory.apple[0x311], 0x00);
    EXPECT_EQ(RowStart(1, 2), "* ");
}

TEST_F(MonitorCommands, CtrlPAndCtrlKPointTheHooksAtASlot) {
    // Each character printed after the hook changes is a call to $C300, so a return has to be
    // there. The slot pages are plain RAM in this fixture.
    Set(0xC300, {0x60});   // slot 3 takes the output and drops it
    Set(0xC400, {kStop});  // slot 4's input ends the run
    Type("3\x10\r");
    EXPECT_EQ(Word(0x36), 0xC300);
    Type("4\x0B\r");
    EXPECT_FALSE(console.WaitingForKey());
    // The stop address is one past the stop instruction at $C400.
    EXPECT_EQ(StopAddress(), 0xC401) << "the next line is read through slot 4";
    EXPECT_EQ(Word(0x38), 0xC400);
    EXPECT_EQ(Word(0x36), 0xC300);
}

TEST_F(MonitorCommands, SlotZeroGivesTheScreenAndKeyboardBack) {
    Set(0xC300, {0x60});
    Type("3\x10\r0\x10\r");
    // Slot 0 is a special case: the hooks get the ROM's own screen and keyboard routines, not
    // $C000.
    EXPECT_EQ(Word(0x36), 0xFDF0);
    Type("0\x0B\r");
    EXPECT_EQ(Word(0x38), 0xFD1B);
}

TEST_F(MonitorCommands, ListingGoesOnWhereItStopped) {
    // NOP is one byte long, so 20 lines cover 20 bytes: $0340 to $0353, then $0354 to $0367. The
    // second listing scrolls the screen, leaving its last line on row 22 and the prompt below it.
    for (int i = 0; i < 64; ++i) m.Ram()[0x0340 + i] = 0xEA;
    Type("340L\r");
    EXPECT_EQ(RowStart(1, 24), "0340-  EA        NOP    ");
    EXPECT_EQ(RowStart(20, 5), "0353-");
    Type("L\r");
    EXPECT_EQ(RowStart(22, 5), "0367-");
}

TEST_F(MonitorCommands, GoHandsTheProgramTheSavedRegisters) {
    Set(0x45, {0x11, 0x22, 0x33, 0x01});  // A, X, Y and P with the carry
    // STA $0700 / STX $0701 / STY $0702 / PHP / PLA / STA $0703 / RTS
    Set(0x0320, {0x8D, 0x00, 0x07, 0x8E, 0x01, 0x07, 0x8C, 0x02, 0x07, 0x08, 0x68, 0x8D, 0x03, 0x07, 0x60});
    Type("320G\r");
    EXPECT_EQ(m.memory.apple[0x0700], 0x11);
    EXPECT_EQ(m.memory.apple[0x0701], 0x22);
    EXPECT_EQ(m.memory.apple[0x0702], 0x33);
    // PHP pushes P with bits 4 and 5 set, so they are masked out and only the carry is left.
    EXPECT_EQ(m.memory.apple[0x0703] & 0xCF, 0x01);
}

TEST_F(MonitorCommands, TheLineGoesOnAfterTheProgramGoReturnsFrom) {
    Set(0x0320, {0xEE, 0x40, 0x03, 0x60});  // INC $0340 / RTS
    Type("320G 320G 301\r");
    // Two runs show that the rest of the line is still read after each return, and the 301 at the
    // end shows it a third time.
    EXPECT_EQ(m.memory.apple[0x0340], 2);
    EXPECT_EQ(RowStart(1, 9), "0301- A1 ");
}

TEST_F(MonitorCommands, MoveCopiesARangeAndVerifyShowsWhatDiffers) {
    Type("380<300.30FM\r");
    for (int i = 0; i < 16; ++i) ASSERT_EQ(m.memory.apple[0x0380 + i], 0xA0 + i) << i;
    EXPECT_EQ(m.memory.apple[0x0390], 0x00) << "nothing past the range";
    // Changes the copy, not the source. Verify lists the source address and byte first and the
    // copy's byte in brackets, so the change at $0385 shows as 0305-A5 (55).
    m.Ram()[0x0385] = 0x55;
    m.Ram()[0x038F] = 0x66;
    Type("380<300.30FV\r");
    EXPECT_EQ(RowStart(2, 13), "0305-A5 (55) ");
    EXPECT_EQ(RowStart(3, 13), "030F-AF (66) ");
    EXPECT_EQ(RowStart(4, 2), "* ");
}

TEST_F(MonitorCommands, InverseAndNormal) {
    Type("I\r");
    EXPECT_EQ(Zp(0x32), 0x3F);
    EXPECT_EQ(ScreenCode(1, 0), 0x2A) << "the prompt in inverse";
    Type("N\r");
    EXPECT_EQ(Zp(0x32), 0xFF);
}

TEST_F(MonitorCommands, CtrlEShowsTheRegistersAndAColonChangesThem) {
    // The saved registers lie in the order A, X, Y, P, S from $45 on.
    Set(0x45, {0x01, 0x02, 0x03, 0x04, 0xF0});
    Type("\x05\r");
    EXPECT_EQ(RowStart(1, 25), " A=01 X=02 Y=03 P=04 S=F0");
    // After Ctrl-E a colon stores from $45 on, so two bytes change A and X and leave Y alone.
    Type(":AA BB\r");
    EXPECT_EQ(Zp(0x45), 0xAA);
    EXPECT_EQ(Zp(0x46), 0xBB);
    EXPECT_EQ(Zp(0x47), 0x03);
}

TEST_F(MonitorCommands, CtrlYCallsTheUserVector) {
    // The vector holds code, not an address: the monitor calls $03F8 itself. Counting to 2 shows
    // that the line goes on after the first return.
    Set(0x03F8, {0xEE, 0x40, 0x03, 0x60});  // INC $0340 / RTS
    Type("\x19 \x19\r");
    EXPECT_EQ(m.memory.apple[0x0340], 2);
    EXPECT_TRUE(console.WaitingForKey());
}

// One instruction per case: its bytes at $0300 and the line L shows.
struct ListingCase {
    std::vector<uint8_t> bytes;
    const char* line;
};

class MonitorListing : public FirmwareTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(MonitorListing, ShowsAddressBytesMnemonicAndOperand) {
    const ListingCase& c = GetParam();
    for (size_t i = 0; i < c.bytes.size(); ++i) m.Ram()[0x0300 + i] = c.bytes[i];
    Start(kMonz);
    Type("300L\r");
    // Compares one character more than the expected text, so that anything printed straight after
    // the operand fails.
    EXPECT_EQ(Row(1).substr(0, std::string(c.line).size() + 1), std::string(c.line) + " ");
}

// Branches show their target, counted from the next instruction: BRA $10 at $0300 gives $0302 +
// $10 = $0312, and the three-byte BBR0 with $FD gives $0303 - 3 = $0300. A byte with no
// instruction takes one line with question marks.
INSTANTIATE_TEST_SUITE_P(
    Modes, MonitorListing,
    ::testing::Values(ListingCase{{0xA9, 0xC1}, "0300-  A9 C1     LDA #$C1"},
                      ListingCase{{0x8D, 0x00, 0xC0}, "0300-  8D 00 C0  STA $C000"},
                      ListingCase{{0xB5, 0x10}, "0300-  B5 10     LDA $10,X"},
                      ListingCase{{0x96, 0x10}, "0300-  96 10     STX $10,Y"},
                      ListingCase{{0xBE, 0x34, 0x12}, "0300-  BE 34 12  LDX $1234,Y"},
                      ListingCase{{0x1E, 0x34, 0x12}, "0300-  1E 34 12  ASL $1234,X"},
                      ListingCase{{0x6C, 0xFF, 0x10}, "0300-  6C FF 10  JMP ($10FF)"},
                      ListingCase{{0x7C, 0x34, 0x12}, "0300-  7C 34 12  JMP ($1234,X)"},
                      ListingCase{{0xA1, 0x10}, "0300-  A1 10     LDA ($10,X)"},
                      ListingCase{{0xB1, 0x28}, "0300-  B1 28     LDA ($28),Y"},
                      ListingCase{{0x12, 0x20}, "0300-  12 20     ORA ($20)"},
                      ListingCase{{0x0A}, "0300-  0A        ASL A"},
                      ListingCase{{0xDA}, "0300-  DA        PHX"},
                      ListingCase{{0xD0, 0xFE}, "0300-  D0 FE     BNE $0300"},
                      ListingCase{{0x80, 0x10}, "0300-  80 10     BRA $0312"},
                      ListingCase{{0x0F, 0x12, 0xFD}, "0300-  0F 12 FD  BBR0 $12,$0300"},
                      ListingCase{{0xF7, 0x44}, "0300-  F7 44     SMB7 $44"},
                      ListingCase{{0x9E, 0x00, 0x20}, "0300-  9E 00 20  STZ $2000,X"},
                      ListingCase{{0x89, 0x80}, "0300-  89 80     BIT #$80"},
                      ListingCase{{0x03}, "0300-  03        ???"}));

using MonitorBreak = FirmwareTest;

TEST_F(MonitorBreak, BrkSavesTheRegistersAndTheAddressPastItsSignatureAndShowsThem) {
    Set(0x0340, {0x00, 0x00});
    Start(0x0340, 0x12, 0x34, 0x56);
    EXPECT_TRUE(console.WaitingForKey());
    // BRK skips the byte after it, so the saved address is $0340 + 2.
    EXPECT_EQ(Word(0x3A), 0x0342);
    EXPECT_EQ(Zp(0x45), 0x12);
    EXPECT_EQ(Zp(0x46), 0x34);
    EXPECT_EQ(Zp(0x47), 0x56);
    // P was 0 at the start, and the pushed copy has bits 4 and 5 set. S is corrected for the three
    // bytes BRK pushed.
    EXPECT_EQ(Zp(0x48), 0x30) << "P as BRK pushed it";
    EXPECT_EQ(Zp(0x49), 0xFF) << "S as before the BRK";
    EXPECT_EQ(RowStart(0, 31), "0342- A=12 X=34 Y=56 P=30 S=FF ");
    EXPECT_EQ(RowStart(1, 2), "* ");
}

TEST_F(MonitorBreak, GAloneResumesPastTheBrkWithTheSavedRegisters) {
    // BRK, its signature, then STA $0700 / STX $0701 / RTS.
    Set(0x0340, {0x00, 0xEA, 0x8D, 0x00, 0x07, 0x8E, 0x01, 0x07, 0x60});
    Start(0x0340, 0x12, 0x34, 0x56);
    // Without an address, G goes on from the saved one, $0342, which is the STA after the
    // signature. A and X must be loaded again from the saved values for the two stores to match.
    Type("G\r");
    EXPECT_EQ(m.memory.apple[0x0700], 0x12);
    EXPECT_EQ(m.memory.apple[0x0701], 0x34);
    EXPECT_TRUE(console.WaitingForKey()) << "the RTS comes back to the monitor";
}

using BlockMove = FirmwareTest;

// LOWTR $9B: the block's first byte; HIGHTR $96: the byte after its last one;
// HIGHDS $94: the byte after the destination's last one.
TEST_F(BlockMove, CopiesUpwardsOverItself) {
    // The length is one page and $23 bytes, so both a part page and a whole page are moved. The
    // ranges overlap, so copying from the bottom up would overwrite source bytes before they were
    // read.
    for (int i = 0; i < 0x123; ++i) m.Ram()[0x1000 + i] = static_cast<uint8_t>(i * 7);
    Set(0x9B, {0x00, 0x10});
    Set(0x96, {0x23, 0x11});
    Set(0x94, {0x33, 0x11});  // 16 bytes further up
    Call(kBlockMove);
    ASSERT_TRUE(Returned());
    for (int i = 0; i < 0x123; ++i) ASSERT_EQ(m.memory.apple[0x1010 + i], static_cast<uint8_t>(i * 7)) << i;
    EXPECT_EQ(m.memory.apple[0x1133], 0x00) << "nothing beyond the destination";
    // Both pointers end lowered by the same $223: $1123 becomes $0F00 and $1133 becomes $0F10. The
    // caller's values are therefore gone after the call.
    EXPECT_EQ(Word(0x96), 0x0F00);
    EXPECT_EQ(Word(0x94), 0x0F10);
    EXPECT_EQ(m.cpu.x, 0);
    EXPECT_EQ(m.cpu.y, 0);
}

TEST_F(BlockMove, OfWholePagesAndOfNothing) {
    for (int i = 0; i < 0x200; ++i) m.Ram()[0x2000 + i] = static_cast<uint8_t>(i ^ 0x5A);
    Set(0x9B, {0x00, 0x20});
    // Exactly $200 bytes, so no part page is left over. The destination ends at $4280 and starts
    // at $4080.
    Set(0x96, {0x00, 0x22});
    Set(0x94, {0x80, 0x42});
    Call(kBlockMove);
    for (int i = 0; i < 0x200; ++i) ASSERT_EQ(m.memory.apple[0x4080 + i], static_cast<uint8_t>(i ^ 0x5A)) << i;
    Set(0x9B, {0x00, 0x30});
    // Start and end are equal, so there is nothing to copy. $4FFF is the first byte a downward
    // copy would write, and it must keep its value.
    Set(0x96, {0x00, 0x30});
    Set(0x94, {0x00, 0x50});
    m.Ram()[0x4FFF] = 0x77;
    Call(kBlockMove);
    EXPECT_TRUE(Returned());
    EXPECT_EQ(m.memory.apple[0x4FFF], 0x77);
}

}  // namespace
}  // namespace a2::test
