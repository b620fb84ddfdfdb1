// The instructions run, as the instruction loop itself records them while the
// execution trace is on: compact records, formatted only when they are written.
#pragma once
#include <cstdint>

#include "core/cpu/cpu_alu.h"
#include "core/cpu/status_tables.h"

namespace a2 {

struct Machine;

struct LoggedInstruction {
    uint64_t cycle;     // when it began, counted from power-on
    uint16_t address;
    uint8_t bytes[3];   // as they stood when it began
    uint8_t a, x, y, s; // as it left them
    // P as it left it, in the loop's split form: packed only when written.
    uint16_t nz;
    uint8_t carry, overflow, modes;

    uint8_t Status() const {
        LiveFlags f{nz, carry, overflow, modes};
        return StatusOutTable[f.Pack() | kAttentionBit];
    }
};

// While the loop records, `next` is the record of the instruction about to
// run: its start is filled in, its registers are filled in once it has run.
struct InstructionLog {
    LoggedInstruction* next = nullptr;
    LoggedInstruction* end = nullptr;
    // Called when the record after a completed one would be `end`: sets `next`
    // to where recording goes on.
    void (*full)(Machine&) = nullptr;
};

}  // namespace a2
