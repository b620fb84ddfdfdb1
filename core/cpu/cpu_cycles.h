// The base cycle count of every opcode, laid out like InstructionTable: the
// R65C02 data sheet's counts, the undefined opcodes with those of the no-operations
// the chip runs for them. The instruction routines add what depends on the data:
// one cycle for an indexed read (and a shift or rotate by abs,X) that crosses a
// page, one for a taken branch and one more when it lands in another page, one for
// ADC and SBC in decimal mode. BRA's 3 counts its branch as taken already.
#pragma once
#include <cstdint>

namespace a2 {

// The emulated clock: 65 cycles a line, 262 lines, 17,030 cycles a frame.
inline constexpr uint64_t kCpuHz = 1'020'484;
// The timer tick from emulated time: about 128 a second of the emulated clock.
inline constexpr uint64_t kCyclesPerTick = (kCpuHz + 64) / 128;  // 7,973

// clang-format off
inline constexpr uint8_t CycleTable[256] = {
    //     x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
    /*0x*/ 7, 6, 2, 1, 5, 3, 5, 5, 3, 2, 2, 1, 6, 4, 6, 5,
    /*1x*/ 2, 5, 5, 1, 5, 4, 6, 5, 2, 4, 2, 1, 6, 4, 6, 5,
    /*2x*/ 6, 6, 2, 1, 3, 3, 5, 5, 4, 2, 2, 1, 4, 4, 6, 5,
    /*3x*/ 2, 5, 5, 1, 4, 4, 6, 5, 2, 4, 2, 1, 4, 4, 6, 5,
    /*4x*/ 6, 6, 2, 1, 3, 3, 5, 5, 3, 2, 2, 1, 3, 4, 6, 5,
    /*5x*/ 2, 5, 5, 1, 4, 4, 6, 5, 2, 4, 3, 1, 8, 4, 6, 5,
    /*6x*/ 6, 6, 2, 1, 3, 3, 5, 5, 4, 2, 2, 1, 6, 4, 6, 5,
    /*7x*/ 2, 5, 5, 1, 4, 4, 6, 5, 2, 4, 4, 1, 6, 4, 6, 5,
    /*8x*/ 3, 6, 2, 1, 3, 3, 3, 5, 2, 2, 2, 1, 4, 4, 4, 5,
    /*9x*/ 2, 6, 5, 1, 4, 4, 4, 5, 2, 5, 2, 1, 4, 5, 5, 5,
    /*Ax*/ 2, 6, 2, 1, 3, 3, 3, 5, 2, 2, 2, 1, 4, 4, 4, 5,
    /*Bx*/ 2, 5, 5, 1, 4, 4, 4, 5, 2, 4, 2, 1, 4, 4, 4, 5,
    /*Cx*/ 2, 6, 2, 1, 3, 3, 5, 5, 2, 2, 2, 1, 4, 4, 6, 5,
    /*Dx*/ 2, 5, 5, 1, 4, 4, 6, 5, 2, 4, 3, 1, 4, 4, 7, 5,
    /*Ex*/ 2, 6, 2, 1, 3, 3, 5, 5, 2, 2, 2, 1, 4, 4, 6, 5,
    /*Fx*/ 2, 5, 5, 1, 4, 4, 6, 5, 2, 4, 4, 1, 4, 4, 7, 5,
};
// clang-format on

}  // namespace a2
