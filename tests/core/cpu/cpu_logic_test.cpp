/*
 * Runs short instruction sequences from a chosen A, P and byte at $10, and compares all three with
 * the expected values afterwards. The rows of four suites feed one parameterized test body, which
 * loads the row into the machine, adds a stop and runs from $0300. X, Y and S are not part of a
 * row, so they start as a fresh machine leaves them.
 */
#include <vector>

#include "tests/core/cpu/cpu_fixture.h"

namespace a2::test {
namespace {

// One instruction on A and the zero-page byte $10, from a given status; the whole
// status is compared afterwards, so flags an instruction must keep are checked too.
struct InstructionCase {
    const char* what;
    std::vector<uint8_t> code;
    uint8_t a, status, memory;
    // Flags are listed without bit 5, which the test body adds when it compares.
    uint8_t expectA, expectStatus, expectMemory;
};

// GoogleTest finds this by argument lookup and shows the row's text in place of the struct's raw
// bytes.
void PrintTo(const InstructionCase& c, std::ostream* out) { *out << c.what; }

class Instruction : public CpuTest, public ::testing::WithParamInterface<InstructionCase> {};

TEST_P(Instruction, ResultAndStatus) {
    const InstructionCase& c = GetParam();
    std::vector<uint8_t> code = c.code;
    code.push_back(kStop);
    // Place() takes only an initializer list, so a vector has to be copied in by hand.
    for (size_t i = 0; i < code.size(); ++i) m.Ram()[0x0300 + i] = code[i];
    m.cpu.a = c.a;
    m.Ram()[0x10] = c.memory;
    SetStatus(c.status);
    Run(0x0300);
    EXPECT_EQ(m.cpu.a, c.expectA) << c.what;
    // Bit 5 reads as 1 in the architectural P, hence the 0x20.
    EXPECT_EQ(Status(), c.expectStatus | 0x20) << c.what;
    EXPECT_EQ(m.Ram()[0x10], c.expectMemory) << c.what;
}

constexpr uint8_t kAll = kN | kV | kD | kI | kZ | kC;

// N and V come from the operand's bits 7 and 6, not from the AND: A=$00 with $C0 gives N, V and Z
// together. The immediate form leaves N and V alone. TSB and TRB take Z from A AND the old byte:
// $01 with $02 sets Z, though $03 is stored.
INSTANTIATE_TEST_SUITE_P(
    BitTests, Instruction,
    ::testing::Values(
        InstructionCase{"BIT #$00 sets Z only", {0x89, 0x00}, 0xFF, kN | kV, 0, 0xFF, kN | kV | kZ, 0},
        InstructionCase{"BIT #$01 clears Z only", {0x89, 0x01}, 0x01, kZ, 0, 0x01, 0, 0},
        InstructionCase{"BIT zp of $C0 sets N and V", {0x24, 0x10}, 0xC0, 0, 0xC0, 0xC0, kN | kV, 0xC0},
        InstructionCase{"BIT zp of $C0 with A=0", {0x24, 0x10}, 0x00, kC, 0xC0, 0x00, kN | kV | kZ | kC, 0xC0},
        InstructionCase{"BIT zp of $00 clears N and V", {0x24, 0x10}, 0xFF, kN | kV, 0x00, 0xFF, kZ, 0x00},
        InstructionCase{"TSB sets bits, Z from A AND M", {0x04, 0x10}, 0x01, 0, 0x02, 0x01, kZ, 0x03},
        InstructionCase{"TSB with a common bit", {0x04, 0x10}, 0x01, kZ, 0x01, 0x01, 0, 0x01},
        InstructionCase{"TRB clears bits", {0x14, 0x10}, 0x01, kZ, 0x03, 0x01, 0, 0x02},
        InstructionCase{"TRB without a common bit", {0x14, 0x10}, 0x01, kN, 0x02, 0x01, kN | kZ, 0x02}));

INSTANTIATE_TEST_SUITE_P(
    Logic, Instruction,
    ::testing::Values(InstructionCase{"ORA", {0x05, 0x10}, 0x0F, kAll, 0xF0, 0xFF, kAll & ~kZ, 0xF0},
                      InstructionCase{"AND to zero", {0x25, 0x10}, 0x0F, kN, 0xF0, 0x00, kZ, 0xF0},
                      InstructionCase{"EOR", {0x49, 0xFF}, 0x0F, 0, 0, 0xF0, kN, 0},
                      InstructionCase{"LDA sets N and Z only", {0xA9, 0x00}, 0x55, kN | kV | kC, 0, 0x00,
                                      kV | kZ | kC, 0}));

// Rotates pass through C: ROL of $80 with C set gives $01 and C set again.
INSTANTIATE_TEST_SUITE_P(
    IncrementsAndShifts, Instruction,
    ::testing::Values(
        InstructionCase{"INC A", {0x1A}, 0x7F, kC | kV | kZ, 0, 0x80, kN | kC | kV, 0},
        InstructionCase{"DEC A", {0x3A}, 0x01, kN | kC | kD, 0, 0x00, kZ | kC | kD, 0},
        InstructionCase{"INC zp of $FF keeps C", {0xE6, 0x10}, 0, kC, 0xFF, 0, kZ | kC, 0x00},
        InstructionCase{"DEC zp in decimal mode is binary", {0xC6, 0x10}, 0, kD, 0x10, 0, kD, 0x0F},
        InstructionCase{"ASL A", {0x0A}, 0x81, 0, 0, 0x02, kC, 0},
        InstructionCase{"ASL zp to zero", {0x06, 0x10}, 0, kN, 0x80, 0, kZ | kC, 0x00},
        InstructionCase{"LSR A", {0x4A}, 0x01, kN, 0, 0x00, kZ | kC, 0},
        InstructionCase{"LSR zp clears N", {0x46, 0x10}, 0, kN | kC, 0xFE, 0, 0, 0x7F},
        InstructionCase{"ROL A takes C in", {0x2A}, 0x80, kC, 0, 0x01, kC, 0},
        InstructionCase{"ROL zp", {0x26, 0x10}, 0, 0, 0x40, 0, kN, 0x80},
        InstructionCase{"ROR A takes C in", {0x6A}, 0x01, kC, 0, 0x80, kN | kC, 0},
        InstructionCase{"ROR zp", {0x66, 0x10}, 0, 0, 0x02, 0, 0, 0x01}));

// A load between two transfers destroys the source, so the value must come back from the other
// register: $80 survives LDA #$01 in X.
INSTANTIATE_TEST_SUITE_P(
    FlagsAndTransfers, Instruction,
    ::testing::Values(InstructionCase{"SEC SED SEI", {0x38, 0xF8, 0x78}, 0, 0, 0, 0, kC | kD | kI, 0},
                      InstructionCase{"CLC CLD CLI CLV", {0x18, 0xD8, 0x58, 0xB8}, 0, kAll, 0, 0, kN | kZ, 0},
                      InstructionCase{"TAX TXA", {0xAA, 0xA9, 0x01, 0x8A}, 0x80, 0, 0, 0x80, kN, 0},
                      InstructionCase{"TAY INY TYA", {0xA8, 0xC8, 0x98}, 0xFF, 0, 0, 0x00, kZ, 0},
                      InstructionCase{"TSX DEX TXS TSX TXA", {0xBA, 0xCA, 0x9A, 0xA2, 0x00, 0xBA, 0x8A}, 0, 0, 0,
                                      0xFE, kN, 0},
                      InstructionCase{"STZ zp", {0x64, 0x10}, 0, kZ, 0x55, 0, kZ, 0x00}));

}  // namespace
}  // namespace a2::test
