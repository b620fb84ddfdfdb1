// The data operations of the 65C02 on register values: each takes the held status
// P (internal layout), returns the result and merges the flags it defines into P.
// The attention bit is held apart from P, so the masks never have to spare it.
#pragma once
#include <array>
#include <cstdint>

#include "core/cpu_state.h"

#define A2_ALWAYS_INLINE [[gnu::always_inline]] inline

namespace a2 {

// N and Z of every byte value, in their internal positions.
inline constexpr std::array<uint8_t, 256> kNegativeZeroTable = [] {
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>((v & 0x80) | (v == 0 ? kFlagZ : 0));
    return table;
}();

A2_ALWAYS_INLINE uint8_t WithNegativeZero(uint8_t p, uint8_t value) {
    return static_cast<uint8_t>((p & ~(kFlagN | kFlagZ)) | kNegativeZeroTable[value]);
}

// Decimal steps on the binary sum s = a + m + carry.
A2_ALWAYS_INLINE uint8_t DecimalAdd(uint8_t a, uint8_t m, unsigned carry, unsigned& carryOut) {
    unsigned sum = a + m + carry;
    unsigned r = sum & 0xFF;
    bool halfCarry = (a & 0x0F) + (m & 0x0F) + carry > 0x0F;
    unsigned r0 = r;
    if ((r0 & 0x0F) > 9 || halfCarry) r = (r + 0x06) & 0xFF;
    carryOut = (r0 > 0x99 || sum > 0xFF) ? 1 : 0;
    if (carryOut) r = (r + 0x60) & 0xFF;
    return static_cast<uint8_t>(r);
}

// Decimal steps on the binary difference d = a - m - borrow.
A2_ALWAYS_INLINE uint8_t DecimalSubtract(uint8_t a, uint8_t m, int borrow, unsigned& carryOut) {
    int difference = a - m - borrow;
    unsigned r = static_cast<unsigned>(difference) & 0xFF;
    bool borrowed = difference < 0;
    bool halfBorrow = (a & 0x0F) - (m & 0x0F) - borrow < 0;
    unsigned r0 = r;
    bool keepBorrow = false;
    if ((r0 & 0x0F) > 9 || halfBorrow) {
        r = (r - 0x06) & 0xFF;
        keepBorrow = borrowed || r0 < 6;
    }
    if (r0 > 0x99 || borrowed) {
        r = (r - 0x60) & 0xFF;
        keepBorrow = true;
    }
    carryOut = keepBorrow ? 0 : 1;
    return static_cast<uint8_t>(r);
}

// ADC. In decimal mode V is computed as in binary mode, from the binary sum, so that
// it means the same thing in both modes.
A2_ALWAYS_INLINE uint8_t AddWithCarry(uint8_t& p, uint8_t a, uint8_t m) {
    unsigned carry = p & kFlagC;
    unsigned sum = a + m + carry;
    auto binary = static_cast<uint8_t>(sum);
    auto overflow = static_cast<uint8_t>(((a ^ binary) & (m ^ binary) & 0x80) >> 4);
    uint8_t result = binary;
    unsigned carryOut = sum >> 8;
    if (p & kFlagD) [[unlikely]]
        result = DecimalAdd(a, m, carry, carryOut);
    p = static_cast<uint8_t>((p & ~(kFlagN | kFlagZ | kFlagV | kFlagC)) | kNegativeZeroTable[result] | overflow |
                             carryOut);
    return result;
}

// SBC, computed as a + ~m + carry. V comes from the binary difference in both modes.
A2_ALWAYS_INLINE uint8_t SubtractWithBorrow(uint8_t& p, uint8_t a, uint8_t m) {
    unsigned carry = p & kFlagC;
    unsigned sum = a + static_cast<uint8_t>(~m) + carry;
    auto binary = static_cast<uint8_t>(sum);
    auto overflow = static_cast<uint8_t>(((a ^ m) & (a ^ binary) & 0x80) >> 4);
    uint8_t result = binary;
    unsigned carryOut = sum >> 8;
    if (p & kFlagD) [[unlikely]]
        result = DecimalSubtract(a, m, static_cast<int>(1 - carry), carryOut);
    p = static_cast<uint8_t>((p & ~(kFlagN | kFlagZ | kFlagV | kFlagC)) | kNegativeZeroTable[result] | overflow |
                             carryOut);
    return result;
}

// CMP, CPX, CPY: always binary; V stays.
A2_ALWAYS_INLINE void Compare(uint8_t& p, uint8_t reg, uint8_t m) {
    auto difference = static_cast<uint8_t>(reg - m);
    p = static_cast<uint8_t>((p & ~(kFlagN | kFlagZ | kFlagC)) | kNegativeZeroTable[difference] |
                             (reg >= m ? kFlagC : 0));
}

// BIT with a memory operand: N and V from the operand, Z from A AND M.
A2_ALWAYS_INLINE void BitTest(uint8_t& p, uint8_t a, uint8_t m) {
    p = static_cast<uint8_t>((p & ~(kFlagN | kFlagZ | kFlagV)) | (m & 0x80) | ((m & 0x40) >> 3) |
                             ((a & m) == 0 ? kFlagZ : 0));
}

// BIT immediate, TSB and TRB: only Z, from A AND M.
A2_ALWAYS_INLINE void TestZero(uint8_t& p, uint8_t a, uint8_t m) {
    p = static_cast<uint8_t>((p & ~kFlagZ) | ((a & m) == 0 ? kFlagZ : 0));
}
A2_ALWAYS_INLINE uint8_t TestAndSet(uint8_t& p, uint8_t a, uint8_t m) {
    TestZero(p, a, m);
    return static_cast<uint8_t>(m | a);
}
A2_ALWAYS_INLINE uint8_t TestAndReset(uint8_t& p, uint8_t a, uint8_t m) {
    TestZero(p, a, m);
    return static_cast<uint8_t>(m & ~a);
}

// Shifts and rotates: C from the bit shifted out, N and Z of the result.
A2_ALWAYS_INLINE uint8_t WithShiftResult(uint8_t& p, uint8_t result, unsigned carryOut) {
    p = static_cast<uint8_t>((p & ~(kFlagN | kFlagZ | kFlagC)) | kNegativeZeroTable[result] | carryOut);
    return result;
}
A2_ALWAYS_INLINE uint8_t ShiftLeft(uint8_t& p, uint8_t v) {
    return WithShiftResult(p, static_cast<uint8_t>(v << 1), v >> 7);
}
A2_ALWAYS_INLINE uint8_t ShiftRight(uint8_t& p, uint8_t v) { return WithShiftResult(p, v >> 1, v & 1); }
A2_ALWAYS_INLINE uint8_t RotateLeft(uint8_t& p, uint8_t v) {
    return WithShiftResult(p, static_cast<uint8_t>((v << 1) | (p & kFlagC)), v >> 7);
}
A2_ALWAYS_INLINE uint8_t RotateRight(uint8_t& p, uint8_t v) {
    return WithShiftResult(p, static_cast<uint8_t>((v >> 1) | ((p & kFlagC) << 7)), v & 1);
}

// INC and DEC: never decimal; C and V stay.
A2_ALWAYS_INLINE uint8_t Increment(uint8_t& p, uint8_t v) {
    auto result = static_cast<uint8_t>(v + 1);
    p = WithNegativeZero(p, result);
    return result;
}
A2_ALWAYS_INLINE uint8_t Decrement(uint8_t& p, uint8_t v) {
    auto result = static_cast<uint8_t>(v - 1);
    p = WithNegativeZero(p, result);
    return result;
}

}  // namespace a2
