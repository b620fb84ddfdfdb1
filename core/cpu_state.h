// Register model of the emulated 65C02.
#pragma once
#include <atomic>
#include <cstdint>

namespace a2 {

// Internal status layout: N Z attention B V I D C (bits 7..0).
enum StatusBit : uint8_t {
    kFlagC = 0x01,
    kFlagD = 0x02,
    kFlagI = 0x04,
    kFlagV = 0x08,
    kFlagB = 0x10,
    kAttentionBit = 0x20,
    kFlagZ = 0x40,
    kFlagN = 0x80,
};

// Bits of CpuState::attention. The processor's attention bit (bit 5 of P) is held
// apart from P so that another thread can set it with one atomic OR; the host bit
// asks the emulation thread to service host interrupts (ticks, scan codes) at the
// next instruction boundary. The tail tests both with one load.
enum AttentionWord : uint8_t {
    kCpuAttention = 0x01,
    kHostAttention = 0x02,
};

struct CpuState {
    uint8_t a = 0, x = 0, y = 0, s = 0xFF;
    uint8_t p = 0;       // internal layout; bit 5 is always 0 here (see attention)
    uint16_t pc = 0;     // fetched ahead: points past the opcode of the next instruction
    uint8_t opcode = 0;  // the selected routine, InstructionTable[opcode]
    std::atomic<uint8_t> attention{0};

    // P in the internal layout including the attention bit.
    uint8_t StatusWithAttention() const {
        return static_cast<uint8_t>(p | ((attention.load(std::memory_order_relaxed) & kCpuAttention) ? kAttentionBit : 0));
    }
    // Takes an internal-layout P including its attention bit.
    void SetStatusWithAttention(uint8_t value) {
        p = static_cast<uint8_t>(value & ~kAttentionBit);
        if (value & kAttentionBit)
            attention.fetch_or(kCpuAttention);
        else
            attention.fetch_and(static_cast<uint8_t>(~kCpuAttention));
    }
    void SetAttention() { attention.fetch_or(kCpuAttention); }
};

}  // namespace a2
