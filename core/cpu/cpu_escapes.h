// The ways an emulated program leaves the instruction stream: the undefined opcodes
// and the host routines that opcode $42 selects when CpuTypeMixed is set.
#pragma once
#include <cstdint>

namespace a2 {

struct Machine;

// What an undefined opcode does besides skipping its operands: raises the debugger
// event and the processor's attention bit, so the debugger is entered right after it.
void UndefinedOpcode(Machine& m);

// STP or JAM has stopped the processor (m.cpu.stopped): the debugger shows it.
void ProcessorStopped(Machine& m);

// WAI, with m.cpu.waiting set and the registers stored, when no card holds or
// will hold the interrupt line and none looks at its host end on the ticks: the
// host sleeps until the wait ends (m.cpu.waiting cleared) or the debugger,
// reset or exit event is pending (F9, a reset, the exit), whose dispatch the
// attention bit then asks for.
void WaitForInterrupt(Machine& m);

enum HostRoutineNumber : uint8_t {
    kHostNothing = 0x00,
    kHostExit = 0x01,          // ends the run through the exit event
    kHostWriteConsole = 0x02,  // writes A to the host's console (standard output), for test programs
};

// Runs host routine `number` of the fixed table with the registers held in m.cpu,
// which it may change. A number outside the table counts as an undefined opcode.
// Emulated memory is never run as host code.
void RunHostRoutine(Machine& m, uint8_t number);

}  // namespace a2
