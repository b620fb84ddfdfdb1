// The data operations of the 65C02 on register values. Inside the instruction loop
// the status is held split up (LiveFlags), so that setting a flag is a copy rather
// than a merge into one byte that every instruction would have to wait for.
#pragma once
#include <cstdint>

#include "core/cpu/cpu_state.h"
#include "core/cpu/decimal_tables.h"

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
    // Z from value, N left as it was: bit 7 of value must not reach the low byte,
    // where it would read as N.
    A2_ALWAYS_INLINE void SetZ(uint8_t value) { nz = (value != 0 ? 1u : 0u) | (Negative() ? 0x8000u : 0u); }
};

inline constexpr const DecimalTables& kDebugDecimal = kDecimalTables[static_cast<int>(CpuChip::Debug)];
inline constexpr const DecimalTables& kNmosDecimal = kDecimalTables[static_cast<int>(CpuChip::Nmos6502)];

// C, N and Z from a decimal table entry; its result returned.
A2_ALWAYS_INLINE uint8_t TakeDecimalOutcome(LiveFlags& f, unsigned entry) {
    f.carry = (entry >> 8) & 1;
    f.nz = ((entry & kDecimalZero) ? 0u : 1u) | (entry & kDecimalNegative) << 5;
    return static_cast<uint8_t>(entry);
}

// The same where N and Z are those of the result, as on all but the 6502.
A2_ALWAYS_INLINE uint8_t TakeResultDecimalOutcome(LiveFlags& f, unsigned entry) {
    f.carry = (entry >> 8) & 1;
    auto result = static_cast<uint8_t>(entry);
    f.SetNZ(result);
    return result;
}

// ADC and SBC. In decimal mode the debugging processor computes V as in binary
// mode, from the binary sum, so that it means the same thing in both modes; the
// chips do as they do (core/decimal_tables.h).
A2_ALWAYS_INLINE uint8_t AddWithCarry(LiveFlags& f, uint8_t a, uint8_t m,
                                      const DecimalTables& decimal = kDebugDecimal) {
    unsigned sum = a + m + f.carry;
    f.overflow = static_cast<uint8_t>((a ^ sum) & (m ^ sum));
    if (f.modes & kFlagD) [[unlikely]] {
        unsigned entry = decimal.sums[DecimalIndex(a, m, sum)];
        if (&decimal != &kDebugDecimal) {
            unsigned overflowSign = (entry & kDecimalOverflowSign) >> 2;
            f.overflow = static_cast<uint8_t>((a ^ overflowSign) & (m ^ overflowSign));
        }
        if (&decimal == &kNmosDecimal) return TakeDecimalOutcome(f, entry);
        return TakeResultDecimalOutcome(f, entry);
    }
    f.carry = sum >> 8;
    auto result = static_cast<uint8_t>(sum);
    f.SetNZ(result);
    return result;
}

// SBC, computed as a + ~m + carry. V comes from the binary difference in both
// modes, on every processor.
A2_ALWAYS_INLINE uint8_t SubtractWithBorrow(LiveFlags& f, uint8_t a, uint8_t m,
                                            const DecimalTables& decimal = kDebugDecimal) {
    unsigned notM = m ^ 0xFFu;
    unsigned sum = a + notM + f.carry;
    f.overflow = static_cast<uint8_t>((a ^ m) & (a ^ sum));
    if (f.modes & kFlagD) [[unlikely]] {
        unsigned entry = decimal.differences[DecimalIndex(a, notM, sum)];
        if (&decimal == &kNmosDecimal) return TakeDecimalOutcome(f, entry);
        return TakeResultDecimalOutcome(f, entry);
    }
    f.carry = sum >> 8;
    auto result = static_cast<uint8_t>(sum);
    f.SetNZ(result);
    return result;
}

// CMP, CPX, CPY: always binary; V stays.
// C is bit 8 of reg + $100 - m: set exactly when reg >= m.
A2_ALWAYS_INLINE void Compare(LiveFlags& f, uint8_t reg, uint8_t m) {
    unsigned difference = reg + 0x100u - m;
    f.SetNZ(static_cast<uint8_t>(difference));
    f.carry = difference >> 8;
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
