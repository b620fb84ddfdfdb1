// ADC and SBC in decimal mode, for every accumulator, operand and carry, against
// the decimal steps written out on the operands themselves.
#include <gtest/gtest.h>

#include "core/cpu_alu.h"

namespace a2 {
namespace {

// Two model functions work out the decimal result and carry with plain integer steps, and a nested
// loop compares them with the CPU's add and subtract on the same inputs. Carry has the CPU's
// sense, so after a subtraction 1 means no borrow. The expected N and Z come from the corrected
// decimal result, while V comes from the uncorrected binary sum.
struct Outcome {
    unsigned result, carry;
};

// Both corrections are decided on the uncorrected sum. $99 + $01 gives $9A: its low digit adds 6,
// making $A0, and $9A > $99 adds $60, making $00 with carry 1.
Outcome ModelAdd(unsigned a, unsigned m, unsigned carry) {
    unsigned sum = a + m + carry;
    unsigned r = sum & 0xFF;
    bool halfCarry = (a & 0x0F) + (m & 0x0F) + carry > 0x0F;
    unsigned r0 = r;
    if ((r0 & 0x0F) > 9 || halfCarry) r = (r + 0x06) & 0xFF;
    unsigned carryOut = (r0 > 0x99 || sum > 0xFF) ? 1 : 0;
    if (carryOut) r = (r + 0x60) & 0xFF;
    return {r, carryOut};
}

Outcome ModelSubtract(unsigned a, unsigned m, unsigned carry) {
    int borrow = 1 - static_cast<int>(carry);
    int difference = static_cast<int>(a) - static_cast<int>(m) - borrow;
    unsigned r = static_cast<unsigned>(difference) & 0xFF;
    bool borrowed = difference < 0;
    bool halfBorrow = static_cast<int>(a & 0x0F) - static_cast<int>(m & 0x0F) - borrow < 0;
    unsigned r0 = r;
    bool keepBorrow = false;
    if ((r0 & 0x0F) > 9 || halfBorrow) {
        r = (r - 0x06) & 0xFF;
        // Without a full borrow, taking 6 from a value below 6 still wraps and counts as a borrow.
        // It takes an operand digit above 9: $10 - $0B leaves 5, which becomes $FF with carry 0.
        keepBorrow = borrowed || r0 < 6;
    }
    if (r0 > 0x99 || borrowed) {
        r = (r - 0x60) & 0xFF;
        keepBorrow = true;
    }
    return {r, keepBorrow ? 0u : 1u};
}

TEST(DecimalArithmetic, EveryOperandPairAndCarryGivesTheDecimalSteps) {
    int wrong = 0;
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned m = 0; m < 256; ++m) {
            for (unsigned carry = 0; carry < 2; ++carry) {
                for (bool subtract : {false, true}) {
                    LiveFlags f{};
                    f.Unpack(static_cast<uint8_t>(kFlagD | (carry ? kFlagC : 0)));
                    auto av = static_cast<uint8_t>(a), mv = static_cast<uint8_t>(m);
                    uint8_t result = subtract ? SubtractWithBorrow(f, av, mv) : AddWithCarry(f, av, mv);
                    Outcome want = subtract ? ModelSubtract(a, m, carry) : ModelAdd(a, m, carry);
                    // V as in binary mode.
                    unsigned binary = subtract ? a + (~m & 0xFF) + carry : a + m + carry;
                    // Subtraction is addition of the complement, so one sign rule serves both
                    // operations.
                    unsigned addend = subtract ? (~m & 0xFF) : m;
                    bool overflow = ((a ^ binary) & (addend ^ binary) & 0x80) != 0;
                    bool right = result == want.result && f.carry == want.carry &&
                                 ((f.overflow & 0x80) != 0) == overflow && f.NonZero() == (want.result != 0) &&
                                 f.Negative() == ((want.result & 0x80) != 0);
                    // The count rises only on a mismatch, and printing stops after five of the
                    // 262,144 cases.
                    if (!right && ++wrong <= 5) {
                        ADD_FAILURE() << (subtract ? "SBC" : "ADC") << " A=" << a << " M=" << m << " C=" << carry
                                      << ": got " << int(result) << " C=" << f.carry << ", want " << want.result
                                      << " C=" << want.carry;
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace a2
