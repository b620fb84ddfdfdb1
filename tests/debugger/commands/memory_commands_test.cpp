/*
 * Types the memory, register, radix and evaluate commands and checks their effect in RAM, in the
 * debugger's state and on the screen. Command runs one line to its end; Bytes then reads memory,
 * DataRow reads the data pane, and LastLines reads the command area, where refused input leaves
 * the usage text. State carries over from line to line within a test, such as the dump address and
 * format, the radix and bytes written earlier, so many expected values depend on the order of the
 * commands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/debugger/debugger_fixture.h"

namespace a2 {
namespace {

using testing::DebuggerTest;

class MemoryCommands : public DebuggerTest {
protected:
    std::vector<uint8_t> Bytes(uint16_t address, int count) {
        std::vector<uint8_t> bytes;
        // The cast wraps an address past $FFFF round to $0000, which keeps the index inside the
        // 64K.
        for (int i = 0; i < count; ++i) bytes.push_back(m.Ram()[static_cast<uint16_t>(address + i)]);
        return bytes;
    }
    std::string DataRow(int row) {
        const TextWindow& w = m.debugger.panes.data;
        std::string text = screen.Row(w.top + row, w.left, w.right);
        // On a blank row nothing is found, npos + 1 is 0, and the whole text is erased, giving an
        // empty string.
        return text.erase(text.find_last_not_of(' ') + 1);
    }
};

TEST_F(MemoryCommands, DumpShowsFiveRowsAndMovesOnByFour) {
    Poke(0x0300, {0x41, 0xC1, 0x7F, 0x00, 0x20, 0x7E, 0x80, 0x5A});
    Command("D 300");
    // In the text column $C1, $00 and $80 appear as dots and $7F as a blank.
    EXPECT_EQ(DataRow(0), "0300  41 C1 7F 00 20 7E 80 5A  A. . ~.Z");
    EXPECT_EQ(DataRow(4).substr(0, 4), "0320");
    // Five rows of eight bytes are shown but the address moves on by four, $20 bytes, so the last
    // row of one dump is the first of the next.
    Command("D");
    EXPECT_EQ(DataRow(0).substr(0, 4), "0320");
    EXPECT_EQ(DataRow(4).substr(0, 4), "0340");
    Command("D 300 junk");  // stops before the word; still a value
    EXPECT_EQ(DataRow(0).substr(0, 4), "0300");
    Command("D $");
    EXPECT_EQ(LastLines(1), "Dump <address>");
    Command("DB (");
    EXPECT_EQ(LastLines(1), "Dump <address>");
}

TEST_F(MemoryCommands, DumpWordsShowsTheHigherByteFirst) {
    Poke(0x0300, {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0xF0, 0xDE});
    Command("DW 300");
    // Only the words are turned round; the text column stays in memory order, so $34 $12 shows as
    // "4." beside 1234.
    EXPECT_EQ(DataRow(0), "0300  1234  5678  9ABC  DEF0   4.xV....");
    EXPECT_EQ(m.debugger.dumpFormat, DataFormat::Word);
    Command("D 300");  // D keeps the format
    EXPECT_EQ(DataRow(0).substr(0, 10), "0300  1234");
    // No address is given, so the dump goes on at $0320, where the one above left it, and only the
    // format changes.
    Command("DB");
    EXPECT_EQ(m.debugger.dumpFormat, DataFormat::Byte);
    EXPECT_EQ(DataRow(0).substr(0, 8), "0320  00");
}

TEST_F(MemoryCommands, EnterStoresBytesWordsAndStrings) {
    Command("E 300 1 2 3");
    EXPECT_EQ(Bytes(0x300, 3), (std::vector<uint8_t>{1, 2, 3}));
    Command("EW 300 1234");
    EXPECT_EQ(Bytes(0x300, 2), (std::vector<uint8_t>{0x34, 0x12}));
    // In byte format only the low byte of the value is stored: $45 goes to $0300, and the $12
    // after it is left from the word entered before.
    Command("EB 300 12345");
    EXPECT_EQ(Bytes(0x300, 2), (std::vector<uint8_t>{0x45, 0x12}));
    // Single quotes set bit 7 of each character, $41 becoming $C1; double quotes store it as it
    // is.
    Command("E 400 'AB'");
    EXPECT_EQ(Bytes(0x400, 2), (std::vector<uint8_t>{0xC1, 0xC2}));
    Command("E 400 \"AB\"");
    EXPECT_EQ(Bytes(0x400, 2), (std::vector<uint8_t>{0x41, 0x42}));
    Command("EW 500 'xy' 1234 \"z");  // strings go byte by byte, also in word format
    EXPECT_EQ(Bytes(0x500, 5), (std::vector<uint8_t>{0xF8, 0xF9, 0x34, 0x12, 0x7A}));
}

TEST_F(MemoryCommands, EnterSeparatorsAndBadValues) {
    // Two commas in a row separate like one and do not stand for a zero value: 2 lands in the
    // second byte.
    Command("E 300 1,,2");
    EXPECT_EQ(Bytes(0x300, 3), (std::vector<uint8_t>{1, 2, 0}));
    // Entering ends at the "=", with the 1 already stored and the 2 never reached.
    Command("E 310 1 = 2");
    EXPECT_EQ(Bytes(0x310, 2), (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(LastLines(1), "Enter address value[s]");
    Command("E");
    EXPECT_EQ(LastLines(1), "Enter address value[s]");
    Command("EW 320 5 $");  // what came before stays written
    EXPECT_EQ(Bytes(0x320, 2), (std::vector<uint8_t>{5, 0}));
    EXPECT_EQ(LastLines(1), "Enter address value[s]");
}

TEST_F(MemoryCommands, EnterRedrawsThePanesItChanges) {
    // Puts both panes over $0300, so that the two bytes entered fall within what each of them
    // shows.
    m.debugger.dumpAddress = 0x300;
    m.debugger.firstShownAddress = 0x300;
    m.debugger.unassembleAddress = 0x30A;
    Command("E 300 A9 42");
    EXPECT_EQ(DataRow(0).substr(0, 11), "0300  A9 42");
    EXPECT_EQ(screen.Row(m.debugger.panes.code.top, 0, 24), "0300  A9 42     LDA  #$42");
}

TEST_F(MemoryCommands, FillRepeatsThePattern) {
    Command("F 400 7FF A0");
    for (uint8_t b : Bytes(0x400, 0x400)) ASSERT_EQ(b, 0xA0);
    // The end of a range belongs to it: $07FF is filled and $0800 is not.
    EXPECT_EQ(m.Ram()[0x800], 0);
    Command("F 400 L 400 1 2 3");
    std::vector<uint8_t> filled = Bytes(0x400, 0x400);
    for (size_t i = 0; i < filled.size(); ++i) ASSERT_EQ(filled[i], i % 3 + 1) << i;
    // $400 is 1024 bytes, 341 rounds of the pattern and one byte more, so the last round is cut
    // off after its 1.
    EXPECT_EQ(filled.back(), 1);
    Command("F 400 L 4 'A'");
    // The fifth byte still holds the 2 of the fill before (4 % 3 + 1), which shows that L 4 stops
    // after four bytes.
    EXPECT_EQ(Bytes(0x400, 5), (std::vector<uint8_t>{0xC1, 0xC1, 0xC1, 0xC1, 2}));
}

TEST_F(MemoryCommands, FillRefusesBadRangesAndLists) {
    for (const char* line : {"F 300 2FF 0", "F 300 L 0 0", "F 300 310", "F 300", "F 300 310 Z", "F 300 L"}) {
        Command(line);
        EXPECT_EQ(LastLines(1), "Fill range value[s]") << line;
    }
    EXPECT_EQ(m.Ram()[0x300], 0);
}

TEST_F(MemoryCommands, FillCoversTheWholeAddressSpace) {
    Command("F 0 FFFF 5A");
    // The counter is an int because a uint16_t would wrap to 0 after $FFFF and the loop would not
    // end.
    for (int a = 0; a < 0x10000; ++a) ASSERT_EQ(m.Ram()[a], 0x5A) << a;
}

TEST_F(MemoryCommands, ValueListsLongerThanThePatternBufferAreRefused) {
    // 65 values in a string: one more than the buffer holds.
    std::string line = "F 300 L 100 '" + std::string(65, 'A');  // the line ends the string
    Command(line);
    EXPECT_EQ(LastLines(1), "Fill range value[s]");
    EXPECT_EQ(m.Ram()[0x300], 0);
    line = "F 300 L 100 '" + std::string(64, 'A') + "'";
    Command(line);
    // All 64 values fit. The range of $100 bytes takes the pattern four times, and $03FF is its
    // last byte.
    EXPECT_EQ(m.Ram()[0x3FF], 0xC1);
    line = "S 300 L 100 '" + std::string(65, 'A');
    Command(line);
    EXPECT_EQ(LastLines(1), "Search range value[s]");
}

TEST_F(MemoryCommands, MoveCopiesAscending) {
    Poke(0x300, {9, 8, 7});
    Command("M 300 30F 301");
    // Source and target overlap by all but one byte. Copying upwards, each byte written is the
    // next one read, so the 9 at $0300 spreads through $0310.
    for (uint8_t b : Bytes(0x301, 16)) EXPECT_EQ(b, 9);
    EXPECT_EQ(m.Ram()[0x311], 0);
    Poke(0x300, {1, 2, 3, 4});
    Command("M 300 L 4 400");
    EXPECT_EQ(Bytes(0x400, 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    Command("M 300 L 4");
    EXPECT_EQ(LastLines(1), "Move range address");
}

TEST_F(MemoryCommands, CompareListsTheDifferences) {
    Poke(0x300, {1, 2, 3, 4});
    Poke(0x400, {1, 9, 3, 4});
    Command("C 300 L 4 400");
    // The typed line directly above the result proves that the three equal bytes printed nothing.
    // Each side of the result has its own address and byte.
    EXPECT_EQ(LastLines(2), ":C 300 L 4 400|0301h 02 - 09 0401h");
    Command("C 300 L 4");
    EXPECT_EQ(LastLines(1), "Compare range address");
}

TEST_F(MemoryCommands, SearchFindsEveryPosition) {
    Poke(0x30F, {0xC1});
    Command("S 300 L 10 'A'");
    // The match is on the last byte of the range, $0300 + $10 - 1.
    EXPECT_EQ(LastLines(1), "030Fh");
    Poke(0x300, {1, 2, 1, 2, 1});
    Command("S 300 304 1 2");
    // The 1 at $0304 is no match, since the 2 it needs would lie beyond the end of the range.
    EXPECT_EQ(LastLines(3), ":S 300 304 1 2|0300h|0302h");
    Command("S 300 301 1 2");  // a pattern as long as the range is tested once
    EXPECT_EQ(LastLines(1), "0300h");
    Command("S 300 300 1 2");
    EXPECT_EQ(LastLines(1), "Search range value[s]");
    Command("S 0 FFFF 1");  // the range of 65536 bytes holds a count of 0
    EXPECT_EQ(LastLines(1), "Search range value[s]");
}

TEST_F(MemoryCommands, RegisterCommandSetsEachRegister) {
    RegisterSnapshot& r = m.debugger.snapshot;
    // Starts with every bit set, so that the flag commands below can be seen to clear bits.
    r.status = 0xFF;
    Command("R A 5");
    EXPECT_EQ(r.a, 5);
    Command("R AC 6");
    EXPECT_EQ(r.a, 6);
    Command("R X 1FF");
    // A value too wide for the register keeps its low byte.
    EXPECT_EQ(r.x, 0xFF);
    Command("r y 7");
    EXPECT_EQ(r.y, 7);
    Command("R SP 1F0");
    EXPECT_EQ(r.s, 0xF0);
    Command("R SP F0");
    EXPECT_EQ(r.s, 0xF0);
    Command("R F 0");
    EXPECT_EQ(r.status, 0);
    Command("R FL FF");  // bit 5 set does not set the attention bit
    // $FF without bit 5 ($20) is $DF.
    EXPECT_EQ(r.status, 0xDF);
    Command("R FL 2");  // Z in the 65C02's layout
    EXPECT_EQ(r.status, kFlagZ);
    Poke(0x300, {0xEA});
    Command("R PC 300");
    // Setting the PC also fetches: the position is one past the address and the opcode comes from
    // memory, so the byte at $0300 has to be in place before the command.
    EXPECT_EQ(r.fetchPosition, 0x301);
    EXPECT_EQ(r.opcode, 0xEA);
    EXPECT_EQ(m.debugger.firstShownAddress, 0x300);
    EXPECT_EQ(screen.Row(m.debugger.panes.pcLine.top, 0, 8), "  PC=0300");
    for (const char* line : {"R1", "R", "R Q 5", "R A", "R A Z"}) {
        Command(line);
        EXPECT_EQ(LastLines(2), "Register register value|     Where register is PC, A, X, or Y") << line;
    }
}

TEST_F(MemoryCommands, RadixCommand) {
    Command("RA");
    EXPECT_EQ(LastLines(1), "Current radix is 16t");
    Command("RA 10");  // read in radix 16: sixteen
    EXPECT_EQ(m.debugger.defaultRadix, 16);
    // The T suffix has the number read as decimal whatever the radix, which is the way out of a
    // small one.
    Command("RA 10T");
    EXPECT_EQ(m.debugger.defaultRadix, 10);
    Command("RA");
    EXPECT_EQ(LastLines(1), "Current radix is 10t");
    Command("RA 8");
    Command("? 10");
    EXPECT_EQ(LastLines(1), "0000000000001000z     10o      8t 0008h");
    Command("RA 16");  // octal 16 is fourteen
    EXPECT_EQ(LastLines(2), "RAdix <value>|     Where value is 2, 8, 10, or 16");
    EXPECT_EQ(m.debugger.defaultRadix, 8);
    Command("RA 2T");
    // In radix 2 neither a 6 nor the value 16 can be written this way, so the line is refused for
    // its digit and not for its value.
    Command("RA 16");
    EXPECT_EQ(LastLines(2), "RAdix <value>|     Where value is 2, 8, 10, or 16");
    Command("RA =");
    EXPECT_EQ(LastLines(2), "RAdix <value>|     Where value is 2, 8, 10, or 16");
    m.debugger.snapshot.a = 0x10;
    // A is no digit in radix 2, so it names the register, whose $10 is an allowed radix.
    Command("RA A");
    EXPECT_EQ(m.debugger.defaultRadix, 16);
}

TEST_F(MemoryCommands, EvaluatePrintsOneLinePerValue) {
    Command("? 1,2;3");
    EXPECT_EQ(LastLines(3), "0000000000000001z      1o      1t 0001h|0000000000000010z      2o      2t 0002h|"
                            "0000000000000011z      3o      3t 0003h");
    Command("EV 1 2 3");
    EXPECT_EQ(LastLines(1), "0000000000000011z      3o      3t 0003h");
    Command("? FFFF");
    // The decimal column is signed, so $FFFF shows as -1 while the others show all 16 bits.
    EXPECT_EQ(LastLines(1), "1111111111111111z 177777o     -1t FFFFh");
    // Values are printed as they are read: the 1 gets its line before the "=" is refused.
    Command("? 1 =");
    EXPECT_EQ(LastLines(2), "0000000000000001z      1o      1t 0001h|Evaluate expression[s]");
    Command("? (");
    EXPECT_EQ(LastLines(1), "Evaluate expression[s]");
}

}  // namespace
}  // namespace a2
