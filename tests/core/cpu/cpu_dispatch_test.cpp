#include <chrono>
#include <thread>

#include "core/host_interrupts.h"
#include "core/startup.h"
#include "tests/core/cpu/cpu_fixture.h"

namespace a2::test {
namespace {

constexpr uint8_t kEventReserved3 = 0x08;

// A handler sees the registers stored at the boundary (PC past the fetched opcode)
// and the processor continues with whatever it leaves there.
TEST_F(CpuTest, HandlersSeeAndChangeTheLiveRegisters) {
    m.attention.handlers[3] = [](Machine& machine) {
        ClearEvent(machine, kEventReserved3);
        machine.Ram()[0x20] = static_cast<uint8_t>(machine.cpu.pc);
        machine.Ram()[0x21] = static_cast<uint8_t>(machine.cpu.pc >> 8);
        machine.Ram()[0x22] = machine.cpu.opcode;
        machine.cpu.a = static_cast<uint8_t>(machine.cpu.x + 1);
        SetProgramCounter(machine, 0x0400);
    };
    Place(0x0400, {0x85, 0x10, kStop});  // STA $10
    RaiseEvent(m, kEventReserved3);
    m.cpu.SetAttention();
    RunProgram({0xA2, 0x42, 0xEA, kStop});  // LDX #$42, then the pass before the NOP
    EXPECT_EQ(m.Ram()[0x20] | m.Ram()[0x21] << 8, 0x0303);
    EXPECT_EQ(m.Ram()[0x22], 0xEA);
    EXPECT_EQ(m.Ram()[0x10], 0x43);
    EXPECT_EQ(StopAddress(), 0x0403);
}

TEST_F(CpuTest, ProgramExitLeavesTheRunWithTheRegistersStored) {
    InstallAttentionHandlers(m);
    m.run.cpuTypeMixed = true;
    Place(0x0300, {0xA9, 0x5A, 0x42, 0x01, 0xEA});
    SetProgramCounter(m, 0x0300);
    EXPECT_THROW(RunInstructions(m), ProgramExit);
    EXPECT_EQ(m.cpu.a, 0x5A);
    EXPECT_EQ(m.cpu.pc, 0x0305);
    EXPECT_EQ(m.cpu.opcode, 0xEA);
}

// BRA $FE loops on itself until the host, on another thread, asks to stop.
TEST_F(CpuTest, HostQuitEndsAnEndlessLoopAtABoundary) {
    Place(0x0300, {0x80, 0xFE});
    SetProgramCounter(m, 0x0300);
    std::thread host([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        PostQuit(m);
    });
    RunInstructions(m);
    host.join();
    EXPECT_EQ(m.cpu.pc, 0x0301);
    EXPECT_EQ(m.cpu.opcode, 0x80);
}

}  // namespace
}  // namespace a2::test
