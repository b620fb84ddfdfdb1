// The debugger's variables, which live from one entry to the next.
#pragma once
#include <cstdint>

namespace a2 {

struct DebuggerState {
    uint16_t dumpAddress = 0;
    uint16_t unassembleAddress = 0;
    uint16_t firstShownAddress = 0xFFFF;
    uint16_t defaultRadix = 16;
    uint16_t traceCount = 0;
};

}  // namespace a2
