// The data operations of the 65C02 on register values. Inside the instruction loop
// the status is held split up (LiveFlags), so that setting a flag is a copy rather
// than a merge into one byte that every instruction would have to wait for.
#pragma once
#include <cstdint>

#include "core/cpu_state.h"

#define A2_ALWAYS_INLINE [[gnu::always_inline]] inline

namespace a2 {

struct LiveFlags {
    // N and Z from one value, the last result most of the time, so that setting
    // both is one copy: N = bit 7 or bit 15, Z = (bits 0-7 are 0). Bit 15 holds
    // an N that the low byte does not show (after BIT, PLP, RTI).
    unsigned nz;
    unsigned carry;    // C: 0 or 1
    uint8_t overflow;  // V = bit 7 of this value
    uint8_t modes;     // D, I and B in their internal positions; nothing else

    // P in the internal layout, attention bit clear.
    A2_ALWAYS_INLINE uint8_t Pack() const {
        return static_cast<uint8_t>((Negative() ? kFlagN : 0) | (NonZero() ? 0 : kFlagZ) | ((overflow & 0x80) >> 4) |
                                    carry | modes);
    }
    A2_ALWAYS_INLINE void Unpack(uint8_t p) {
        nz = ((p & kFlagZ) ? 0u : 1u) | ((p & kFlagN) ? 0x8000u : 0u);
        carry = p & kFlagC;
        overflow = static_cast<uint8_t>((p & kFlagV) << 4);
        modes = p & (kFlagD | kFlagI | kFlagB);
    }
    A2_ALWAYS_INLINE void SetNZ(uint8_t value) { nz = value; }
    A2_ALWAYS_INLINE bool Negative() const { return (nz & 0x8080) != 0; }
    A2_ALWAYS_INLINE bool NonZero() const { return (nz & 0xFF) != 0; }
    // Z from value, N left as it was.
    A2_ALWAYS_INLINE void SetZ(uint8_t value) { nz = value | (Negative() ? 0x8000u : 0u); }
};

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
A2_ALWAYS_INLINE uint8_t AddWithCarry(LiveFlags& f, uint8_t a, uint8_t m) {
    unsigned sum = a + m + f.carry;
    auto result = static_cast<uint8_t>(sum);
    f.overflow = (a ^ result) & (m ^ result);
    unsigned carryOut = sum >> 8;
    if (f.modes & kFlagD) [[unlikely]]
        result = DecimalAdd(a, m, f.carry, carryOut);
    f.carry = carryOut;
    f.SetNZ(result);
    return result;
}

// SBC, computed as a + ~m + carry. V comes from the binary difference in both modes.
A2_ALWAYS_INLINE uint8_t SubtractWithBorrow(LiveFlags& f, uint8_t a, uint8_t m) {
    unsigned sum = a + static_cast<uint8_t>(~m) + f.carry;
    auto result = static_cast<uint8_t>(sum);
    f.overflow = (a ^ m) & (a ^ result);
    unsigned carryOut = sum >> 8;
    if (f.modes & kFlagD) [[unlikely]]
        result = DecimalSubtract(a, m, static_cast<int>(1 - f.carry), carryOut);
    f.carry = carryOut;
    f.SetNZ(result);
    return result;
}

// CMP, CPX, CPY: always binary; V stays.
A2_ALWAYS_INLINE void Compare(LiveFlags& f, uint8_t reg, uint8_t m) {
    f.SetNZ(static_cast<uint8_t>(reg - m));
    f.carry = reg >= m ? 1 : 0;
}

// BIT with a memory operand: N and V from the operand, Z from A AND M.
A2_ALWAYS_INLINE void BitTest(LiveFlags& f, uint8_t a, uint8_t m) {
    f.nz = (a & m) | (m & 0x80u) << 8;
    f.overflow = static_cast<uint8_t>(m << 1);
}

// BIT immediate, TSB and TRB: only Z, from A AND M.
A2_ALWAYS_INLINE void TestZero(LiveFlags& f, uint8_t a, uint8_t m) { f.SetZ(a & m); }
A2_ALWAYS_INLINE uint8_t TestAndSet(LiveFlags& f, uint8_t a, uint8_t m) {
    TestZero(f, a, m);
    return static_cast<uint8_t>(m | a);
}
A2_ALWAYS_INLINE uint8_t TestAndReset(LiveFlags& f, uint8_t a, uint8_t m) {
    TestZero(f, a, m);
    return static_cast<uint8_t>(m & ~a);
}

// Shifts and rotates: C from the bit shifted out, N and Z of the result.
A2_ALWAYS_INLINE uint8_t WithShiftResult(LiveFlags& f, uint8_t result, unsigned carryOut) {
    f.carry = carryOut;
    f.SetNZ(result);
    return result;
}
A2_ALWAYS_INLINE uint8_t ShiftLeft(LiveFlags& f, uint8_t v) {
    return WithShiftResult(f, static_cast<uint8_t>(v << 1), v >> 7);
}
A2_ALWAYS_INLINE uint8_t ShiftRight(LiveFlags& f, uint8_t v) { return WithShiftResult(f, v >> 1, v & 1); }
A2_ALWAYS_INLINE uint8_t RotateLeft(LiveFlags& f, uint8_t v) {
    return WithShiftResult(f, static_cast<uint8_t>((v << 1) | f.carry), v >> 7);
}
A2_ALWAYS_INLINE uint8_t RotateRight(LiveFlags& f, uint8_t v) {
    return WithShiftResult(f, static_cast<uint8_t>((v >> 1) | (f.carry << 7)), v & 1);
}

// INC and DEC: never decimal; C and V stay.
A2_ALWAYS_INLINE uint8_t Increment(LiveFlags& f, uint8_t v) {
    auto result = static_cast<uint8_t>(v + 1);
    f.SetNZ(result);
    return result;
}
A2_ALWAYS_INLINE uint8_t Decrement(LiveFlags& f, uint8_t v) {
    auto result = static_cast<uint8_t>(v - 1);
    f.SetNZ(result);
    return result;
}

}  // namespace a2
