// Which processor the instruction stream is, fixed for the run.
#pragma once
#include <cstdint>

namespace a2 {

enum class CpuChip : uint8_t {
    Debug,    // the debugging processor: every undefined opcode enters the debugger
    W65C02,   // the WDC W65C02S as its data sheet gives it
    Nmos6502, // the NMOS 6502 of the Apple ][ and ][+, undocumented opcodes included
};

}  // namespace a2
