/*
 * Runs short programs on the emulated processor and checks the accumulator and the N, V, Z and C
 * flags they leave. One table-driven test serves ADC and SBC, fed once with binary and once with
 * decimal cases, while two further tests cover the compares and the addressing modes of ADC.
 * Programs end in kStop, so registers and flags are read after the run is over.
 */
#include "tests/core/cpu/cpu_fixture.h"

namespace a2::test {
namespace {

constexpr uint8_t kAdc = 0x69, kSbc = 0xE9;

struct ArithmeticCase {
    const char* what;
    // The carry going in. For SBC a set carry means no borrow: 80-01 gives 7F with it set, while
    // 00-00 gives FF with it clear.
    bool decimal, carry;
    uint8_t a, opcode, operand;
    // A flag left out of the list must be clear. Decimal 58+46 is 104, so the result is 04 with C;
    // the binary sum 9E is negative from two positive operands, so V is set too.
    uint8_t result, flags;  // flags: N V Z C as pushed
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of the raw
// bytes.
void PrintTo(const ArithmeticCase& c, std::ostream* out) { *out << c.what; }

// SED or CLD, SEC or CLC, LDA #a, ADC or SBC #operand.
class Arithmetic : public CpuTest, public ::testing::WithParamInterface<ArithmeticCase> {};

TEST_P(Arithmetic, ResultAndFlags) {
    const ArithmeticCase& c = GetParam();
    // LDA changes N and Z but neither C nor D, so the mode and carry set first still hold at the
    // tested opcode.
    RunProgram({uint8_t(c.decimal ? 0xF8 : 0xD8), uint8_t(c.carry ? 0x38 : 0x18), 0xA9, c.a, c.opcode, c.operand,
                kStop});
    EXPECT_EQ(m.cpu.a, c.result) << c.what;
    EXPECT_EQ(Status() & (kN | kV | kZ | kC), c.flags) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Binary, Arithmetic,
    ::testing::Values(ArithmeticCase{"7F+01 overflows", false, false, 0x7F, kAdc, 0x01, 0x80, kN | kV},
                      ArithmeticCase{"FF+01 carries", false, false, 0xFF, kAdc, 0x01, 0x00, kZ | kC},
                      ArithmeticCase{"80+80 carries and overflows", false, false, 0x80, kAdc, 0x80, 0x00,
                                     kV | kZ | kC},
                      ArithmeticCase{"carry in is added", false, true, 0x10, kAdc, 0x20, 0x31, 0},
                      ArithmeticCase{"80-01 overflows", false, true, 0x80, kSbc, 0x01, 0x7F, kV | kC},
                      ArithmeticCase{"7F-FF overflows and borrows", false, true, 0x7F, kSbc, 0xFF, 0x80, kN | kV},
                      ArithmeticCase{"00-00 with borrow in", false, false, 0x00, kSbc, 0x00, 0xFF, kN},
                      ArithmeticCase{"05-05 no borrow", false, true, 0x05, kSbc, 0x05, 0x00, kZ | kC}));

// In decimal mode V is computed as in binary mode from the binary sum or difference.
INSTANTIATE_TEST_SUITE_P(
    Decimal, Arithmetic,
    ::testing::Values(ArithmeticCase{"58+46", true, false, 0x58, kAdc, 0x46, 0x04, kV | kC},
                      ArithmeticCase{"58+46+1", true, true, 0x58, kAdc, 0x46, 0x05, kV | kC},
                      ArithmeticCase{"99+01", true, false, 0x99, kAdc, 0x01, 0x00, kZ | kC},
                      ArithmeticCase{"12+34", true, false, 0x12, kAdc, 0x34, 0x46, 0},
                      ArithmeticCase{"non-decimal 0F+00", true, false, 0x0F, kAdc, 0x00, 0x15, 0},
                      ArithmeticCase{"non-decimal 9A+00", true, false, 0x9A, kAdc, 0x00, 0x00, kZ | kC},
                      ArithmeticCase{"00-01", true, true, 0x00, kSbc, 0x01, 0x99, kN},
                      ArithmeticCase{"50-25", true, true, 0x50, kSbc, 0x25, 0x25, kC},
                      ArithmeticCase{"00-00 with borrow in", true, false, 0x00, kSbc, 0x00, 0x99, kN},
                      ArithmeticCase{"46-12-1", true, false, 0x46, kSbc, 0x12, 0x33, kC},
                      ArithmeticCase{"non-decimal 1A-00", true, true, 0x1A, kSbc, 0x00, 0x14, kC},
                      ArithmeticCase{"half borrow below 6 keeps the borrow", true, true, 0x10, kSbc, 0x0B, 0xFF,
                                     kN}));

TEST_F(CpuTest, CompareIsBinaryAndKeepsV) {
    struct Case {
        uint8_t opcode, reg, operand, flags;
    } cases[] = {
        {0xC9, 0x40, 0x40, kZ | kC},  // CMP #
        {0xC9, 0x01, 0x02, kN},
        {0xC9, 0x10, 0x09, kC},  // decimal would borrow differently; compares never do
        {0xE0, 0x80, 0x7F, kC},  // CPX #
        {0xC0, 0x00, 0x01, kN},  // CPY #
    };
    for (const Case& c : cases) {
        // All three registers get the value, so one table serves CMP, CPX and CPY.
        m.cpu.a = m.cpu.x = m.cpu.y = c.reg;
        // V starts set and must survive. D starts set to show it is ignored: 10 against 09 leaves
        // 07, with no borrow.
        SetStatus(kV | kD);
        RunProgram({c.opcode, c.operand, kStop});
        EXPECT_EQ(Status() & (kN | kV | kZ | kC), c.flags | kV) << std::hex << int(c.opcode) << " " << int(c.reg);
    }
}

// Every mode of ADC reaches the same adder: A = 1 + the byte $40 wherever it sits.
TEST_F(CpuTest, AdcReachesItsOperandInEveryMode) {
    m.Ram()[0x0010] = 0x40;                          // zp, zp,X
    m.Ram()[0x2345] = 0x40;                          // abs, abs,X, abs,Y
    Place(0x0020, {0x45, 0x23});                     // pointer for (zp,X), (zp)
    Place(0x0030, {0x44, 0x23});                     // pointer for (zp),Y
    // X and Y are 1, so indexed operands sit one below their target: 0F reaches $10, 1F the
    // pointer at $20, and 2344 becomes $2345.
    std::initializer_list<uint8_t> forms[] = {
        {0x69, 0x40}, {0x65, 0x10}, {0x75, 0x0F},        {0x6D, 0x45, 0x23}, {0x7D, 0x44, 0x23},
        {0x79, 0x44, 0x23}, {0x61, 0x1F}, {0x71, 0x30}, {0x72, 0x20},
    };
    for (auto form : forms) {
        // Each pass leaves 41 in A, so A is reloaded and the carry cleared before the next form.
        // These seven bytes end just below $0307.
        Place(0x0300, {0x18, 0xA9, 0x01, 0xA2, 0x01, 0xA0, 0x01});  // CLC LDA #1 LDX #1 LDY #1
        Place(0x0307, form);
        // Forms are two or three bytes long, so the stop goes to $0309 or $030A, directly after
        // the operand.
        m.Ram()[0x0307 + form.size()] = kStop;
        Run(0x0300);
        EXPECT_EQ(m.cpu.a, 0x41) << "opcode " << std::hex << int(*form.begin());
    }
}

}  // namespace
}  // namespace a2::test
