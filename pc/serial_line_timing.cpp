#include "pc/serial_line_timing.h"

#include "core/cpu/cpu_cycles.h"

namespace a2 {

namespace {

constexpr uint64_t kUartClockHz = 115'200;  // the bit rate at divisor 1

}  // namespace

uint64_t CharacterCycles(const LineFormat& format) {
    uint64_t bits = 1 + format.dataBits + (format.parity == Parity::None ? 0 : 1) + format.stopBits;
    return (kCpuHz * format.divisor * bits + kUartClockHz / 2) / kUartClockHz;
}

}  // namespace a2
