// The NMOS 6502 opcode by opcode, undocumented ones included, as the common
// opcode references give them: length, cycles (no page crossed, no branch
// taken, binary mode) and the flags each changes; then the chip's own ways.
#include "core/cpu/cpu_escapes.h"
#include "core/cpu/nmos_tables.h"
#include "tests/core/cpu/chip_opcode_runner.h"

namespace a2::test {
namespace {

using enum Mode;

// The eight modes of the ALU group: imm, zp, zp,X, abs, abs,X, abs,Y, (zp,X), (zp),Y.
std::vector<OpcodeRow> Group(uint8_t imm) {
    // The other opcodes stand at fixed distances from the (zp,X) one. For ADC imm is $69, so the
    // base is $61, and zp comes out as $65, zp,X as $75, abs as $6D and (zp),Y as $71.
    auto at = [imm](int d) { return static_cast<uint8_t>(imm - 0x08 + d); };  // (zp,X) stands at imm - 8
    return {{imm, Imm, 2, 2},     {at(0x04), Zp, 2, 3},   {at(0x14), Zpx, 2, 4}, {at(0x0C), Abs, 3, 4},
            {at(0x1C), Abx, 3, 4}, {at(0x18), Aby, 3, 4}, {at(0x00), Izx, 2, 6}, {at(0x10), Izy, 2, 5}};
}
// Shifts, rotates, INC and DEC: A (where there is one), zp, zp,X, abs, abs,X.
std::vector<OpcodeRow> Modify(int acc, uint8_t zp) {
    // Here too the columns are fixed steps from the zero-page opcode: ASL with zp = $06 gives $16,
    // $0E and $1E. The abs,X form takes 7 cycles even with no page crossed.
    std::vector<OpcodeRow> rows = {{zp, Zp, 2, 5},
                                   {static_cast<uint8_t>(zp + 0x10), Zpx, 2, 6},
                                   {static_cast<uint8_t>(zp + 0x08), Abs, 3, 6},
                                   {static_cast<uint8_t>(zp + 0x18), Abx, 3, 7}};
    // A negative acc means there is no accumulator form, as for DEC and INC, which is why acc is
    // an int and not a byte.
    if (acc >= 0) rows.push_back({static_cast<uint8_t>(acc), None, 1, 2});
    return rows;
}
// The undocumented read-modify-write group: (zp,X), zp, abs, (zp),Y, zp,X, abs,Y, abs,X.
std::vector<OpcodeRow> Combined(uint8_t izx) {
    // Offsets count up from the (zp,X) opcode: SLO at $03 gives $07, $0F, $13, $17, $1B and $1F.
    auto at = [izx](int d) { return static_cast<uint8_t>(izx + d); };
    return {{izx, Izx, 2, 8},     {at(0x04), Zp, 2, 5},   {at(0x0C), Abs, 3, 6}, {at(0x10), Izy, 2, 8},
            {at(0x14), Zpx, 2, 6}, {at(0x18), Aby, 3, 7}, {at(0x1C), Abx, 3, 7}};
}
// Makes one row per opcode for instructions that share mode, length and cycles.
std::vector<OpcodeRow> Rows(std::initializer_list<uint8_t> opcodes, Mode mode, uint8_t length, uint8_t cycles) {
    std::vector<OpcodeRow> rows;
    for (uint8_t op : opcodes) rows.push_back({op, mode, length, cycles});
    return rows;
}

// CheckRows holds this table to account both ways: a flag that moves but is not listed fails, and
// so does a listed flag that never moves. An opcode may stand here once only, and the rows must
// come to 244.
const std::vector<InstructionRows> kNmos6502 = {
    {"ADC", NVZC, Group(0x69)},
    {"AND", NZ, Group(0x29)},
    {"CMP", NZC, Group(0xC9)},
    {"EOR", NZ, Group(0x49)},
    {"LDA", NZ, Group(0xA9)},
    {"ORA", NZ, Group(0x09)},
    {"SBC", NVZC, Group(0xE9)},
    {"SBC $EB", NVZC, {{0xEB, Imm, 2, 2}}},
    {"STA", 0, {{0x85, Zp, 2, 3}, {0x95, Zpx, 2, 4}, {0x8D, Abs, 3, 4}, {0x9D, Abx, 3, 5},
                {0x99, Aby, 3, 5}, {0x81, Izx, 2, 6}, {0x91, Izy, 2, 6}}},
    {"LDX", NZ, {{0xA2, Imm, 2, 2}, {0xA6, Zp, 2, 3}, {0xB6, Zpy, 2, 4}, {0xAE, Abs, 3, 4}, {0xBE, Aby, 3, 4}}},
    {"LDY", NZ, {{0xA0, Imm, 2, 2}, {0xA4, Zp, 2, 3}, {0xB4, Zpx, 2, 4}, {0xAC, Abs, 3, 4}, {0xBC, Abx, 3, 4}}},
    {"STX", 0, {{0x86, Zp, 2, 3}, {0x96, Zpy, 2, 4}, {0x8E, Abs, 3, 4}}},
    {"STY", 0, {{0x84, Zp, 2, 3}, {0x94, Zpx, 2, 4}, {0x8C, Abs, 3, 4}}},
    {"CPX", NZC, {{0xE0, Imm, 2, 2}, {0xE4, Zp, 2, 3}, {0xEC, Abs, 3, 4}}},
    {"CPY", NZC, {{0xC0, Imm, 2, 2}, {0xC4, Zp, 2, 3}, {0xCC, Abs, 3, 4}}},
    {"BIT", kN | kV | kZ, {{0x24, Zp, 2, 3}, {0x2C, Abs, 3, 4}}},
    {"ASL", NZC, Modify(0x0A, 0x06)},
    {"ROL", NZC, Modify(0x2A, 0x26)},
    {"LSR", NZC, Modify(0x4A, 0x46)},
    {"ROR", NZC, Modify(0x6A, 0x66)},
    {"DEC", NZ, Modify(-1, 0xC6)},
    {"INC", NZ, Modify(-1, 0xE6)},
    {"INX INY DEX DEY", NZ, Rows({0xE8, 0xC8, 0xCA, 0x88}, None, 1, 2)},
    {"TAX TAY TXA TYA TSX", NZ, Rows({0xAA, 0xA8, 0x8A, 0x98, 0xBA}, None, 1, 2)},
    {"PLA", NZ, {{0x68, Pulled, 1, 4}}},
    {"PLP", kEveryFlag, {{0x28, Pulled, 1, 4}}},
    {"RTI", kEveryFlag, {{0x40, Pulled, 0, 6}}},
    {"CLC SEC", kC, Rows({0x18, 0x38}, None, 1, 2)},
    {"CLI SEI", kI, Rows({0x58, 0x78}, None, 1, 2)},
    {"CLD SED", kD, Rows({0xD8, 0xF8}, None, 1, 2)},
    {"CLV", kV, Rows({0xB8}, None, 1, 2)},
    {"BRK", kI, {{0x00, None, 0, 7}}},
    {"TXS NOP", 0, Rows({0x9A, 0xEA}, None, 1, 2)},
    {"PHA PHP", 0, Rows({0x48, 0x08}, None, 1, 3)},
    {"branches", 0, Rows({0x10, 0x30, 0x50, 0x70, 0x90, 0xB0, 0xD0, 0xF0}, None, 2, 2)},
    {"JMP", 0, {{0x4C, None, 0, 3}, {0x6C, None, 0, 5}}},
    {"JSR RTS", 0, {{0x20, None, 0, 6}, {0x60, None, 0, 6}}},
    // The undocumented ones.
    {"SLO", NZC, Combined(0x03)},
    {"RLA", NZC, Combined(0x23)},
    {"SRE", NZC, Combined(0x43)},
    {"RRA", NVZC, Combined(0x63)},
    {"DCP", NZC, Combined(0xC3)},
    {"ISC", NVZC, Combined(0xE3)},
    {"LAX", NZ, {{0xA7, Zp, 2, 3}, {0xB7, Zpy, 2, 4}, {0xAF, Abs, 3, 4}, {0xBF, Aby, 3, 4},
                 {0xA3, Izx, 2, 6}, {0xB3, Izy, 2, 5}}},
    {"SAX", 0, {{0x87, Zp, 2, 3}, {0x97, Zpy, 2, 4}, {0x8F, Abs, 3, 4}, {0x83, Izx, 2, 6}}},
    {"ANC", NZC, Rows({0x0B, 0x2B}, Imm, 2, 2)},
    {"ALR", NZC, Rows({0x4B}, Imm, 2, 2)},
    {"ARR", NVZC, Rows({0x6B}, Imm, 2, 2)},
    {"SBX", NZC, Rows({0xCB}, Imm, 2, 2)},
    {"ANE LXA", NZ, Rows({0x8B, 0xAB}, Imm, 2, 2)},
    {"LAS", NZ, {{0xBB, Aby, 3, 4}}},
    {"SHA SHX SHY TAS", 0, {{0x93, Izy, 2, 6}, {0x9F, Aby, 3, 5}, {0x9E, Aby, 3, 5}, {0x9C, Abx, 3, 5},
                            {0x9B, Aby, 3, 5}}},
    {"NOP", 0, [] {
         // Rows gives one mode at a time, so the 27 no-operations are joined here from several
         // calls. Those with an operand still have to skip it, hence lengths 2 and 3.
         auto rows = Rows({0x1A, 0x3A, 0x5A, 0x7A, 0xDA, 0xFA}, None, 1, 2);
         for (OpcodeRow r : Rows({0x80, 0x82, 0x89, 0xC2, 0xE2}, Imm, 2, 2)) rows.push_back(r);
         for (OpcodeRow r : Rows({0x04, 0x44, 0x64}, Zp, 2, 3)) rows.push_back(r);
         for (OpcodeRow r : Rows({0x14, 0x34, 0x54, 0x74, 0xD4, 0xF4}, Zpx, 2, 4)) rows.push_back(r);
         rows.push_back({0x0C, Abs, 3, 4});
         for (OpcodeRow r : Rows({0x1C, 0x3C, 0x5C, 0x7C, 0xDC, 0xFC}, Abx, 3, 4)) rows.push_back(r);
         return rows;
     }()},
};

// These are the opcodes $x2 except $82, $C2 and $E2, which are two-byte NOPs, and $A2, which is
// LDX #. The table above leaves them out because they never reach a next instruction to measure.
constexpr uint8_t kJams[] = {0x02, 0x12, 0x22, 0x32, 0x42, 0x52, 0x62, 0x72, 0x92, 0xB2, 0xD2, 0xF2};

// Two ways of running are at hand: RunOne from the base ends after a single instruction, while
// RunToJam lets a short program run until a JAM halts it, for tests that look at registers or
// memory afterwards.
class Nmos6502Opcodes : public ChipOpcodes {
protected:
    // A stray run into cleared memory executes BRK, whose vector leads to a JAM.
    Nmos6502Opcodes() : ChipOpcodes(CpuChip::Nmos6502) { Place(0xFFF8, {0x02}); }
    // Runs the bytes at $0300 to the JAM after them.
    void RunToJam(std::initializer_list<uint8_t> bytes) {
        // The list cannot grow, so its bytes are copied to a vector and the JAM is added at the
        // end.
        std::vector<uint8_t> code(bytes);
        code.push_back(0x02);
        for (size_t i = 0; i < code.size(); ++i) m.Ram()[kProgram + i] = code[i];
        // A JAM leaves the processor stopped and a debugger event pending. Both are cleared so
        // that a second call in the same test starts afresh.
        m.attention.flags = 0;
        m.cpu.stopped = false;
        Run(kProgram);
    }
};

// The twelve JAMs are tried on their own.
TEST_F(Nmos6502Opcodes, EveryOpcodeHasTheReferencesLengthCyclesAndFlags) { CheckRows(kNmos6502, 256 - 12); }

TEST_F(Nmos6502Opcodes, IndexedReadsAcrossAPageTakeOneMoreButNotTheShiftsByX) {
    // The pointer for the (zp),Y case holds $20FF, so with Y = 1 it crosses into page $21 just as
    // $20FF,X does.
    m.Ram()[0x40] = 0xFF, m.Ram()[0x41] = 0x20;
    // Each pair is an opcode and the cycles expected beyond its table entry. Reads pay one more
    // for the carry into the high byte; the read-modify-writes $1E, $FE and $1F and the store $9D
    // have a fixed count and pay nothing.
    for (auto [opcode, extra] : {std::pair{0xBD, 1}, {0xBF, 1}, {0xBB, 1}, {0x1C, 1}, {0xB3, 1}, {0x1E, 0},
                                 {0xFE, 0}, {0x1F, 0}, {0x9D, 0}}) {
        auto op = static_cast<uint8_t>(opcode);
        // $B3 is the one opcode here whose operand is a zero-page address. The $20 placed after it
        // is then not part of the instruction, and the run ends before it would be executed.
        bool pointer = op == 0xB3;
        m.cpu.x = m.cpu.y = 1;
        Place(kProgram, {op, static_cast<uint8_t>(pointer ? 0x40 : 0xFF), 0x20});
        // The breakpoint handler set this at the end of the previous pass; left set, it would
        // still ask the next run to quit.
        m.host.quitRequested = false;
        SetProgramCounter(m, kProgram);
        RaiseEvent(m, kEventBreakpoints);
        m.cpu.SetAttention();
        // Taken after the set-up and just before the run, so the difference is the cost of this
        // one instruction.
        uint64_t before = m.cpu.Cycles();
        RunInstructions(m);
        EXPECT_EQ(m.cpu.Cycles() - before, NmosCycleTable[op] + static_cast<unsigned>(extra)) << ToHex(op);
    }
}

TEST_F(Nmos6502Opcodes, JamsStopTheProcessorAndShowTheDebugger) {
    for (uint8_t op : kJams) {
        m.attention.flags = 0;
        m.cpu.stopped = false;
        // Length and cycles are zero because RunOne reads only the opcode and mode of a row.
        OneInstruction jam = RunOne({op, None, 0, 0}, 0, 0, 0);
        EXPECT_EQ(jam.pc, kProgram) << ToHex(op) << " stands on itself";
        EXPECT_TRUE(m.cpu.stopped.load()) << ToHex(op);
        EXPECT_TRUE(DebuggerEventPending()) << ToHex(op);
    }
}

TEST_F(Nmos6502Opcodes, TheHostEscapeRunsWithMixedType) {
    // With the mixed type, $42 followed by a host code is an escape and raises the exit event. The
    // JAM test above expects the same opcode to halt.
    m.run.cpuTypeMixed = true;
    m.cpu.a = 0x41;
    RunToJam({0x42, kHostExit});
    EXPECT_TRUE(m.attention.flags.load() & kEventExit);
}

TEST_F(Nmos6502Opcodes, JumpIndirectAtAPageEndTakesItsHighByteFromThePageStart) {
    Place(0x12FF, {0x34});
    Place(0x1200, {0x05});
    // A decoy: a processor that carried into the next page would take its high byte here and jump
    // to $9934 instead of $0534.
    Place(0x1300, {0x99});
    Place(0x0534, {0x02});
    RunToJam({0x6C, 0xFF, 0x12});
    EXPECT_EQ(StopAddress(), 0x0534);
}

// A read-modify-write at a soft switch: read, the old value written back, then
// the new one, as the chip's bus shows them.
std::vector<std::pair<char, uint8_t>> g_accesses;
// The hooks receive just the machine and the access, so they log to a list at namespace scope,
// which the test clears before each opcode.
uint8_t RecordRead(Machine& m, uint16_t address) {
    g_accesses.push_back({'R', m.Ram()[address]});
    return m.Ram()[address];
}
// Storing the value as well as logging it lets the test compare the last write with what memory
// holds.
void RecordWrite(Machine& m, uint16_t address, uint8_t value) {
    g_accesses.push_back({'W', value});
    m.Ram()[address] = value;
}

TEST_F(Nmos6502Opcodes, ReadModifyWriteWritesTheOldValueBeforeTheNew) {
    m.memory.pageRead[0xC0] = RecordRead;
    m.memory.pageWrite[0xC0] = RecordWrite;
    for (uint8_t op : {0x0E, 0x1E, 0x2E, 0x3E, 0x4E, 0x5E, 0x6E, 0x7E, 0xCE, 0xDE, 0xEE, 0xFE, 0x0F, 0x1F, 0x1B,
                       0x2F, 0x4F, 0x6F, 0xCF, 0xEF, 0xFF}) {
        g_accesses.clear();
        // Set again for each opcode, since the one before left its result here. ASL, for example,
        // should show a read of $81, a write of $81 and a write of $02.
        m.Ram()[0xC030] = 0x81;
        // Zero indexes keep the abs,X and abs,Y forms on $C030 too.
        m.cpu.x = m.cpu.y = 0;
        SetStatus(0);
        RunToJam({op, 0x30, 0xC0});
        // An ASSERT, because the lines below index three entries and must not run on a shorter
        // log.
        ASSERT_EQ(g_accesses.size(), 3u) << ToHex(op);
        EXPECT_EQ(g_accesses[0], std::pair('R', uint8_t{0x81})) << ToHex(op);
        EXPECT_EQ(g_accesses[1], std::pair('W', uint8_t{0x81})) << ToHex(op);
        EXPECT_EQ(g_accesses[2].first, 'W') << ToHex(op);
        EXPECT_EQ(g_accesses[2].second, m.Ram()[0xC030]) << ToHex(op);
    }
}

// Each undocumented instruction's result, worked from the references' descriptions.
struct Undocumented {
    const char* what;
    // The instruction's bytes without the closing JAM, which the test adds.
    std::vector<uint8_t> code;
    uint8_t a, x, status, memory;  // memory: the byte at $40 (and $2000)
    uint8_t wantA, wantX, wantStatus, wantMemory;
};

TEST_F(Nmos6502Opcodes, UndocumentedInstructionsGiveTheirResults) {
    // Two worked cases. RRA rotates $02 with carry set to $81 and clears the carry, then $10 + $81
    // gives $91 with N. SBX takes A AND X = $03 less $05, which borrows: X becomes $FE, N is set
    // and C is clear.
    const Undocumented cases[] = {
        {"LAX $40", {0xA7, 0x40}, 0x00, 0x00, 0, 0x85, 0x85, 0x85, kN, 0x85},
        {"SAX $40", {0x87, 0x40}, 0xF0, 0x3C, kZ, 0x00, 0xF0, 0x3C, kZ, 0x30},
        {"SLO $40", {0x07, 0x40}, 0x01, 0x00, 0, 0x81, 0x03, 0x00, kC, 0x02},
        {"RLA $40", {0x27, 0x40}, 0xFF, 0x00, kC, 0x40, 0x81, 0x00, kN, 0x81},
        {"SRE $40", {0x47, 0x40}, 0x01, 0x00, 0, 0x03, 0x00, 0x00, kZ | kC, 0x01},
        {"RRA $40", {0x67, 0x40}, 0x10, 0x00, kC, 0x02, 0x91, 0x00, kN, 0x81},
        {"DCP $40", {0xC7, 0x40}, 0x10, 0x00, 0, 0x11, 0x10, 0x00, kZ | kC, 0x10},
        {"ISC $40", {0xE7, 0x40}, 0x10, 0x00, kC, 0x0F, 0x00, 0x00, kZ | kC, 0x10},
        {"ANC #$80", {0x0B, 0x80}, 0xC0, 0x00, 0, 0x00, 0x80, 0x00, kN | kC, 0x00},
        {"ALR #$03", {0x4B, 0x03}, 0x07, 0x00, 0, 0x00, 0x01, 0x00, kC, 0x00},
        {"ARR #$FF", {0x6B, 0xFF}, 0xC0, 0x00, kC, 0x00, 0xE0, 0x00, kN | kC, 0x00},
        {"ARR #$FF, V", {0x6B, 0xFF}, 0x40, 0x00, 0, 0x00, 0x20, 0x00, kV, 0x00},
        {"SBX #$01", {0xCB, 0x01}, 0x0F, 0x03, 0, 0x00, 0x0F, 0x02, kC, 0x00},
        {"SBX #$05", {0xCB, 0x05}, 0x0F, 0x03, kC, 0x00, 0x0F, 0xFE, kN, 0x00},
        {"SBC #$01 ($EB)", {0xEB, 0x01}, 0x05, 0x00, kC, 0x00, 0x04, 0x00, kC, 0x00},
        {"ANE #$FF", {0x8B, 0xFF}, 0x00, 0x0F, 0, 0x00, 0x0E, 0x0F, 0, 0x00},
        {"LXA #$F1", {0xAB, 0xF1}, 0x00, 0x00, 0, 0x00, 0xE0, 0xE0, kN, 0x00},
        {"LAS $2000,Y", {0xBB, 0x00, 0x20}, 0x00, 0x00, 0, 0x3C, 0x30, 0x30, 0, 0x3C},
        {"SHX $2000,Y", {0x9E, 0x00, 0x20}, 0x00, 0xFF, 0, 0x00, 0x00, 0xFF, 0, 0x21},
        {"SHY $2000,X", {0x9C, 0x00, 0x20}, 0x00, 0x00, 0, 0x00, 0x00, 0x00, 0, 0x00},
        {"SHA $2000,Y", {0x9F, 0x00, 0x20}, 0x33, 0xF0, 0, 0x00, 0x33, 0xF0, 0, 0x20},
        {"TAS $2000,Y", {0x9B, 0x00, 0x20}, 0x33, 0xF0, 0, 0x00, 0x33, 0xF0, 0, 0x20},
        {"NOP $2000,X reads and leaves", {0x1C, 0x00, 0x20}, 0x12, 0x00, kN, 0x77, 0x12, 0x00, kN, 0x77},
    };
    for (const Undocumented& c : cases) {
        // Zero-page cases use $40 and absolute ones $2000; seeding both alike spares a separate
        // field for the address.
        m.Ram()[0x40] = m.Ram()[0x2000] = c.memory;
        // S is an input as well: LAS ANDs it with the $3C in memory, and $3C AND $30 gives the $30
        // expected in A and X. Y = 0 keeps the indexed forms on $2000.
        m.cpu.a = c.a, m.cpu.x = c.x, m.cpu.y = 0, m.cpu.s = 0x30;
        SetStatus(c.status);
        std::vector<uint8_t> code = c.code;
        // The same steps as RunToJam, which takes an initializer list and so cannot be given this
        // vector.
        code.push_back(0x02);
        for (size_t i = 0; i < code.size(); ++i) m.Ram()[kProgram + i] = code[i];
        m.attention.flags = 0;
        m.cpu.stopped = false;
        Run(kProgram);
        EXPECT_EQ(m.cpu.a, c.wantA) << c.what;
        EXPECT_EQ(m.cpu.x, c.wantX) << c.what;
        // Bit 5 of the status reads as 1, so it is added to the wanted flags.
        EXPECT_EQ(Status(), c.wantStatus | 0x20) << c.what;
        // A low opcode digit of $B or more marks the abs, abs,X and abs,Y cases, so $9F is checked
        // at $2000 and $A7 at $40. Immediate opcodes such as $0B fall on the $2000 side, where the
        // seeded 0 must be unchanged.
        EXPECT_EQ(m.Ram()[(c.code[0] & 0x0F) >= 0x0B ? 0x2000 : 0x40], c.wantMemory) << c.what;
    }
    EXPECT_EQ(m.cpu.s, 0x30) << "only LAS and TAS change S";
}

}  // namespace
}  // namespace a2::test
