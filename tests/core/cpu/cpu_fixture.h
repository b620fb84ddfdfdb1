// A machine with plain RAM everywhere below the ROM, for running short 65C02
// programs. A program ends with an undefined opcode (kStop): its debugger event
// stops the run at the next instruction boundary instead of entering a debugger.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "core/cpu/cpu.h"
#include "core/machine.h"
#include "core/cpu/status_tables.h"

namespace a2::test {

inline constexpr uint8_t kStop = 0xDB;  // a 1-byte undefined opcode

class CpuTest : public ::testing::Test {
protected:
    CpuTest() {
        m.memory.apple = MapAppleMemory();
        for (auto& routine : m.memory.pageWrite)
            if (routine == nullptr) routine = PlainWrite;  // the video pages
        // Both stop the run and leave their event pending for inspection.
        m.attention.handlers[2] = [](Machine& machine) { machine.host.quitRequested = true; };
        m.attention.handlers[7] = [](Machine& machine) { machine.host.quitRequested = true; };
        // A stray run into cleared memory executes BRK; its vector leads to a stop.
        Place(0xFFF8, {kStop});
        Place(0xFFFE, {0xF8, 0xFF});
    }

    void Place(uint16_t at, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) m.Ram()[at++] = b;
    }

    // Runs from start until a handler asks to stop.
    void Run(uint16_t start) {
        m.host.quitRequested = false;
        SetProgramCounter(m, start);
        RunInstructions(m);
    }
    // Places a program at $0300 and runs it.
    void RunProgram(std::initializer_list<uint8_t> bytes) {
        Place(0x0300, bytes);
        Run(0x0300);
    }

    // Where the run stopped: the address right after the stopping instruction.
    uint16_t StopAddress() const { return CurrentInstructionAddress(m.cpu.pc); }
    // Sets P from its architectural form, as the debugger enters it.
    void SetStatus(uint8_t architectural) {
        m.cpu.p = static_cast<uint8_t>(StatusInTable[architectural] & ~kAttentionBit);
    }
    // P as the program would push it.
    uint8_t Status() const { return StatusOutTable[m.cpu.p | kAttentionBit]; }
    bool DebuggerEventPending() const { return (m.attention.flags.load() & kEventDebugger) != 0; }

    Machine m;
};

// Architectural flag bits, as PHP pushes them.
inline constexpr uint8_t kN = 0x80, kV = 0x40, kD = 0x08, kI = 0x04, kZ = 0x02, kC = 0x01;

}  // namespace a2::test
