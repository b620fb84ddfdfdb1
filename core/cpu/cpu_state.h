// Register model of the emulated 65C02.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/cpu/cpu_cycles.h"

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
// apart from P; the host bit asks the emulation thread to service host interrupts
// (ticks, scan codes) at an instruction boundary. Other threads set only the host
// bit, which the instruction stream looks at whenever it meets its deadline, and
// that is never more than a tick's cycles away.
enum AttentionWord : uint8_t {
    kCpuAttention = 0x01,
    kHostAttention = 0x02,
};

// The instruction loop's optional work (CpuState::loopFeatures); the loop
// without any is the fastest.
enum LoopFeature : uint8_t {
    kLoopWatch = 0x01,   // MemoryMap::codeWatch and dataWatch looked at
    kLoopRecord = 0x02,  // every instruction recorded in Machine::log
};

struct CpuState {
    uint8_t a = 0, x = 0, y = 0, s = 0xFF;
    uint8_t p = 0;       // internal layout; bit 5 is always 0 here (see attention)
    uint16_t pc = 0;     // fetched ahead: points past the opcode of the next instruction
    uint8_t opcode = 0;  // the selected routine, InstructionTable[opcode]
    std::atomic<uint8_t> attention{0};
    uint8_t loopFeatures = 0;  // LoopFeature bits; changed only at instruction boundaries
    // The breakpoint check has seen the next instruction (or the debugger resumes
    // at it): its accesses to watched pages go ahead. The attention pass after
    // it clears this.
    bool watchPassed = false;
    // STP or JAM ran: the processor stands on it until a reset. The window's
    // title reads it too.
    std::atomic<bool> stopped{false};
    // WAI ran and waits for an interrupt: whatever ends the wait (an interrupt
    // line) clears it, and the processor goes on after the WAI.
    std::atomic<bool> waiting{false};

    // Emulated time. The instruction stream counts each instruction's cycles off
    // a budget that runs out at the deadline; at the first instruction boundary
    // at or after it, it enters the attention dispatcher. While it runs,
    // the live budget is in the loop's registers; it is stored here before any
    // page routine is called, so Cycles() is right inside one too. Emulation
    // thread only.
    // The budget counts down to -1 at the deadline, so that the tail's test is
    // the sign of the subtraction.
    uint64_t deadline = kCyclesPerTick;
    int64_t budget = static_cast<int64_t>(kCyclesPerTick) - 1;

    // Cycles run since power-on.
    uint64_t Cycles() const { return deadline - 1 - static_cast<uint64_t>(budget); }
    // The budget is counted to the new deadline, which may lie in the past.
    void SetDeadline(uint64_t cycle) {
        uint64_t now = Cycles();
        deadline = cycle;
        budget = static_cast<int64_t>(cycle - 1 - now);
    }

    // P in the internal layout including the attention bit.
    uint8_t StatusWithAttention() const {
        return static_cast<uint8_t>(p | ((attention.load(std::memory_order_relaxed) & kCpuAttention) ? kAttentionBit : 0));
    }
    // Takes an internal-layout P including its attention bit.
    void SetStatusWithAttention(uint8_t value) {
        p = static_cast<uint8_t>(value & ~kAttentionBit);
        if (value & kAttentionBit)
            SetAttention();
        else
            attention.fetch_and(static_cast<uint8_t>(~kCpuAttention));
    }
    // Emulation thread: the dispatcher runs at the next instruction boundary.
    void SetAttention() {
        attention.fetch_or(kCpuAttention);
        SetDeadline(Cycles());
    }
};

}  // namespace a2
