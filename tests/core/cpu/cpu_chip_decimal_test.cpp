// The chips' decimal-mode ADC and SBC for every accumulator, operand and carry,
// against the sequences Bruce Clark's "Decimal Mode" tutorial (6502.org)
// publishes for the NMOS 6502 and the 65C02, valid and invalid operands alike:
// the result and C, and N, V and Z as each chip leaves them.
#include <gtest/gtest.h>

#include "core/cpu/cpu_alu.h"

namespace a2 {
namespace {

struct Published {
    unsigned a, carry;
    bool n, v, z;
};

// ADC, sequence 1 (A and C, both chips) and sequence 2 (N and V of the 6502, V
// of the 65C02); the 6502's Z is that of the binary sum.
Published Add(CpuChip chip, int a, int b, int c) {
    int al = (a & 0x0F) + (b & 0x0F) + c;
    if (al >= 0x0A) al = ((al + 0x06) & 0x0F) + 0x10;
    int sum = (a & 0xF0) + (b & 0xF0) + al;
    int signedSum = static_cast<int8_t>(a & 0xF0) + static_cast<int8_t>(b & 0xF0) + al;
    bool v = signedSum < -128 || signedSum > 127;
    bool n6502 = (signedSum & 0x80) != 0;
    if (sum >= 0xA0) sum += 0x60;
    unsigned result = sum & 0xFF;
    if (chip == CpuChip::Nmos6502) return {result, sum >= 0x100 ? 1u : 0u, n6502, v, ((a + b + c) & 0xFF) == 0};
    return {result, sum >= 0x100 ? 1u : 0u, (result & 0x80) != 0, v, result == 0};
}

// SBC, sequence 3 (the 6502's A) and sequence 4 (the 65C02's A); C and V are
// the binary subtraction's on both, and the 6502's N and Z too.
Published Subtract(CpuChip chip, int a, int b, int c) {
    int binary = a - b + c - 1;
    int signedBinary = static_cast<int8_t>(a) - static_cast<int8_t>(b) + c - 1;
    bool v = signedBinary < -128 || signedBinary > 127;
    unsigned carry = binary >= 0 ? 1 : 0;
    int al = (a & 0x0F) - (b & 0x0F) + c - 1;
    int r;
    if (chip == CpuChip::Nmos6502) {
        if (al < 0) al = ((al - 0x06) & 0x0F) - 0x10;
        r = (a & 0xF0) - (b & 0xF0) + al;
        if (r < 0) r -= 0x60;
        return {static_cast<unsigned>(r) & 0xFF, carry, (binary & 0x80) != 0, v, (binary & 0xFF) == 0};
    }
    r = binary;
    if (r < 0) r -= 0x60;
    if (al < 0) r -= 0x06;
    unsigned result = static_cast<unsigned>(r) & 0xFF;
    return {result, carry, (result & 0x80) != 0, v, result == 0};
}

TEST(ChipDecimalArithmetic, EveryOperandPairAndCarryGivesThePublishedResultsAndFlags) {
    for (CpuChip chip : {CpuChip::Nmos6502, CpuChip::W65C02}) {
        int wrong = 0;
        const DecimalTables& tables = kDecimalTables[static_cast<int>(chip)];
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                for (int c = 0; c < 2; ++c)
                    for (bool subtract : {false, true}) {
                        LiveFlags f{};
                        f.Unpack(static_cast<uint8_t>(kFlagD | (c ? kFlagC : 0)));
                        auto av = static_cast<uint8_t>(a), bv = static_cast<uint8_t>(b);
                        uint8_t got = subtract ? SubtractWithBorrow(f, av, bv, tables) : AddWithCarry(f, av, bv, tables);
                        Published want = subtract ? Subtract(chip, a, b, c) : Add(chip, a, b, c);
                        bool right = got == want.a && f.carry == want.carry && f.Negative() == want.n &&
                                     ((f.overflow & 0x80) != 0) == want.v && !f.NonZero() == want.z;
                        if (!right && ++wrong <= 5)
                            ADD_FAILURE() << (chip == CpuChip::Nmos6502 ? "6502 " : "65C02 ")
                                          << (subtract ? "SBC" : "ADC") << " A=$" << std::hex << a << " M=$" << b
                                          << " C=" << c << ": got $" << int(got) << " C=" << f.carry
                                          << " N=" << f.Negative() << " V=" << ((f.overflow & 0x80) != 0)
                                          << " Z=" << !f.NonZero() << ", want $" << want.a << " C=" << want.carry
                                          << " N=" << want.n << " V=" << want.v << " Z=" << want.z;
                    }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace a2
