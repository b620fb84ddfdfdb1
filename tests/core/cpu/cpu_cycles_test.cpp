// The cycle counter against the 65C02 data sheet: every opcode's count, and the
// cycles that depend on the data (page crossings, taken branches, decimal mode).
#include <set>
#include <vector>

#include "tests/core/cpu/cpu_fixture.h"

namespace a2::test {
namespace {

struct Timing {
    uint8_t opcode;
    int cycles;
};

// The data sheet's counts by instruction, with no page crossed, no branch taken
// and binary arithmetic. Modes in the data sheet's order: imm, zp, zp,X, abs,
// abs,X, abs,Y, (zp,X), (zp),Y, (zp).
const std::vector<Timing> kDataSheet = {
    // ADC, AND, CMP, EOR, LDA, ORA, SBC
    {0x69, 2}, {0x65, 3}, {0x75, 4}, {0x6D, 4}, {0x7D, 4}, {0x79, 4}, {0x61, 6}, {0x71, 5}, {0x72, 5},
    {0x29, 2}, {0x25, 3}, {0x35, 4}, {0x2D, 4}, {0x3D, 4}, {0x39, 4}, {0x21, 6}, {0x31, 5}, {0x32, 5},
    {0xC9, 2}, {0xC5, 3}, {0xD5, 4}, {0xCD, 4}, {0xDD, 4}, {0xD9, 4}, {0xC1, 6}, {0xD1, 5}, {0xD2, 5},
    {0x49, 2}, {0x45, 3}, {0x55, 4}, {0x4D, 4}, {0x5D, 4}, {0x59, 4}, {0x41, 6}, {0x51, 5}, {0x52, 5},
    {0xA9, 2}, {0xA5, 3}, {0xB5, 4}, {0xAD, 4}, {0xBD, 4}, {0xB9, 4}, {0xA1, 6}, {0xB1, 5}, {0xB2, 5},
    {0x09, 2}, {0x05, 3}, {0x15, 4}, {0x0D, 4}, {0x1D, 4}, {0x19, 4}, {0x01, 6}, {0x11, 5}, {0x12, 5},
    {0xE9, 2}, {0xE5, 3}, {0xF5, 4}, {0xED, 4}, {0xFD, 4}, {0xF9, 4}, {0xE1, 6}, {0xF1, 5}, {0xF2, 5},
    // STA: zp, zp,X, abs, abs,X, abs,Y, (zp,X), (zp),Y, (zp)
    {0x85, 3}, {0x95, 4}, {0x8D, 4}, {0x9D, 5}, {0x99, 5}, {0x81, 6}, {0x91, 6}, {0x92, 5},
    // LDX imm, zp, zp,Y, abs, abs,Y; LDY imm, zp, zp,X, abs, abs,X
    {0xA2, 2}, {0xA6, 3}, {0xB6, 4}, {0xAE, 4}, {0xBE, 4},
    {0xA0, 2}, {0xA4, 3}, {0xB4, 4}, {0xAC, 4}, {0xBC, 4},
    // STX zp, zp,Y, abs; STY zp, zp,X, abs; STZ zp, zp,X, abs, abs,X
    {0x86, 3}, {0x96, 4}, {0x8E, 4}, {0x84, 3}, {0x94, 4}, {0x8C, 4},
    {0x64, 3}, {0x74, 4}, {0x9C, 4}, {0x9E, 5},
    // CPX, CPY imm, zp, abs; BIT imm, zp, zp,X, abs, abs,X
    {0xE0, 2}, {0xE4, 3}, {0xEC, 4}, {0xC0, 2}, {0xC4, 3}, {0xCC, 4},
    {0x89, 2}, {0x24, 3}, {0x34, 4}, {0x2C, 4}, {0x3C, 4},
    // ASL, LSR, ROL, ROR, INC, DEC: A, zp, zp,X, abs, abs,X
    {0x0A, 2}, {0x06, 5}, {0x16, 6}, {0x0E, 6}, {0x1E, 6},
    {0x4A, 2}, {0x46, 5}, {0x56, 6}, {0x4E, 6}, {0x5E, 6},
    {0x2A, 2}, {0x26, 5}, {0x36, 6}, {0x2E, 6}, {0x3E, 6},
    {0x6A, 2}, {0x66, 5}, {0x76, 6}, {0x6E, 6}, {0x7E, 6},
    {0x1A, 2}, {0xE6, 5}, {0xF6, 6}, {0xEE, 6}, {0xFE, 7},
    {0x3A, 2}, {0xC6, 5}, {0xD6, 6}, {0xCE, 6}, {0xDE, 7},
    // TSB, TRB zp, abs
    {0x04, 5}, {0x0C, 6}, {0x14, 5}, {0x1C, 6},
    // Implied: INX INY DEX DEY TAX TAY TXA TYA TSX TXS CLC SEC CLI SEI CLV CLD SED NOP
    {0xE8, 2}, {0xC8, 2}, {0xCA, 2}, {0x88, 2}, {0xAA, 2}, {0xA8, 2}, {0x8A, 2}, {0x98, 2}, {0xBA, 2},
    {0x9A, 2}, {0x18, 2}, {0x38, 2}, {0x58, 2}, {0x78, 2}, {0xB8, 2}, {0xD8, 2}, {0xF8, 2}, {0xEA, 2},
    // Branches not taken; BRA always branches
    {0x10, 2}, {0x30, 2}, {0x50, 2}, {0x70, 2}, {0x90, 2}, {0xB0, 2}, {0xD0, 2}, {0xF0, 2}, {0x80, 3},
    // JMP abs, (abs), (abs,X); JSR; RTS; BRK; RTI
    {0x4C, 3}, {0x6C, 6}, {0x7C, 6}, {0x20, 6}, {0x60, 6}, {0x00, 7}, {0x40, 6},
    // PHA PHP PHX PHY; PLA PLP PLX PLY
    {0x48, 3}, {0x08, 3}, {0xDA, 3}, {0x5A, 3}, {0x68, 4}, {0x28, 4}, {0xFA, 4}, {0x7A, 4},
    // RMB0-7, SMB0-7, BBR0-7 and BBS0-7 (not taken)
    {0x07, 5}, {0x17, 5}, {0x27, 5}, {0x37, 5}, {0x47, 5}, {0x57, 5}, {0x67, 5}, {0x77, 5},
    {0x87, 5}, {0x97, 5}, {0xA7, 5}, {0xB7, 5}, {0xC7, 5}, {0xD7, 5}, {0xE7, 5}, {0xF7, 5},
    {0x0F, 5}, {0x1F, 5}, {0x2F, 5}, {0x3F, 5}, {0x4F, 5}, {0x5F, 5}, {0x6F, 5}, {0x7F, 5},
    {0x8F, 5}, {0x9F, 5}, {0xAF, 5}, {0xBF, 5}, {0xCF, 5}, {0xDF, 5}, {0xEF, 5}, {0xFF, 5},
    // The opcodes the data sheet leaves undefined run as no-operations of its own counts
    {0x02, 2}, {0x22, 2}, {0x42, 2}, {0x62, 2}, {0x82, 2}, {0xC2, 2}, {0xE2, 2},
    {0x44, 3}, {0x54, 4}, {0xD4, 4}, {0xF4, 4}, {0x5C, 8}, {0xDC, 4}, {0xFC, 4},
    {0x03, 1}, {0x13, 1}, {0x23, 1}, {0x33, 1}, {0x43, 1}, {0x53, 1}, {0x63, 1}, {0x73, 1},
    {0x83, 1}, {0x93, 1}, {0xA3, 1}, {0xB3, 1}, {0xC3, 1}, {0xD3, 1}, {0xE3, 1}, {0xF3, 1},
    {0x0B, 1}, {0x1B, 1}, {0x2B, 1}, {0x3B, 1}, {0x4B, 1}, {0x5B, 1}, {0x6B, 1}, {0x7B, 1},
    {0x8B, 1}, {0x9B, 1}, {0xAB, 1}, {0xBB, 1}, {0xCB, 1}, {0xDB, 1}, {0xEB, 1}, {0xFB, 1},
};

// Of those, the ones this machine leaves undefined: they stop the run themselves.
bool Undefined(uint8_t opcode) {
    return (opcode & 0x0F) == 0x03 || (opcode & 0x0F) == 0x0B ||
           std::set<uint8_t>{0x02, 0x22, 0x62, 0x82, 0xC2, 0xE2, 0x44, 0x54, 0xD4, 0xF4, 0x5C, 0xDC, 0xFC}.count(opcode);
}

// Memory is all stop opcodes, operands included (zero page $DB, absolute and
// pointer words $DBDB), so the instruction is followed by a stop and every jump
// target and return address leads to one.
class CpuCycles : public CpuTest {
protected:
    CpuCycles() { m.run.cpuModeEnhanced = true; }

    void Fill() {
        std::fill(m.Ram(), m.Ram() + 0x10000, kStop);
        m.cpu.a = m.cpu.x = m.cpu.y = 0;
        m.cpu.s = 0xFF;
        SetStatus(0);
    }
    // Cycles from the start at `at` to the end of the run.
    uint64_t RunCycles(uint16_t at) {
        ClearEvent(m, 0xFF);
        uint64_t before = m.cpu.Cycles();
        Run(at);
        return m.cpu.Cycles() - before;
    }
    // The cycles of the instruction at `at`: the run to the stop after it, less
    // the stop's own.
    uint64_t InstructionCycles(uint16_t at, uint8_t opcode) {
        uint64_t withStop = RunCycles(at);
        if (Undefined(opcode)) return withStop;
        return withStop - RunCycles(0x0200);
    }
    uint64_t Cycles(uint8_t opcode) {
        Place(0x0300, {opcode});
        // BRA's offset within the page: $DB would branch back into page $02.
        if (opcode == 0x80) Place(0x0301, {0x10});
        return InstructionCycles(0x0300, opcode);
    }
};

// The status that keeps a conditional branch from branching, or makes it branch.
uint8_t BranchStatus(uint8_t opcode, bool taken) {
    bool branchesOnClear = (opcode & 0x20) == 0;  // BPL BVC BCC BNE
    return branchesOnClear == taken ? 0 : (kN | kV | kZ | kC);
}
// The zero-page byte that keeps BBRn or BBSn from branching, or makes it branch.
uint8_t BitBranchByte(uint8_t opcode, bool taken) {
    bool branchesOnSet = opcode & 0x80;
    return branchesOnSet == taken ? 0xFF : 0x00;
}
bool ConditionalBranch(uint8_t opcode) { return (opcode & 0x1F) == 0x10; }
bool BitBranch(uint8_t opcode) { return (opcode & 0x0F) == 0x0F; }

TEST_F(CpuCycles, EveryOpcodeTakesTheDataSheetsCount) {
    std::set<uint8_t> seen;
    for (const Timing& t : kDataSheet) {
        EXPECT_TRUE(seen.insert(t.opcode).second) << "listed twice: " << std::hex << int(t.opcode);
        Fill();
        if (ConditionalBranch(t.opcode)) SetStatus(BranchStatus(t.opcode, false));
        if (BitBranch(t.opcode)) m.Ram()[kStop] = BitBranchByte(t.opcode, false);
        EXPECT_EQ(Cycles(t.opcode), static_cast<uint64_t>(t.cycles)) << "opcode $" << std::hex << int(t.opcode);
    }
    EXPECT_EQ(seen.size(), 256u);
}

TEST_F(CpuCycles, IndexedReadsAcrossAPageTakeOneMore) {
    // Base $10FF (or a pointer at $FF to $DBFF) with X = Y = 1 reaches the next page.
    struct Case {
        std::vector<uint8_t> opcodes;
        int extra;
    } cases[] = {
        {{0x1D, 0x3D, 0x5D, 0x7D, 0xBD, 0xDD, 0xFD, 0xBC, 0x3C}, 1},  // reads by abs,X
        {{0x19, 0x39, 0x59, 0x79, 0xB9, 0xD9, 0xF9, 0xBE}, 1},        // reads by abs,Y
        {{0x11, 0x31, 0x51, 0x71, 0xB1, 0xD1, 0xF1}, 1},              // reads by (zp),Y
        {{0x1E, 0x3E, 0x5E, 0x7E}, 1},                                // shifts and rotates by abs,X
        {{0x9D, 0x99, 0x91, 0x9E, 0xFE, 0xDE}, 0},                    // stores, INC and DEC
    };
    for (const Case& c : cases) {
        for (uint8_t opcode : c.opcodes) {
            Fill();
            uint64_t within = Cycles(opcode);
            Fill();
            m.cpu.x = m.cpu.y = 1;
            m.Ram()[0xFF] = 0xFF;
            bool indirect = (opcode & 0x1F) == 0x11;
            Place(0x0300, {opcode, 0xFF});
            if (!indirect) Place(0x0302, {0x10});
            EXPECT_EQ(InstructionCycles(0x0300, opcode), within + c.extra) << "opcode $" << std::hex << int(opcode);
        }
    }
    // The address wraps from $FFFF to $0000: a crossing too.
    Fill();
    m.cpu.x = 1;
    Place(0x0300, {0xBD, 0xFF, 0xFF});
    EXPECT_EQ(InstructionCycles(0x0300, 0xBD), 5u);
}

TEST_F(CpuCycles, ATakenBranchTakesOneMoreAndAnotherIntoTheNextPage) {
    std::vector<uint8_t> branches = {0x10, 0x30, 0x50, 0x70, 0x90, 0xB0, 0xD0, 0xF0, 0x80};
    for (int n = 0; n < 16; ++n) branches.push_back(static_cast<uint8_t>(0x0F + 16 * n));  // BBR, BBS
    for (uint8_t opcode : branches) {
        bool bit = BitBranch(opcode);
        // Relative to the address after the instruction: from $0302 (or $0303)
        // forward in the page, from $03F2 into $04, from $0402 back into $03.
        struct Placement {
            uint16_t at;
            uint8_t offset;
            int extra;
        } placements[] = {{0x0300, 0x10, 1}, {0x03F0, 0x10, 2}, {0x0400, 0xF0, 2}};
        uint64_t notTaken = 0;
        for (const Timing& t : kDataSheet)
            if (t.opcode == opcode) notTaken = static_cast<uint64_t>(t.cycles);
        if (opcode == 0x80) --notTaken;  // BRA's count holds its branch
        for (const Placement& p : placements) {
            Fill();
            if (ConditionalBranch(opcode)) SetStatus(BranchStatus(opcode, true));
            if (bit) {
                m.Ram()[0x10] = BitBranchByte(opcode, true);
                Place(p.at, {opcode, 0x10, p.offset});
            } else {
                Place(p.at, {opcode, p.offset});
            }
            EXPECT_EQ(InstructionCycles(p.at, opcode), notTaken + p.extra)
                << "opcode $" << std::hex << int(opcode) << " at $" << p.at;
        }
    }
}

TEST_F(CpuCycles, DecimalAdditionAndSubtractionTakeOneMore) {
    for (uint8_t opcode : {0x69, 0x65, 0x75, 0x6D, 0x7D, 0x79, 0x61, 0x71, 0x72, 0xE9, 0xE5, 0xF5, 0xED, 0xFD, 0xF9,
                           0xE1, 0xF1, 0xF2}) {
        Fill();
        uint64_t binary = Cycles(opcode);
        Fill();
        SetStatus(kD);
        EXPECT_EQ(Cycles(opcode), binary + 1) << "opcode $" << std::hex << int(opcode);
    }
}

TEST_F(CpuCycles, ADelayLoopAddsUpAsTheDataSheetSays) {
    // LDX #0; DEX; BNE back: 2 + 255 x (2 + 3) + 2 + 2.
    Fill();
    Place(0x0300, {0xA2, 0x00, 0xCA, 0xD0, 0xFD, kStop});
    EXPECT_EQ(RunCycles(0x0300) - RunCycles(0x0200), 1281u);
}

}  // namespace
}  // namespace a2::test
