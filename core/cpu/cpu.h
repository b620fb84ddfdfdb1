// The 65C02 instruction stream: reset, the fetch-and-dispatch tail and the
// rules by which handlers and the debugger change the live registers.
#pragma once
#include <cstdint>

namespace a2 {

struct Machine;

// A = X = Y = 0, S = $FF, P = 0 (attention bit too), PC = the word at $FFFC.
void CpuReset(Machine& m);

// Steps 1-2 of the tail: fetch the opcode at PC from AppleMemory, advance PC
// and select its routine.
void FetchNextInstruction(Machine& m);

// Makes execution continue at target: PC = target, then fetch and select.
void SetProgramCounter(Machine& m, uint16_t target);

// The address of the instruction about to run.
inline uint16_t CurrentInstructionAddress(uint16_t fetchPosition) { return static_cast<uint16_t>(fetchPosition - 1); }

// The instruction log's records around an attention pass, from the live
// registers: the one about to run begins, the one that ran is completed.
void BeginLoggedInstruction(Machine& m);
void CompleteLoggedInstruction(Machine& m);

// Runs the selected routine and the instruction stream from there. Returns only
// when the host asks the machine to stop (host.quitRequested) at an instruction
// boundary; the exit event ends it through ShutDown. It runs the loop built for
// the features CpuState::loopFeatures asks for, changing loops at the attention
// pass where they change.
void RunInstructions(Machine& m);

}  // namespace a2
