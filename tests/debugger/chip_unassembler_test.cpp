// The unassembler, the trace and the breakpoints follow the processor the
// machine runs: the W65C02S's bit instructions, WAI, STP and no-operations, the
// NMOS 6502's undocumented instructions and JAMs.
#include <string>

#include "debugger/breakpoints.h"
#include "debugger/execution_trace.h"
#include "debugger/unassembler.h"
#include "debugger_fixture.h"

namespace a2 {
namespace {

using testing::DebuggerTest;

// One expected table entry. The access field holds the kAccess bits: both for instructions that
// change memory in place, and 0 for those that use no operand data, which includes the
// no-operations that carry an address.
struct Listed {
    uint8_t opcode;
    const char* text;  // with the bytes $12 $34 after the opcode, at $1000
    unsigned length;
    uint8_t access;
};

// Joins mnemonic and operand as a listing would, but with a single blank. The two bytes make the
// absolute address $3412, low byte first. For the three-byte branches the second one is a distance
// from the next instruction: $1000 + 3 + $34 = $1037.
std::string Shown(const OpcodeTableArray& table, uint8_t opcode) {
    const uint8_t bytes[3] = {opcode, 0x12, 0x34};
    std::string mnemonic = MnemonicTable[table[opcode].mnemonic];
    std::string operand = OperandText(0x1000, bytes, SymbolTable{}, std::string::npos, table);
    // This mnemonic brings its own trailing blank; the general case below would put a second one
    // before the operand.
    if (mnemonic == "DB ") return "DB " + operand;
    return operand.empty() ? mnemonic : mnemonic + " " + operand;
}

void ExpectListing(const OpcodeTableArray& table, std::initializer_list<Listed> cases) {
    for (const Listed& c : cases) {
        // The opcode is printed as an int because a uint8_t would go to the stream as a character.
        EXPECT_EQ(Shown(table, c.opcode), c.text) << int(c.opcode);
        EXPECT_EQ(InstructionLength(table[c.opcode].Mode()), c.length) << c.text;
        EXPECT_EQ(table[c.opcode].Access(), c.access) << c.text;
    }
}

TEST_F(DebuggerTest, The65C02ShowsItsBitInstructionsWaiStpAndNoOperations) {
    m.run.cpuChip = CpuChip::W65C02;
    m.run.cpuModeEnhanced = true;
    ExpectListing(OpcodeTableFor(m), {
        {0x07, "RMB0 $12", 2, kAccessBoth},      {0xF7, "SMB7 $12", 2, kAccessBoth},
        {0x0F, "BBR0 $12,$1037", 3, kAccessRead}, {0xFF, "BBS7 $12,$1037", 3, kAccessRead},
        {0xCB, "WAI", 1, 0},                      {0xDB, "STP", 1, 0},
        {0x03, "NOP", 1, 0},                      {0xFB, "NOP", 1, 0},
        {0x02, "NOP #$12", 2, 0},                 {0x42, "NOP #$12", 2, 0},
        {0x44, "NOP $12", 2, 0},                  {0xD4, "NOP $12,X", 2, 0},
        {0x5C, "NOP $3412", 3, 0},                {0xFC, "NOP $3412", 3, 0},
        {0xB2, "LDA ($12)", 2, kAccessRead},      {0x89, "BIT #$12", 2, kAccessRead},
    });
    // Outside enhanced mode the bit instructions turn into one-byte no-operations. Their length
    // changes with them, so the table has to be fetched again after each change of chip or mode
    // and not kept.
    m.run.cpuModeEnhanced = false;
    ExpectListing(OpcodeTableFor(m), {{0x07, "NOP", 1, 0}, {0x8F, "NOP", 1, 0}});
}

TEST_F(DebuggerTest, The6502ShowsItsUndocumentedInstructionsAndJams) {
    // The same opcodes now read differently: $02 was a two-byte NOP on the W65C02 and is a JAM of
    // one byte here, and $CB was WAI and is SBX with an immediate operand.
    m.run.cpuChip = CpuChip::Nmos6502;
    ExpectListing(OpcodeTableFor(m), {
        {0x02, "JAM", 1, 0},                   {0xF2, "JAM", 1, 0},
        {0x03, "SLO ($12,X)", 2, kAccessBoth}, {0x3F, "RLA $3412,X", 3, kAccessBoth},
        {0x57, "SRE $12,X", 2, kAccessBoth},   {0x7B, "RRA $3412,Y", 3, kAccessBoth},
        {0xCF, "DCP $3412", 3, kAccessBoth},   {0xF3, "ISC ($12),Y", 2, kAccessBoth},
        {0xA7, "LAX $12", 2, kAccessRead},     {0xB7, "LAX $12,Y", 2, kAccessRead},
        {0x97, "SAX $12,Y", 2, kAccessWrite},  {0x0B, "ANC #$12", 2, kAccessRead},
        {0x4B, "ALR #$12", 2, kAccessRead},              {0x6B, "ARR #$12", 2, kAccessRead},
        {0xCB, "SBX #$12", 2, kAccessRead},              {0xEB, "SBC #$12", 2, kAccessRead},
        {0x8B, "ANE #$12", 2, kAccessRead},              {0xAB, "LXA #$12", 2, kAccessRead},
        {0x93, "SHA ($12),Y", 2, kAccessWrite}, {0x9E, "SHX $3412,Y", 3, kAccessWrite},
        {0x9C, "SHY $3412,X", 3, kAccessWrite}, {0x9B, "TAS $3412,Y", 3, kAccessWrite},
        {0xBB, "LAS $3412,Y", 3, kAccessRead}, {0x1A, "NOP", 1, 0},
        {0x80, "NOP #$12", 2, 0},              {0x04, "NOP $12", 2, 0},
        {0xF4, "NOP $12,X", 2, 0},             {0x0C, "NOP $3412", 3, 0},
        {0x7C, "NOP $3412,X", 3, 0},           {0x6C, "JMP ($3412)", 3, kAccessRead},
    });
}

TEST_F(DebuggerTest, TheDebuggingProcessorShowsWhatItAlwaysShowed) {
    m.run.cpuModeEnhanced = true;
    // Comparing addresses shows that the shared table itself is handed out when no chip is chosen,
    // even in enhanced mode. Opcodes it does not know are listed as single data bytes without any
    // access.
    EXPECT_EQ(&OpcodeTableFor(m), &OpcodeTable);
    ExpectListing(OpcodeTableFor(m), {{0x07, "DB $07", 1, 0}, {0xCB, "DB $CB", 1, 0}, {0x02, "DB $02", 1, 0}});
}

TEST_F(DebuggerTest, TheTraceUnassemblesAsTheChosenProcessor) {
    TraceRecord r{};
    r.address = 0x0803;
    r.bytes[0] = 0xA7, r.bytes[1] = 0x12;
    m.run.cpuChip = CpuChip::Nmos6502;
    // The table decides how many bytes the line shows as well as the name: LAX $12 is two bytes
    // long, hence "A7 12".
    std::string line = TraceLine(r, SymbolTable{}, OpcodeTableFor(m));
    EXPECT_NE(line.find("0803  A7 12"), std::string::npos) << line;
    EXPECT_NE(line.find("LAX $12"), std::string::npos) << line;
    // Without a table argument the line falls back to a listing in which $A7 is only a data byte,
    // so a caller tracing a chip must pass the chip's table.
    EXPECT_NE(TraceLine(r, SymbolTable{}).find("DB $A7"), std::string::npos);
}

// On a chip $0B is an instruction: a software breakpoint leaves memory alone
// and is checked before every instruction.
TEST_F(DebuggerTest, OnAChipSoftwareBreakpointsPlantNothing) {
    // Both rounds use the same machine and record. The second again expects a count of 1, so
    // arming must build the list afresh and not add to what the first round left.
    for (CpuChip chip : {CpuChip::W65C02, CpuChip::Nmos6502}) {
        m.run.cpuChip = chip;
        m.Ram()[0x0300] = 0xEA;
        BreakpointRecord& r = m.debugger.breakpoints[0];
        r.address = 0x0300;
        r.flags = kBreakpointInUse | kBreakpointEnabled | kSoftwareBreakpoint;
        ArmBreakpoints(m);
        EXPECT_EQ(m.Ram()[0x0300], 0xEA);
        // A fatal check, so that the first entry is not read from an empty list.
        ASSERT_EQ(m.debugger.executeList.count, 1);
        EXPECT_EQ(m.debugger.executeList.address[0], 0x0300);
        EXPECT_TRUE(m.attention.flags.load() & kEventBreakpoints);
        // The watch is kept by page, the high byte of the address: $0300 lies in page $03.
        EXPECT_TRUE(m.memory.codeWatch[0x03]) << "its page is watched";
        DisarmBreakpoints(m);
        EXPECT_EQ(m.Ram()[0x0300], 0xEA);
        r.flags = 0;
    }
}

}  // namespace
}  // namespace a2
