/*
 * Checks how machine code bytes become text, addresses and rows of the code pane. The opcode tests
 * need no machine: they compare the tables and OperandText with a hand-written listing of the 256
 * opcodes. The others poke bytes into the fixture's memory, set debugger state and call a
 * function, DrawCodePane or a typed command, then read back the result or the drawn screen. The
 * pane tests share one value, unassembleAddress: drawing starts there and leaves it at the last
 * row's address, so it has to be set again before a drawing that is to start elsewhere.
 */
#include "debugger/unassembler.h"

#include <set>
#include <string>

#include "debugger/breakpoints.h"
#include "debugger_fixture.h"

namespace a2 {
namespace {

using testing::DebuggerTest;

// Every opcode followed by the bytes $12 $34, at $1000.
// clang-format off
const char* const kListing[256] = {
//  x0           x1             x2           x3        x4            x5            x6            x7        x8     x9             xA     xB        xC               xD             xE             xF
    "BRK",       "ORA ($12,X)", "DB $02",    "DB $03", "TSB $12",    "ORA $12",    "ASL $12",    "DB $07", "PHP", "ORA #$12",    "ASL", "DB $0B", "TSB $3412",     "ORA $3412",   "ASL $3412",   "DB $0F",  // 0x
    "BPL $1014", "ORA ($12),Y", "ORA ($12)", "DB $13", "TRB $12",    "ORA $12,X",  "ASL $12,X",  "DB $17", "CLC", "ORA $3412,Y", "INC", "DB $1B", "TRB $3412",     "ORA $3412,X", "ASL $3412,X", "DB $1F",  // 1x
    "JSR $3412", "AND ($12,X)", "DB $22",    "DB $23", "BIT $12",    "AND $12",    "ROL $12",    "DB $27", "PLP", "AND #$12",    "ROL", "DB $2B", "BIT $3412",     "AND $3412",   "ROL $3412",   "DB $2F",  // 2x
    "BMI $1014", "AND ($12),Y", "AND ($12)", "DB $33", "BIT $12,X",  "AND $12,X",  "ROL $12,X",  "DB $37", "SEC", "AND $3412,Y", "DEC", "DB $3B", "BIT $3412,X",   "AND $3412,X", "ROL $3412,X", "DB $3F",  // 3x
    "RTI",       "EOR ($12,X)", "DB $42",    "DB $43", "DB $44",     "EOR $12",    "LSR $12",    "DB $47", "PHA", "EOR #$12",    "LSR", "DB $4B", "JMP $3412",     "EOR $3412",   "LSR $3412",   "DB $4F",  // 4x
    "BVC $1014", "EOR ($12),Y", "EOR ($12)", "DB $53", "DB $54",     "EOR $12,X",  "LSR $12,X",  "DB $57", "CLI", "EOR $3412,Y", "PHY", "DB $5B", "DB $5C",        "EOR $3412,X", "LSR $3412,X", "DB $5F",  // 5x
    "RTS",       "ADC ($12,X)", "DB $62",    "DB $63", "STZ $12",    "ADC $12",    "ROR $12",    "DB $67", "PLA", "ADC #$12",    "ROR", "DB $6B", "JMP ($3412)",   "ADC $3412",   "ROR $3412",   "DB $6F",  // 6x
    "BVS $1014", "ADC ($12),Y", "ADC ($12)", "DB $73", "STZ $12,X",  "ADC $12,X",  "ROR $12,X",  "DB $77", "SEI", "ADC $3412,Y", "PLY", "DB $7B", "JMP ($3412,X)", "ADC $3412,X", "ROR $3412,X", "DB $7F",  // 7x
    "BRA $1014", "STA ($12,X)", "DB $82",    "DB $83", "STY $12",    "STA $12",    "STX $12",    "DB $87", "DEY", "BIT #$12",    "TXA", "DB $8B", "STY $3412",     "STA $3412",   "STX $3412",   "DB $8F",  // 8x
    "BCC $1014", "STA ($12),Y", "STA ($12)", "DB $93", "STY $12,X",  "STA $12,X",  "STX $12,Y",  "DB $97", "TYA", "STA $3412,Y", "TXS", "DB $9B", "STZ $3412",     "STA $3412,X", "STZ $3412,X", "DB $9F",  // 9x
    "LDY #$12",  "LDA ($12,X)", "LDX #$12",  "DB $A3", "LDY $12",    "LDA $12",    "LDX $12",    "DB $A7", "TAY", "LDA #$12",    "TAX", "DB $AB", "LDY $3412",     "LDA $3412",   "LDX $3412",   "DB $AF",  // Ax
    "BCS $1014", "LDA ($12),Y", "LDA ($12)", "DB $B3", "LDY $12,X",  "LDA $12,X",  "LDX $12,Y",  "DB $B7", "CLV", "LDA $3412,Y", "TSX", "DB $BB", "LDY $3412,X",   "LDA $3412,X", "LDX $3412,Y", "DB $BF",  // Bx
    "CPY #$12",  "CMP ($12,X)", "DB $C2",    "DB $C3", "CPY $12",    "CMP $12",    "DEC $12",    "DB $C7", "INY", "CMP #$12",    "DEX", "DB $CB", "CPY $3412",     "CMP $3412",   "DEC $3412",   "DB $CF",  // Cx
    "BNE $1014", "CMP ($12),Y", "CMP ($12)", "DB $D3", "DB $D4",     "CMP $12,X",  "DEC $12,X",  "DB $D7", "CLD", "CMP $3412,Y", "PHX", "DB $DB", "DB $DC",        "CMP $3412,X", "DEC $3412,X", "DB $DF",  // Dx
    "CPX #$12",  "SBC ($12,X)", "DB $E2",    "DB $E3", "CPX $12",    "SBC $12",    "INC $12",    "DB $E7", "INX", "SBC #$12",    "NOP", "DB $EB", "CPX $3412",     "SBC $3412",   "INC $3412",   "DB $EF",  // Ex
    "BEQ $1014", "SBC ($12),Y", "SBC ($12)", "DB $F3", "DB $F4",     "SBC $12,X",  "INC $12,X",  "DB $F7", "SED", "SBC $3412,Y", "PLX", "DB $FB", "DB $FC",        "SBC $3412,X", "INC $3412,X", "DB $FF",  // Fx
};
// clang-format on

const std::set<std::string> kReaders = {"ORA", "AND", "EOR", "ADC", "SBC", "CMP", "LDA", "LDX", "LDY", "CPX",
                                        "CPY", "BIT", "JMP", "JSR", "BPL", "BMI", "BVC", "BVS", "BCC", "BCS",
                                        "BNE", "BEQ", "BRA"};
// No mnemonic stands in two of the three sets, so the order in which the test asks them does not
// matter.
const std::set<std::string> kWriters = {"STA", "STX", "STY", "STZ"};
// ASL, LSR, ROL, ROR, INC and DEC also have one-byte forms that work on the accumulator; the test
// keeps those out by their length, not by name.
const std::set<std::string> kReadWriters = {"ASL", "LSR", "ROL", "ROR", "INC", "DEC", "TSB", "TRB"};

// Rebuilds each listing entry from the tables, then derives length and access from the listing's
// text, so the tables are not checked against themselves. The operand bytes $12 $34 read as the
// word $3412, low byte first, and a branch at $1000 goes to $1002 + $12 = $1014.
TEST(OpcodeTable, EveryOpcodeHasItsMnemonicOperandLengthAndAccess) {
    int undefined = 0;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int op = 0; op < 256; ++op) {
        const std::string expected = kListing[op];
        const uint8_t bytes[3] = {static_cast<uint8_t>(op), 0x12, 0x34};
        OpcodeEntry entry = OpcodeTable[op];
        std::string mnemonic = MnemonicTable[entry.mnemonic];
        // An empty symbol table keeps operands as numbers; a label at $0012, $1014 or $3412 could
        // replace the expected text.
        std::string operand = OperandText(0x1000, bytes, SymbolTable{});
        // The table's mnemonic for an undefined opcode is "DB " with its own blank, so no second
        // one is added. Its operand is the opcode itself: $02 gives "DB $02".
        std::string shown = mnemonic == "DB " ? "DB " + operand : operand.empty() ? mnemonic : mnemonic + " " + operand;
        EXPECT_EQ(shown, expected) << "opcode " << op;

        bool isUndefined = expected.rfind("DB ", 0) == 0;
        // Undefined opcodes come first because their text holds a $ too, though they take one
        // byte. After that $3412 means two operand bytes, any other $ means one, and no $ means
        // none: "JSR $3412" is 3, "BNE $1014" is 2, "ASL" is 1.
        unsigned length = isUndefined                               ? 1
                          : expected.find("$3412") != std::string::npos ? 3
                          : expected.find('$') != std::string::npos     ? 2
                                                                        : 1;
        EXPECT_EQ(InstructionLength(entry.Mode()), length) << "opcode " << op;

        std::string name = expected.substr(0, 3);
        uint8_t access = 0;
        // One-byte instructions leave access at 0, and the check below passes over them. Without
        // the length test the accumulator form "ASL" would count as reading and writing memory.
        if (!isUndefined && length > 1) {
            if (kReaders.count(name)) access = kAccessRead;
            if (kWriters.count(name)) access = kAccessWrite;
            if (kReadWriters.count(name)) access = kAccessBoth;
        }
        if (isUndefined) {
            ++undefined;
            // Mode and access share this byte, so zero demands that an undefined opcode has
            // neither.
            EXPECT_EQ(entry.modeAndAccess, 0) << "opcode " << op;
        } else if (length > 1) {
            EXPECT_EQ(entry.Access(), access) << "opcode " << op;
        }
    }
    // The four columns x3, x7, xB and xF give 64; x2 adds 7, x4 adds 4 and xC adds 3.
    EXPECT_EQ(undefined, 78);
}

// Branch offsets are signed and count from the next instruction, $1002 here: $03 gives $1005, $FE
// (-2) gives $1000 and $80 (-128) gives $0F82.
TEST_F(DebuggerTest, OperandTextOfBranchesAndIndirectForms) {
    struct Case {
        std::initializer_list<uint8_t> bytes;
        const char* operand;
    } cases[] = {
        {{0xA9, 0x00}, "#$00"},       {{0xD0, 0x03}, "$1005"},       {{0xD0, 0xFE}, "$1000"},
        {{0x80, 0x80}, "$0F82"},      {{0x6C, 0x00, 0x03}, "($0300)"}, {{0x7C, 0x00, 0x03}, "($0300,X)"},
        {{0xB1, 0xFE}, "($FE),Y"},    {{0x96, 0x10}, "$10,Y"},       {{0x02}, "$02"},
        {{0x07}, "$07"},              {{0x42}, "$42"},               {{0xCB}, "$CB"},
        {{0xFF}, "$FF"},
    };
    for (const Case& c : cases) {
        // Cases of one or two bytes leave the rest zero, so OperandText gets three defined bytes
        // each time.
        uint8_t bytes[3] = {};
        std::copy(c.bytes.begin(), c.bytes.end(), bytes);
        EXPECT_EQ(OperandText(0x1000, bytes, m.debugger.symbols), c.operand);
    }
}

// The one operand $80 $03 serves every mode in the table: zero-page modes use $80, absolute ones
// $0380, and the relative one takes $80 as -128 from $1002, which gives $0F82. X and Y differ, so
// using the wrong index register gives a wrong address.
TEST_F(DebuggerTest, EffectiveAddressesFollowTheAddressingModes) {
    uint8_t* ram = m.Ram();
    // Operand bytes at $1001; pointers in zero page and at $0300.
    Poke(0x1001, {0x80, 0x03});
    // The four pointers hold different words, so a result shows which one was followed. ($80),Y
    // adds Y after the fetch: $2000 + $10 = $2010.
    Poke(0x0080, {0x00, 0x20});  // word at $80: $2000
    Poke(0x0085, {0x34, 0x12});  // word at $80 + X: $1234
    Poke(0x0380, {0x78, 0x56});  // word at $0380: $5678
    Poke(0x0385, {0xCD, 0xAB});  // word at $0380 + X: $ABCD
    uint8_t x = 5, y = 0x10;
    struct Case {
        uint8_t mode;
        // No value for modes without a memory operand; immediate mode does have one, the address
        // of the operand byte itself.
        std::optional<uint16_t> address;
    } cases[] = {
        {kModeUndefined, std::nullopt}, {kModeImplied, std::nullopt},
        {kModeImmediate, 0x1001},       {kModeAbsolute, 0x0380},
        {kModeZeroPage, 0x0080},        {kModeZeroPageX, 0x0085},
        {kModeZeroPageY, 0x0090},       {kModeAbsoluteX, 0x0385},
        {kModeAbsoluteY, 0x0390},       {kModeIndirect, 0x5678},
        {kModeZeroPageIndirect, 0x2000}, {kModeAbsoluteIndexedIndirect, 0xABCD},
        {kModeZeroPageIndexedIndirect, 0x1234}, {kModeZeroPageIndirectIndexed, 0x2010},
        {kModeRelative, 0x0F82},
    };
    // The mode is printed as an int since a uint8_t would come out as a character.
    for (const Case& c : cases) EXPECT_EQ(EffectiveAddress(m, c.mode, 0x1001, x, y), c.address) << int(c.mode);

    // Zero-page indexing wraps in the page; absolute indexing wraps at $FFFF.
    ram[0x1001] = 0xFF;
    ram[0x1002] = 0xFF;
    // $FF + 2 is $101, of which only $01 stays.
    EXPECT_EQ(EffectiveAddress(m, kModeZeroPageX, 0x1001, 2, 0), 0x0001);
    // $FFFF + 2 is $10001, cut to 16 bits.
    EXPECT_EQ(EffectiveAddress(m, kModeAbsoluteY, 0x1001, 0, 2), 0x0001);
    // The pointer's high byte of ($FF) comes from $0100, not $0000.
    Poke(0x00FF, {0x11});
    Poke(0x0100, {0x22});
    // Low byte $11 from $00FF, high byte $22 from $0100.
    EXPECT_EQ(EffectiveAddress(m, kModeZeroPageIndirect, 0x1001, 0, 0), 0x2211);
}

TEST_F(DebuggerTest, CodePaneRowsShowBytesMnemonicAndOperandAtTheirColumns) {
    Poke(0x1000, {0xA9, 0x00, 0xD0, 0x03, 0x8D, 0x00, 0x03, 0xEA});
    m.debugger.unassembleAddress = 0x1000;
    DrawCodePane(m);
    const TextWindow& pane = m.debugger.panes.code;
    // Row's last column is inclusive, so 0 to 32 is 33 characters. The address starts at column 0,
    // the bytes at 6, the mnemonic at 16 and the operand at 21.
    EXPECT_EQ(screen.Row(pane.top, 0, 32), "1000  A9 00     LDA  #$00        ");
    EXPECT_EQ(screen.Row(pane.top + 1, 0, 25), "1002  D0 03     BNE  $1007");
    EXPECT_EQ(screen.Row(pane.top + 2, 0, 25), "1004  8D 00 03  STA  $0300");
    EXPECT_EQ(screen.Row(pane.top + 3, 0, 25), "1007  EA        NOP       ");
    EXPECT_EQ(m.debugger.firstShownAddress, 0x1000);
    // Eleven rows: the last one's address stays for the next page.
    EXPECT_EQ(screen.Row(pane.bottom, 0, 3), "100E");
    // The fifth row is $1008, and from there each row takes one byte, so the eleventh is $100E.
    EXPECT_EQ(m.debugger.unassembleAddress, 0x100E);
    // Nothing beyond the pane's right edge.
    for (int row = pane.top; row <= pane.bottom; ++row) EXPECT_EQ(screen.CharAt(row, 33), ' ');
}

// The opcode lies at $FFFF and its operand at $0000 and $0001, so both the byte fetch and the step
// to the next row ($0002) must wrap at 16 bits.
TEST_F(DebuggerTest, InstructionAtTopOfMemoryWrapsToZero) {
    Poke(0xFFFF, {0xAD});
    Poke(0x0000, {0x34, 0x12});
    m.debugger.unassembleAddress = 0xFFFF;
    DrawCodePane(m);
    const TextWindow& pane = m.debugger.panes.code;
    EXPECT_EQ(screen.Row(pane.top, 0, 25), "FFFF  AD 34 12  LDA  $1234");
    EXPECT_EQ(screen.Row(pane.top + 1, 0, 3), "0002");
}

// Gives bytes, mnemonic and address different colours, so an attribute tells which part was drawn.
// The background is the high digit: colour 7 on background 1 is $17. The highlight flips bit 3 of
// the colour, turning $17 into $1F and $16 into $1E.
class CodePaneHighlight : public DebuggerTest {
protected:
    void SetUp() override {
        m.debugger.colours[kColourBytes] = 7;
        m.debugger.colours[kColourMnemonic] = 6;
        m.debugger.colours[kColourAddress] = 3;
        m.debugger.colours[kColourBackground] = 1;
        Poke(0x1000, {0x20, 0x00, 0x10, 0xEA, 0xEA});  // JSR $1000, NOP, NOP
    }
    void Draw(uint16_t from, uint16_t pc) {
        // The fetch position stands one past the PC the pane highlights, hence the + 1.
        m.debugger.snapshot.fetchPosition = static_cast<uint16_t>(pc + 1);
        m.debugger.unassembleAddress = from;
        DrawCodePane(m);
    }
    // Attribute of the bytes (column 6) and of the mnemonic (column 16) of a row.
    std::pair<uint8_t, uint8_t> RowColours(int row) const {
        int r = m.debugger.panes.code.top + row;
        return {screen.AttributeAt(r, 6), screen.AttributeAt(r, 16)};
    }
};

TEST_F(CodePaneHighlight, PcRowIsShownInTheOtherIntensity) {
    Draw(0x1000, 0x1003);
    EXPECT_EQ(RowColours(0), std::make_pair(uint8_t{0x17}, uint8_t{0x16}));
    EXPECT_EQ(RowColours(1), std::make_pair(uint8_t{0x1F}, uint8_t{0x1E}));
    EXPECT_EQ(screen.AttributeAt(m.debugger.panes.code.top + 1, 0), 0x13);  // the address is not highlighted
    EXPECT_EQ(RowColours(2), std::make_pair(uint8_t{0x17}, uint8_t{0x16}));
}

TEST_F(CodePaneHighlight, WalkThatMissesThePcHighlightsNothing) {
    Draw(0x1000, 0x1001);  // the walk goes 1000, 1003, 1004 ...
    for (int row = 0; row < 11; ++row) EXPECT_EQ(RowColours(row).first, 0x17) << row;
    // The same PC now begins a row, because the walk takes the JSR's operand byte at $1001 as an
    // opcode.
    Draw(0x1001, 0x1001);  // starting on it: highlighted
    EXPECT_EQ(RowColours(0).first, 0x1F);
}

// Each of the four rows tries one rule for the marker, whose attribute also tells an enabled
// breakpoint (2) from a disabled one (4).
TEST_F(DebuggerTest, BreakpointMarkersShowForSoftwareAndExecuteKindsOnly) {
    Poke(0x1000, {0xEA, 0xEA, 0xEA, 0xEA});
    m.debugger.colours[kColourEnabledMark] = 2;
    m.debugger.colours[kColourDisabledMark] = 4;
    m.debugger.colours[kColourBackground] = 0;
    auto& bp = m.debugger.breakpoints;
    bp[3] = {kBreakpointInUse | kBreakpointEnabled | kSoftwareBreakpoint, 0x1000, 0};
    bp[1] = {kBreakpointInUse | kExecuteBreakpoint, 0x1001, 0};  // disabled
    bp[0] = {kBreakpointInUse | kBreakpointEnabled | kMemoryBreakpoint, 0x1002, kAccessRead};
    // Shares $1001 with number 1 and is enabled, so both the marker's text and its colour show
    // which of the two was chosen.
    bp[5] = {kBreakpointInUse | kBreakpointEnabled | kSoftwareBreakpoint, 0x1001, 0};
    // Kind and flags match those of number 3, which does get a marker; only the slot differs.
    bp[kTemporaryBreakpoint] = {kBreakpointInUse | kBreakpointEnabled | kSoftwareBreakpoint, 0x1003, 0};
    m.debugger.unassembleAddress = 0x1000;
    DrawCodePane(m);
    int top = m.debugger.panes.code.top;
    EXPECT_EQ(screen.Row(top, 29, 31), "BP3");
    EXPECT_EQ(screen.AttributeAt(top, 29), 0x02);
    EXPECT_EQ(screen.Row(top + 1, 29, 31), "BP1");  // the lower number wins
    EXPECT_EQ(screen.AttributeAt(top + 1, 29), 0x04);
    EXPECT_EQ(screen.Row(top + 2, 29, 31), "   ");
    EXPECT_EQ(screen.Row(top + 3, 29, 31), "   ");  // the temporary one has no marker
}

TEST_F(DebuggerTest, UnassembleCommandMovesThePane) {
    Command("U 2000");
    EXPECT_EQ(m.debugger.firstShownAddress, 0x2000);
    // Without an argument the last row becomes the first of the next page.
    uint16_t last = m.debugger.unassembleAddress;
    Command("U");
    EXPECT_EQ(m.debugger.firstShownAddress, last);
    // The blank between the command letter and its argument may be left out.
    Command("U1000");
    EXPECT_EQ(m.debugger.firstShownAddress, 0x1000);
    // An expression that breaks off after its operator brings up the usage line, and the pane
    // stays where it was.
    Command("U 1000 + ");
    EXPECT_EQ(LastLines(2), ":U 1000 +|Unassemble <address>");
    EXPECT_EQ(m.debugger.firstShownAddress, 0x1000);
}

}  // namespace
}  // namespace a2
