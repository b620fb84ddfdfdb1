// The W65C02S opcode by opcode, as its data sheet gives them: length, cycles
// (no page crossed, no branch taken, binary mode) and the flags each changes;
// then what the chip does that the debugging processor does not.
#include <chrono>
#include <thread>

#include "core/host_interrupts.h"
#include "core/irq_line.h"
#include "tests/core/cpu/chip_opcode_runner.h"

namespace a2::test {
namespace {

using enum Mode;

// The eight-mode group: imm, zp, zp,X, abs, abs,X, abs,Y, (zp,X), (zp),Y, (zp).
std::vector<OpcodeRow> Group(uint8_t imm, uint8_t zp, uint8_t zpx, uint8_t abs, uint8_t abx, uint8_t aby,
                             uint8_t izx, uint8_t izy, uint8_t izp) {
    // The caller names each opcode, so nothing is derived here. The ninth row is (zp), which takes
    // 5 cycles like (zp),Y without a page crossing.
    return {{imm, Imm, 2, 2}, {zp, Zp, 2, 3},   {zpx, Zpx, 2, 4}, {abs, Abs, 3, 4}, {abx, Abx, 3, 4},
            {aby, Aby, 3, 4}, {izx, Izx, 2, 6}, {izy, Izy, 2, 5}, {izp, Izp, 2, 5}};
}
// Shifts and rotates: A, zp, zp,X, abs, abs,X (INC and DEC by abs,X take 7).
std::vector<OpcodeRow> Modify(uint8_t acc, uint8_t zp, uint8_t zpx, uint8_t abs, uint8_t abx, uint8_t abxCycles) {
    // Only the abs,X count varies between callers: ASL $1E passes 6 and INC $FE passes 7.
    return {{acc, None, 1, 2}, {zp, Zp, 2, 5}, {zpx, Zpx, 2, 6}, {abs, Abs, 3, 6}, {abx, Abx, 3, abxCycles}};
}
// The defaults suit register and flag instructions; pushes pass 1 and 3, branches 2 and 2. Mode
// None makes RunOne put zeros after the opcode, so a branch that is taken lands on the next
// instruction.
std::vector<OpcodeRow> Implied(std::initializer_list<uint8_t> opcodes, uint8_t length = 1, uint8_t cycles = 2) {
    std::vector<OpcodeRow> rows;
    for (uint8_t op : opcodes) rows.push_back({op, None, length, cycles});
    return rows;
}
// The bit number sits in the high digit, so the opcodes step by 16: first = $07 gives $07, $17 and
// on to $77. The one-byte NOPs of column 3 lie in the same pattern and use it as well.
std::vector<OpcodeRow> EveryBit(uint8_t first, Mode mode, uint8_t length, uint8_t cycles) {
    std::vector<OpcodeRow> rows;
    for (int n = 0; n < 8; ++n) rows.push_back({static_cast<uint8_t>(first + 16 * n), mode, length, cycles});
    return rows;
}

// BBR and BBS are listed as Zp with length 3: the zero-page byte to test is placed, and the third
// byte is the branch distance. For their cycle count RunQuietly picks $FF for BBR and $00 for BBS,
// so that the branch is not taken and the PC ends 3 further on.
const std::vector<InstructionRows> kW65C02 = {
    {"ADC", NVZC, Group(0x69, 0x65, 0x75, 0x6D, 0x7D, 0x79, 0x61, 0x71, 0x72)},
    {"AND", NZ, Group(0x29, 0x25, 0x35, 0x2D, 0x3D, 0x39, 0x21, 0x31, 0x32)},
    {"CMP", NZC, Group(0xC9, 0xC5, 0xD5, 0xCD, 0xDD, 0xD9, 0xC1, 0xD1, 0xD2)},
    {"EOR", NZ, Group(0x49, 0x45, 0x55, 0x4D, 0x5D, 0x59, 0x41, 0x51, 0x52)},
    {"LDA", NZ, Group(0xA9, 0xA5, 0xB5, 0xAD, 0xBD, 0xB9, 0xA1, 0xB1, 0xB2)},
    {"ORA", NZ, Group(0x09, 0x05, 0x15, 0x0D, 0x1D, 0x19, 0x01, 0x11, 0x12)},
    {"SBC", NVZC, Group(0xE9, 0xE5, 0xF5, 0xED, 0xFD, 0xF9, 0xE1, 0xF1, 0xF2)},
    {"STA", 0, {{0x85, Zp, 2, 3}, {0x95, Zpx, 2, 4}, {0x8D, Abs, 3, 4}, {0x9D, Abx, 3, 5},
                {0x99, Aby, 3, 5}, {0x81, Izx, 2, 6}, {0x91, Izy, 2, 6}, {0x92, Izp, 2, 5}}},
    {"LDX", NZ, {{0xA2, Imm, 2, 2}, {0xA6, Zp, 2, 3}, {0xB6, Zpy, 2, 4}, {0xAE, Abs, 3, 4}, {0xBE, Aby, 3, 4}}},
    {"LDY", NZ, {{0xA0, Imm, 2, 2}, {0xA4, Zp, 2, 3}, {0xB4, Zpx, 2, 4}, {0xAC, Abs, 3, 4}, {0xBC, Abx, 3, 4}}},
    {"STX", 0, {{0x86, Zp, 2, 3}, {0x96, Zpy, 2, 4}, {0x8E, Abs, 3, 4}}},
    {"STY", 0, {{0x84, Zp, 2, 3}, {0x94, Zpx, 2, 4}, {0x8C, Abs, 3, 4}}},
    {"STZ", 0, {{0x64, Zp, 2, 3}, {0x74, Zpx, 2, 4}, {0x9C, Abs, 3, 4}, {0x9E, Abx, 3, 5}}},
    {"CPX", NZC, {{0xE0, Imm, 2, 2}, {0xE4, Zp, 2, 3}, {0xEC, Abs, 3, 4}}},
    {"CPY", NZC, {{0xC0, Imm, 2, 2}, {0xC4, Zp, 2, 3}, {0xCC, Abs, 3, 4}}},
    {"BIT", kN | kV | kZ, {{0x24, Zp, 2, 3}, {0x34, Zpx, 2, 4}, {0x2C, Abs, 3, 4}, {0x3C, Abx, 3, 4}}},
    {"BIT #", kZ, {{0x89, Imm, 2, 2}}},
    {"TSB", kZ, {{0x04, Zp, 2, 5}, {0x0C, Abs, 3, 6}}},
    {"TRB", kZ, {{0x14, Zp, 2, 5}, {0x1C, Abs, 3, 6}}},
    {"ASL", NZC, Modify(0x0A, 0x06, 0x16, 0x0E, 0x1E, 6)},
    {"LSR", NZC, Modify(0x4A, 0x46, 0x56, 0x4E, 0x5E, 6)},
    {"ROL", NZC, Modify(0x2A, 0x26, 0x36, 0x2E, 0x3E, 6)},
    {"ROR", NZC, Modify(0x6A, 0x66, 0x76, 0x6E, 0x7E, 6)},
    {"INC", NZ, Modify(0x1A, 0xE6, 0xF6, 0xEE, 0xFE, 7)},
    {"DEC", NZ, Modify(0x3A, 0xC6, 0xD6, 0xCE, 0xDE, 7)},
    {"INX INY DEX DEY", NZ, Implied({0xE8, 0xC8, 0xCA, 0x88})},
    {"TAX TAY TXA TYA TSX", NZ, Implied({0xAA, 0xA8, 0x8A, 0x98, 0xBA})},
    {"PLA PLX PLY", NZ, {{0x68, Pulled, 1, 4}, {0xFA, Pulled, 1, 4}, {0x7A, Pulled, 1, 4}}},
    {"PLP", kEveryFlag, {{0x28, Pulled, 1, 4}}},
    {"RTI", kEveryFlag, {{0x40, Pulled, 0, 6}}},
    {"CLC SEC", kC, Implied({0x18, 0x38})},
    {"CLI SEI", kI, Implied({0x58, 0x78})},
    {"CLD SED", kD, Implied({0xD8, 0xF8})},
    {"CLV", kV, Implied({0xB8})},
    {"BRK", kI | kD, {{0x00, None, 0, 7}}},
    {"TXS NOP", 0, Implied({0x9A, 0xEA})},
    {"PHA PHP PHX PHY", 0, Implied({0x48, 0x08, 0xDA, 0x5A}, 1, 3)},
    {"branches", 0, Implied({0x10, 0x30, 0x50, 0x70, 0x90, 0xB0, 0xD0, 0xF0}, 2, 2)},
    {"BRA", 0, {{0x80, None, 0, 3}}},
    {"JMP", 0, {{0x4C, None, 0, 3}, {0x6C, None, 0, 6}, {0x7C, None, 0, 6}}},
    {"JSR RTS", 0, {{0x20, None, 0, 6}, {0x60, None, 0, 6}}},
    {"RMB", 0, EveryBit(0x07, Zp, 2, 5)},
    {"SMB", 0, EveryBit(0x87, Zp, 2, 5)},
    {"BBR", 0, EveryBit(0x0F, Zp, 3, 5)},
    {"BBS", 0, EveryBit(0x8F, Zp, 3, 5)},
    // The no-operations in place of the undefined opcodes ($42 with TYPE = NORMAL).
    {"NOP 1 byte", 0, [] {
         // Columns $x3 and $xB make up the one-byte NOPs. The $xB list skips $CB and $DB, which
         // leaves 14 there and 30 in all.
         auto rows = EveryBit(0x03, None, 1, 1);
         for (OpcodeRow r : EveryBit(0x83, None, 1, 1)) rows.push_back(r);
         for (uint8_t op : {0x0B, 0x1B, 0x2B, 0x3B, 0x4B, 0x5B, 0x6B, 0x7B, 0x8B, 0x9B, 0xAB, 0xBB, 0xEB, 0xFB})
             rows.push_back({op, None, 1, 1});
         return rows;
     }()},
    {"NOP 2 bytes", 0, {{0x02, None, 2, 2}, {0x22, None, 2, 2}, {0x42, None, 2, 2}, {0x62, None, 2, 2},
                        {0x82, None, 2, 2}, {0xC2, None, 2, 2}, {0xE2, None, 2, 2}, {0x44, None, 2, 3},
                        {0x54, None, 2, 4}, {0xD4, None, 2, 4}, {0xF4, None, 2, 4}}},
    {"NOP 3 bytes", 0, {{0x5C, None, 3, 8}, {0xDC, None, 3, 4}, {0xFC, None, 3, 4}}},
};

// This chip has no JAMs, so the tests that need a halt end their programs with STP ($DB).
class W65C02Opcodes : public ChipOpcodes {
protected:
    W65C02Opcodes() : ChipOpcodes(CpuChip::W65C02) {}
};

// WAI ($CB) and STP ($DB) are the two left out; they are tried on their own.
TEST_F(W65C02Opcodes, EveryOpcodeHasTheDataSheetsLengthCyclesAndFlags) { CheckRows(kW65C02, 254); }

TEST_F(W65C02Opcodes, WithoutTheBitInstructionsTheirOpcodesAreOneByteOneCycleNoOperations) {
    // The base constructor turns this on, and it has to be off before CheckRows runs anything.
    m.run.cpuModeEnhanced = false;
    // EveryBit covers eight opcodes, so each pair of instructions needs two entries, and four
    // times eight makes the 32 expected. The unnamed entries can still be told apart in a failure
    // by their opcode.
    std::vector<InstructionRows> nops = {
        {"RMB SMB", 0, EveryBit(0x07, None, 1, 1)}, {"", 0, EveryBit(0x87, None, 1, 1)},
        {"BBR BBS", 0, EveryBit(0x0F, None, 1, 1)}, {"", 0, EveryBit(0x8F, None, 1, 1)}};
    CheckRows(nops, 32);
}

TEST_F(W65C02Opcodes, DecimalAdditionAndSubtractionTakeACycleMore) {
    for (const OpcodeRow& op : Group(0x69, 0x65, 0x75, 0x6D, 0x7D, 0x79, 0x61, 0x71, 0x72)) {
        // Starting with D set and zero operands, only the cycles are looked at: ADC # should take
        // 3 instead of 2, and (zp,X) 7 instead of 6.
        EXPECT_EQ(RunOne(op, kD, 0, 0).cycles, op.cycles + 1u) << "ADC $" << ToHex(op.opcode);
        // SBC lies $80 above ADC in each mode, $69 to $E9 and $72 to $F2, so the ADC rows serve
        // for both.
        OpcodeRow sbc = {static_cast<uint8_t>(op.opcode + 0x80), op.mode, op.length, op.cycles};
        EXPECT_EQ(RunOne(sbc, kD, 0, 0).cycles, op.cycles + 1u) << "SBC $" << ToHex(sbc.opcode);
    }
}

// PHP and BRK push B (and bit 5) as 1; BRK clears D and sets I; PLP keeps no B.
TEST_F(W65C02Opcodes, PhpAndBrkPushBAsOneAndBrkClearsDecimal) {
    RunOne({0x08, None, 1, 3}, kD | kC, 0, 0);
    // PHP stores at $01F0 and then lowers S. The byte has to be read now, because the next RunOne
    // fills the stack page again.
    EXPECT_EQ(m.Ram()[0x0100 + kStack], 0x30 | kD | kC);
    OneInstruction brk = RunOne({0x00, None, 0, 7}, kD | kZ, 0, 0);
    // BRK pushes PC high at $01F0, PC low at $01EF and the status at $01EE, hence the 2 below
    // kStack.
    EXPECT_EQ(m.Ram()[0x0100 + kStack - 2], 0x30 | kD | kZ);
    EXPECT_EQ(brk.status, 0x20 | kI | kZ);
    EXPECT_EQ(RunOne({0x28, Pulled, 1, 4}, 0, 0, 0xFF).status, 0xEF) << "B does not stay";
}

TEST_F(W65C02Opcodes, StpStopsTheProcessorUntilAReset) {
    // STP raises the debugger event. This handler clears it and ends the run, so that a second
    // entry could be noticed further down.
    m.attention.handlers[2] = [](Machine& machine) {
        ClearEvent(machine, kEventDebugger);
        machine.host.quitRequested = true;
    };
    OneInstruction stp = RunOne({0xDB, None, 0, 0}, 0, 0, 0);
    EXPECT_EQ(stp.pc, kProgram) << "it stands on the STP";
    EXPECT_TRUE(m.cpu.stopped.load());
    // Run on: it stays, and the debugger is not entered again.
    m.host.quitRequested = false;
    // Kept so that the later comparison shows the clock moving although the processor does not.
    uint64_t cycles = m.cpu.Cycles();
    RaiseEvent(m, kEventBreakpoints);
    // The base handler would quit at once. This one lets the run go on until the cycle counter has
    // passed three ticks.
    m.attention.handlers[0] = [](Machine& machine) {
        if (machine.cpu.Cycles() > 3 * kCyclesPerTick) machine.host.quitRequested = true;
    };
    RunInstructions(m);
    EXPECT_EQ(CurrentInstructionAddress(m.cpu.pc), kProgram);
    EXPECT_GT(m.cpu.Cycles(), cycles) << "time runs on while it stands";
    EXPECT_FALSE(DebuggerEventPending());
    // The reset vector, low byte first, must be in place before CpuReset, which takes the new PC
    // of $0400 from it.
    Place(0xFFFC, {0x00, 0x04});
    CpuReset(m);
    EXPECT_FALSE(m.cpu.stopped.load());
    EXPECT_EQ(m.cpu.pc, 0x0400);
}

TEST_F(W65C02Opcodes, WaiWaitsUntilTheWaitEndsAndGoesOnAfterIt) {
    // Nothing else ends the wait: a pending debugger event does, standing on the WAI.
    RaiseEvent(m, kEventDebugger);
    // Written directly instead of through RunOne, which would clear the debugger event raised
    // above.
    m.Ram()[kProgram] = 0xCB;
    m.host.quitRequested = false;
    SetProgramCounter(m, kProgram);
    RunInstructions(m);
    EXPECT_TRUE(m.cpu.waiting.load());
    EXPECT_EQ(CurrentInstructionAddress(m.cpu.pc), kProgram);
    // An interrupt line clearing the wait: the processor goes on after the WAI.
    m.attention.flags = 0;
    m.cpu.waiting = false;
    OneInstruction after = RunOne({0xEA, None, 1, 2}, 0, 0, 0);
    EXPECT_EQ(after.pc, kProgram + 1);
    // RunOne has put a NOP here in the meantime, so the WAI is stored again.
    m.Ram()[kProgram] = 0xCB;
    m.host.quitRequested = false;
    SetProgramCounter(m, kProgram);
    // RunInstructions keeps this thread busy while the processor waits, so another thread has to
    // end the wait. The 20 ms give the run time to reach the WAI, and the clearing is handed over
    // as a host task instead of being written from the other thread.
    std::thread line([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostHostTask(m, [](Machine& machine) { machine.cpu.waiting = false; });
    });
    RaiseEvent(m, kEventBreakpoints);
    m.cpu.SetAttention();
    RunInstructions(m);
    // A std::thread must be joined before it is destroyed, or the program is terminated.
    line.join();
    EXPECT_FALSE(m.cpu.waiting.load());
    // Waiting, the PC stood on $0300; once released it has moved to $0301, so the WAI is not
    // executed a second time.
    EXPECT_EQ(CurrentInstructionAddress(m.cpu.pc), kProgram + 1) << "past the WAI";
}

TEST_F(W65C02Opcodes, AStoppedProcessorTakesNoInterrupt) {
    m.attention.handlers[2] = [](Machine& machine) {
        ClearEvent(machine, kEventDebugger);
        machine.host.quitRequested = true;
    };
    Place(kProgram, {0xDB});
    Place(0xFFFE, {0x00, 0x04});
    SetStatus(0);
    // The line falls 100 cycles from now, which is after the STP at the start of the program has
    // been executed.
    SetIrqSource(m, 4, m.cpu.Cycles() + 100);
    Run(kProgram);
    // Run on past the line's fall.
    m.host.quitRequested = false;
    uint64_t until = m.cpu.Cycles() + 2 * kCyclesPerTick;
    m.attention.handlers[0] = [](Machine& machine) { machine.host.quitRequested = true; };
    // The handler quits each run at the first check, so the loop clears the request and raises the
    // event again until two ticks have gone by.
    while (m.cpu.Cycles() < until) {
        m.host.quitRequested = false;
        RaiseEvent(m, kEventBreakpoints);
        m.cpu.SetAttention();
        RunInstructions(m);
    }
    // Had the interrupt been taken, the processor would stand at $0400 and the count below would
    // not be zero.
    EXPECT_EQ(StopAddress(), kProgram) << "still on the STP";
    EXPECT_EQ(m.irq.taken, 0u);
    ReleaseIrqSource(m, 4);
}

// A card pulling the interrupt line low ends the wait: with I set the processor
// goes on after the WAI, with I clear it takes the interrupt, returning after
// the WAI; emulated time runs on meanwhile.
TEST_F(W65C02Opcodes, WaiEndsWhenACardPullsTheInterruptLineLow) {
    m.attention.handlers[2] = [](Machine& machine) {
        ClearEvent(machine, kEventDebugger);
        machine.host.quitRequested = true;
    };
    for (bool masked : {true, false}) {
        Place(kProgram, {0xCB, 0xEA, 0xDB});  // WAI, NOP, STP
        Place(0x0400, {0xDB});               // the interrupt handler: STP
        Place(0xFFFE, {0x00, 0x04});
        // The STP that ended the first pass left this set, and the second pass could not start
        // with it.
        m.cpu.stopped = false;
        // With S at $FF the interrupt pushes its return address at $01FF and $01FE, where it is
        // checked below.
        m.cpu.s = 0xFF;
        SetStatus(masked ? kI : 0);
        // Three ticks ahead, so the processor has to sit in the WAI for a good while before the
        // line falls.
        uint64_t low = m.cpu.Cycles() + 3 * kCyclesPerTick;
        SetIrqSource(m, 4, low);
        Run(kProgram);
        EXPECT_FALSE(m.cpu.waiting.load()) << masked;
        // Reaching the STP earlier than this would mean that the WAI had not waited for the line.
        EXPECT_GE(m.cpu.Cycles(), low) << masked;
        if (masked) {
            // The NOP at $0301 ran and the STP at $0302 halted, with no detour through the
            // handler.
            EXPECT_EQ(StopAddress(), kProgram + 2) << "on after the WAI";
        } else {
            EXPECT_EQ(StopAddress(), 0x0400) << "the handler";
            // The return address is $0301, the NOP after the WAI: high byte $03 pushed first, then
            // low byte $01.
            EXPECT_EQ(m.Ram()[0x01FF], 0x03);
            EXPECT_EQ(m.Ram()[0x01FE], 0x01) << "it returns after the WAI";
        }
        // Still pulled low, the line would end the WAI of the next pass before its own time had
        // come.
        ReleaseIrqSource(m, 4);
    }
}

}  // namespace
}  // namespace a2::test
