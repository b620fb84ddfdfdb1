// ADC and SBC in decimal mode against known answers: for every pair of decimal
// operands and either carry, the decimal sum or difference of the two numbers
// they stand for; for operands that are not decimal, results worked by hand
// from the steps this processor is defined by.
#include <gtest/gtest.h>

#include "core/cpu/cpu_alu.h"

namespace a2 {
namespace {

unsigned Bcd(unsigned n) { return (n / 10) << 4 | n % 10; }

struct Outcome {
    uint8_t result;
    unsigned carry;
    bool overflow, negative, nonZero;
};

Outcome Decimal(bool subtract, uint8_t a, uint8_t m, unsigned carry) {
    LiveFlags f{};
    f.Unpack(static_cast<uint8_t>(kFlagD | (carry ? kFlagC : 0)));
    uint8_t result = subtract ? SubtractWithBorrow(f, a, m) : AddWithCarry(f, a, m);
    return {result, f.carry, (f.overflow & 0x80) != 0, f.Negative(), f.NonZero()};
}

TEST(DecimalArithmetic, EveryPairOfDecimalOperandsGivesTheDecimalSumAndDifference) {
    int wrong = 0;
    for (unsigned x = 0; x < 100; ++x)
        for (unsigned y = 0; y < 100; ++y)
            for (unsigned carry = 0; carry < 2; ++carry) {
                // The numbers themselves: 100 carries out of a sum, a borrow is a difference below 0.
                unsigned sum = x + y + carry;
                int difference = static_cast<int>(x) - static_cast<int>(y) - static_cast<int>(1 - carry);
                struct {
                    bool subtract;
                    unsigned want, wantCarry;
                    int signedResult;  // of the binary operation, for V
                } cases[] = {
                    {false, Bcd(sum % 100), sum >= 100 ? 1u : 0u,
                     static_cast<int8_t>(Bcd(x)) + static_cast<int8_t>(Bcd(y)) + static_cast<int>(carry)},
                    {true, Bcd(static_cast<unsigned>(difference + 100) % 100), difference >= 0 ? 1u : 0u,
                     static_cast<int8_t>(Bcd(x)) - static_cast<int8_t>(Bcd(y)) - static_cast<int>(1 - carry)},
                };
                for (const auto& c : cases) {
                    Outcome got = Decimal(c.subtract, static_cast<uint8_t>(Bcd(x)), static_cast<uint8_t>(Bcd(y)), carry);
                    // V is that of the same operation in binary mode.
                    bool overflow = c.signedResult < -128 || c.signedResult > 127;
                    bool right = got.result == c.want && got.carry == c.wantCarry && got.overflow == overflow &&
                                 got.negative == ((c.want & 0x80) != 0) && got.nonZero == (c.want != 0);
                    if (!right && ++wrong <= 5)
                        ADD_FAILURE() << (c.subtract ? "SBC " : "ADC ") << x << (c.subtract ? " - " : " + ") << y
                                      << " C=" << carry << ": got $" << std::hex << int(got.result)
                                      << " C=" << got.carry << " V=" << got.overflow << ", want $" << c.want
                                      << " C=" << c.wantCarry << " V=" << overflow;
                }
            }
    EXPECT_EQ(wrong, 0);
}

TEST(DecimalArithmetic, OperandsThatAreNotDecimalFollowTheDefinedSteps) {
    struct Case {
        bool subtract;
        uint8_t a, m;
        unsigned carry;
        uint8_t want;
        unsigned wantCarry;
    } cases[] = {
        {false, 0x0A, 0x0F, 1, 0x20, 0},  // a W65C02S gives $10 here
        {false, 0xFF, 0xFF, 1, 0x65, 1},  // and $55 here
        {false, 0x9A, 0x00, 0, 0x00, 1},
        {false, 0x1F, 0x01, 0, 0x26, 0},
        {true, 0x0A, 0x00, 1, 0x04, 1},  // a W65C02S keeps $0A
        {true, 0x00, 0x0A, 1, 0x90, 0},
        {true, 0xFF, 0xFF, 0, 0x99, 0},
        {true, 0x20, 0x0F, 1, 0x0B, 1},
    };
    for (const Case& c : cases) {
        Outcome got = Decimal(c.subtract, c.a, c.m, c.carry);
        EXPECT_EQ(got.result, c.want) << (c.subtract ? "SBC $" : "ADC $") << std::hex << int(c.a) << ", $" << int(c.m);
        EXPECT_EQ(got.carry, c.wantCarry) << (c.subtract ? "SBC $" : "ADC $") << std::hex << int(c.a) << ", $"
                                          << int(c.m);
    }
}

}  // namespace
}  // namespace a2
