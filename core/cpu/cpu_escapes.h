// The ways an emulated program leaves the instruction stream: the undefined opcodes
// and the host routines that opcode $42 selects when CpuTypeMixed is set.
#pragma once
#include <cstdint>

namespace a2 {

struct Machine;

// What an undefined opcode does besides skipping its operands: raises the debugger
// event and the processor's attention bit, so the debugger is entered right after it.
void UndefinedOpcode(Machine& m);

// STP or JAM, the registers stored with PC past the opcode: the processor
// stands on it (m.cpu.stopped) until a reset, while emulated time runs on to
// the deadline; the first time the debugger shows it.
void StopProcessor(Machine& m);

// WAI, the registers stored with PC past the opcode. False when the interrupt
// line is low already: the processor goes on after the WAI (with I clear the
// boundary after it takes the interrupt, with I set the program goes on, as on
// the W65C02S). Otherwise it waits (m.cpu.waiting), standing on the WAI:
// while a card holds or will hold the line, or looks at its host end on the
// ticks, emulated time passes up to the line's fall (the deadline's events
// running on the way, a cycle at least each time), never past it: at the fall
// the WAI runs once more and ends, so that the interrupt is taken after it and
// returns there. With neither nothing in the machine could end the wait:
// the host sleeps until the wait ends (m.cpu.waiting cleared) or the
// debugger, reset or exit event is pending (F9, a reset, the exit), whose
// dispatch the attention bit then asks for.
bool WaitForInterrupt(Machine& m);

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
