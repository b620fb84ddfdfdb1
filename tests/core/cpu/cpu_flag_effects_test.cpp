// Which flags each opcode may change, as the W65C02S data sheet lists them per
// instruction: every opcode in every addressing mode runs from complementary
// statuses and operands, and the flags that moved must be exactly those listed.
#include <set>
#include <string>
#include <vector>

#include "tests/core/cpu/chip_opcode_runner.h"

namespace a2::test {
namespace {

struct Addressed {
    uint8_t opcode;
    Mode mode;
};

struct Instruction {
    const char* name;
    uint8_t flags;  // N V D I Z C as the data sheet's columns mark them
    std::vector<Addressed> opcodes;
};

using enum Mode;

// The read modes of the eight-mode group: imm, zp, zp,X, abs, abs,X, abs,Y, (zp,X), (zp),Y, (zp).
std::vector<Addressed> Group(uint8_t imm, uint8_t zp, uint8_t zpx, uint8_t abs, uint8_t abx, uint8_t aby,
                             uint8_t izx, uint8_t izy, uint8_t izp) {
    return {{imm, Imm}, {zp, Zp},   {zpx, Zpx}, {abs, Abs}, {abx, Abx},
            {aby, Aby}, {izx, Izx}, {izy, Izy}, {izp, Izp}};
}
// Shifts, rotates, INC and DEC: A, zp, zp,X, abs, abs,X.
std::vector<Addressed> Modify(uint8_t acc, uint8_t zp, uint8_t zpx, uint8_t abs, uint8_t abx) {
    return {{acc, None}, {zp, Zp}, {zpx, Zpx}, {abs, Abs}, {abx, Abx}};
}
std::vector<Addressed> Implied(std::initializer_list<uint8_t> opcodes) {
    std::vector<Addressed> list;
    for (uint8_t op : opcodes) list.push_back({op, None});
    return list;
}
std::vector<Addressed> Column(uint8_t low, Mode mode) {
    std::vector<Addressed> list;
    for (int high = 0; high < 16; ++high) list.push_back({static_cast<uint8_t>(high << 4 | low), mode});
    return list;
}
std::vector<Addressed> HalfColumn(uint8_t first, Mode mode) {
    std::vector<Addressed> list;
    for (int n = 0; n < 8; ++n) list.push_back({static_cast<uint8_t>(first + 16 * n), mode});
    return list;
}

// This machine's processor, with the bit instructions; BRK keeps D here, where a
// W65C02S clears it.
const std::vector<Instruction> kInstructions = {
    {"ADC", NVZC, Group(0x69, 0x65, 0x75, 0x6D, 0x7D, 0x79, 0x61, 0x71, 0x72)},
    {"AND", NZ, Group(0x29, 0x25, 0x35, 0x2D, 0x3D, 0x39, 0x21, 0x31, 0x32)},
    {"CMP", NZC, Group(0xC9, 0xC5, 0xD5, 0xCD, 0xDD, 0xD9, 0xC1, 0xD1, 0xD2)},
    {"EOR", NZ, Group(0x49, 0x45, 0x55, 0x4D, 0x5D, 0x59, 0x41, 0x51, 0x52)},
    {"LDA", NZ, Group(0xA9, 0xA5, 0xB5, 0xAD, 0xBD, 0xB9, 0xA1, 0xB1, 0xB2)},
    {"ORA", NZ, Group(0x09, 0x05, 0x15, 0x0D, 0x1D, 0x19, 0x01, 0x11, 0x12)},
    {"SBC", NVZC, Group(0xE9, 0xE5, 0xF5, 0xED, 0xFD, 0xF9, 0xE1, 0xF1, 0xF2)},
    {"STA", 0, {{0x85, Zp}, {0x95, Zpx}, {0x8D, Abs}, {0x9D, Abx}, {0x99, Aby}, {0x81, Izx}, {0x91, Izy}, {0x92, Izp}}},
    {"LDX", NZ, {{0xA2, Imm}, {0xA6, Zp}, {0xB6, Zpy}, {0xAE, Abs}, {0xBE, Aby}}},
    {"LDY", NZ, {{0xA0, Imm}, {0xA4, Zp}, {0xB4, Zpx}, {0xAC, Abs}, {0xBC, Abx}}},
    {"STX", 0, {{0x86, Zp}, {0x96, Zpy}, {0x8E, Abs}}},
    {"STY", 0, {{0x84, Zp}, {0x94, Zpx}, {0x8C, Abs}}},
    {"STZ", 0, {{0x64, Zp}, {0x74, Zpx}, {0x9C, Abs}, {0x9E, Abx}}},
    {"CPX", NZC, {{0xE0, Imm}, {0xE4, Zp}, {0xEC, Abs}}},
    {"CPY", NZC, {{0xC0, Imm}, {0xC4, Zp}, {0xCC, Abs}}},
    {"BIT", kN | kV | kZ, {{0x24, Zp}, {0x34, Zpx}, {0x2C, Abs}, {0x3C, Abx}}},
    {"BIT #", kZ, {{0x89, Imm}}},
    {"TSB", kZ, {{0x04, Zp}, {0x0C, Abs}}},
    {"TRB", kZ, {{0x14, Zp}, {0x1C, Abs}}},
    {"ASL", NZC, Modify(0x0A, 0x06, 0x16, 0x0E, 0x1E)},
    {"LSR", NZC, Modify(0x4A, 0x46, 0x56, 0x4E, 0x5E)},
    {"ROL", NZC, Modify(0x2A, 0x26, 0x36, 0x2E, 0x3E)},
    {"ROR", NZC, Modify(0x6A, 0x66, 0x76, 0x6E, 0x7E)},
    {"INC", NZ, Modify(0x1A, 0xE6, 0xF6, 0xEE, 0xFE)},
    {"DEC", NZ, Modify(0x3A, 0xC6, 0xD6, 0xCE, 0xDE)},
    {"INX INY DEX DEY", NZ, Implied({0xE8, 0xC8, 0xCA, 0x88})},
    {"TAX TAY TXA TYA TSX", NZ, Implied({0xAA, 0xA8, 0x8A, 0x98, 0xBA})},
    {"PLA PLX PLY", NZ, {{0x68, Pulled}, {0xFA, Pulled}, {0x7A, Pulled}}},
    {"PLP RTI", kEveryFlag, {{0x28, Pulled}, {0x40, Pulled}}},
    {"CLC SEC", kC, Implied({0x18, 0x38})},
    {"CLI SEI", kI, Implied({0x58, 0x78})},
    {"CLD SED", kD, Implied({0xD8, 0xF8})},
    {"CLV", kV, Implied({0xB8})},
    {"BRK", kI, Implied({0x00})},
    {"TXS PHA PHP PHX PHY NOP", 0, Implied({0x9A, 0x48, 0x08, 0xDA, 0x5A, 0xEA})},
    {"branches", 0, Implied({0x10, 0x30, 0x50, 0x70, 0x90, 0xB0, 0xD0, 0xF0, 0x80})},
    {"JMP JSR RTS", 0, Implied({0x4C, 0x6C, 0x7C, 0x20, 0x60})},
    {"RMB SMB", 0, [] {
         auto list = HalfColumn(0x07, Zp);
         for (Addressed a : HalfColumn(0x87, Zp)) list.push_back(a);
         return list;
     }()},
    {"BBR BBS", 0, Column(0x0F, Zp)},
    {"undefined and $42", 0, [] {
         auto list = Column(0x03, None);
         for (Addressed a : Column(0x0B, None)) list.push_back(a);
         for (uint8_t op : {0x02, 0x22, 0x42, 0x62, 0x82, 0xC2, 0xE2, 0x44, 0x54, 0xD4, 0xF4, 0x5C, 0xDC, 0xFC})
             list.push_back({op, None});
         return list;
     }()},
};

// Every byte not placed is a stop, so that whatever the instruction does next
// (falls through, branches, jumps, returns through $DBDB) leads to one.
class FlagEffects : public CpuTest {
protected:
    FlagEffects() {
        m.run.cpuModeEnhanced = true;
        std::fill(m.Ram(), m.Ram() + 0x10000, kStop);
    }

    // The architectural P after opcode runs with A = X = Y = r and operand m.
    uint8_t StatusAfter(Addressed op, uint8_t status, uint8_t r, uint8_t value) {
        PlaceInstruction(m.Ram(), op.opcode, op.mode, r, value, kStop);
        m.attention.flags = 0;
        m.cpu.a = m.cpu.x = m.cpu.y = r;
        m.cpu.s = kStack;
        SetStatus(status);
        Run(kProgram);
        return Status();
    }
};

TEST_F(FlagEffects, EveryOpcodeChangesExactlyTheFlagsItsInstructionLists) {
    std::vector<uint8_t> starts = {0x00, 0xFF};
    for (uint8_t flag : {kN, kV, kZ, kC}) {
        starts.push_back(flag);
        starts.push_back(static_cast<uint8_t>(0xFF & ~flag));
    }
    // Operands and registers with bit 7 set and clear, zero, one and all ones.
    const uint8_t values[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
    std::set<uint8_t> seen;
    for (const Instruction& instruction : kInstructions) {
        for (Addressed op : instruction.opcodes) {
            EXPECT_TRUE(seen.insert(op.opcode).second) << "listed twice: $" << std::hex << int(op.opcode);
            uint8_t changed = 0;
            for (uint8_t start : starts)
                for (uint8_t r : values)
                    for (uint8_t value : values) {
                        uint8_t moved = (StatusAfter(op, start, r, value) ^ start) & kEveryFlag;
                        EXPECT_EQ(moved & ~instruction.flags, 0)
                            << instruction.name << " $" << std::hex << int(op.opcode) << " from P=$" << int(start)
                            << " A=X=Y=$" << int(r) << " M=$" << int(value) << " changed "
                            << FlagNames(moved & ~instruction.flags);
                        changed |= moved;
                    }
            EXPECT_EQ(FlagNames(changed), FlagNames(instruction.flags))
                << instruction.name << " $" << std::hex << int(op.opcode) << ": flags that ever changed";
        }
    }
    EXPECT_EQ(seen.size(), 256u);
}

}  // namespace
}  // namespace a2::test
