// ADC and SBC in decimal mode, looked up. ADC adds m, SBC adds ~m; the binary
// sum (0-511) and the carry out of the low nibbles, bit 4 of a ^ m ^ sum, are all
// a decimal outcome depends on, on every processor: these ten bits index it.
// One pair of tables per processor (indexed by CpuChip): the debugging
// processor's own decimal steps; the W65C02S's and the NMOS 6502's as the chips
// do them for any operands (N and Z of the 65C02 from its decimal result, the
// 6502's N and V from the sum before its high digit is adjusted and its Z from
// the binary sum; its SBC leaves N and Z of the binary difference).
#pragma once
#include <cstdint>

#include "core/cpu/cpu_chip.h"

namespace a2 {

// An entry: the result in bits 0-7, then these.
enum DecimalOutcomeBit : uint16_t {
    kDecimalCarry = 0x100,
    kDecimalOverflowSign = 0x200,  // ADC: bit 7 of the value V is taken from, as of a sum
    kDecimalNegative = 0x400,
    kDecimalZero = 0x800,
};

struct DecimalTables {
    uint16_t sums[1024];         // ADC
    uint16_t differences[1024];  // SBC
};

constexpr unsigned DecimalIndex(unsigned a, unsigned addend, unsigned sum) {
    return sum | ((a ^ addend ^ sum) & 0x10) << 5;
}

namespace detail {

constexpr uint16_t DecimalEntry(unsigned result, bool carry, unsigned overflowSign, unsigned negative, bool zero) {
    return static_cast<uint16_t>((result & 0xFF) | (carry ? kDecimalCarry : 0) |
                                 ((overflowSign & 0x80) ? kDecimalOverflowSign : 0) |
                                 ((negative & 0x80) ? kDecimalNegative : 0) | (zero ? kDecimalZero : 0));
}

// The debugging processor: decimal steps on the binary sum, given whether the
// low nibbles carried; V as in binary mode.
constexpr uint16_t DebugSum(unsigned sum, bool halfCarry) {
    unsigned r0 = sum & 0xFF;
    unsigned r = r0;
    if ((r0 & 0x0F) > 9 || halfCarry) r = (r + 0x06) & 0xFF;
    bool carry = r0 > 0x99 || sum > 0xFF;
    if (carry) r = (r + 0x60) & 0xFF;
    return DecimalEntry(r, carry, sum, r, r == 0);
}
// The binary difference (-256-255), given whether the low nibbles borrowed.
constexpr uint16_t DebugDifference(int difference, bool halfBorrow) {
    unsigned r0 = static_cast<unsigned>(difference) & 0xFF;
    unsigned r = r0;
    bool borrowed = difference < 0;
    bool keepBorrow = false;
    if ((r0 & 0x0F) > 9 || halfBorrow) {
        r = (r - 0x06) & 0xFF;
        keepBorrow = borrowed || r0 < 6;
    }
    if (r0 > 0x99 || borrowed) {
        r = (r - 0x60) & 0xFF;
        keepBorrow = true;
    }
    return DecimalEntry(r, !keepBorrow, 0, r, r == 0);
}

// The chips add the low digits, adjust them and carry into the high digits,
// then adjust the high digit.
constexpr uint16_t ChipSum(CpuChip chip, unsigned sum, bool halfCarry) {
    unsigned low = (sum & 0x0F) | (halfCarry ? 0x10 : 0);  // (a AND $0F) + (m AND $0F) + C
    unsigned high = sum - low;                              // (a AND $F0) + (m AND $F0)
    if (low >= 0x0A) low = ((low + 0x06) & 0x0F) + 0x10;
    unsigned intermediate = high + low;
    unsigned r = intermediate >= 0xA0 ? intermediate + 0x60 : intermediate;
    if (chip == CpuChip::Nmos6502) return DecimalEntry(r, r >= 0x100, intermediate, intermediate, (sum & 0xFF) == 0);
    return DecimalEntry(r, r >= 0x100, intermediate, r, (r & 0xFF) == 0);
}
constexpr uint16_t ChipDifference(CpuChip chip, int difference, bool halfBorrow) {
    int low = (difference & 0x0F) - (halfBorrow ? 0x10 : 0);  // (a AND $0F) - (m AND $0F) - borrow
    int r;
    if (chip == CpuChip::Nmos6502) {
        // Each digit adjusted on its own.
        int high = difference - low;
        if (low < 0) low = ((low - 0x06) & 0x0F) - 0x10;
        r = high + low;
        if (r < 0) r -= 0x60;
        auto binary = static_cast<unsigned>(difference) & 0xFF;
        return DecimalEntry(static_cast<unsigned>(r), difference >= 0, 0, binary, binary == 0);
    }
    // The whole difference adjusted, high digit first.
    r = difference;
    if (r < 0) r -= 0x60;
    if (low < 0) r -= 0x06;
    auto result = static_cast<unsigned>(r) & 0xFF;
    return DecimalEntry(result, difference >= 0, 0, result, result == 0);
}

constexpr DecimalTables BuildDecimalTables(CpuChip chip) {
    DecimalTables tables{};
    for (unsigned index = 0; index < 1024; ++index) {
        unsigned sum = index & 0x1FF;
        bool nibbleCarry = (index & 0x200) != 0;
        int difference = static_cast<int>(sum) - 256;  // SBC's binary sum is the difference + 256
        if (chip == CpuChip::Debug) {
            tables.sums[index] = DebugSum(sum, nibbleCarry);
            tables.differences[index] = DebugDifference(difference, !nibbleCarry);
        } else {
            tables.sums[index] = ChipSum(chip, sum, nibbleCarry);
            tables.differences[index] = ChipDifference(chip, difference, !nibbleCarry);
        }
    }
    return tables;
}

}  // namespace detail

inline constexpr DecimalTables kDecimalTables[3] = {
    detail::BuildDecimalTables(CpuChip::Debug),
    detail::BuildDecimalTables(CpuChip::W65C02),
    detail::BuildDecimalTables(CpuChip::Nmos6502),
};

}  // namespace a2
