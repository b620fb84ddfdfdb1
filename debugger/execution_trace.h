// The execution trace: one line per instruction run, the cycle it began at, its
// address, bytes and unassembled text (with labels), then the registers as it
// left them. Lines are
// written as the instructions run, or the last N are kept in a ring and written
// when the program ends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/trace_output.h"
#include "debugger/unassembler.h"

namespace a2 {

struct Machine;
class SymbolTable;

struct TraceRecord {
    uint64_t cycle = 0;  // when the instruction began, counted from power-on
    uint16_t address = 0;
    uint8_t bytes[3] = {};
    uint8_t a = 0, x = 0, y = 0, p = 0, s = 0;  // after the instruction; P in the 65C02's layout
};

struct ExecutionTrace {
    TraceOutput* output = nullptr;  // none: no trace can be started
    size_t ringSize = 0;            // 0: each line is written as its instruction ends
    bool on = false;
    bool recording = false;  // `running` is the instruction about to run or running
    TraceRecord running;
    std::vector<TraceRecord> ring;  // once full, the oldest at ringNext
    size_t ringNext = 0;
};

// Emulation thread, between two instructions or while the debugger has control:
// the trace begins with the instruction about to run.
void StartExecutionTrace(Machine& m);
// The instruction that ran last is written with the registers as they are now.
void StopExecutionTrace(Machine& m);
// The instruction that ran last is written with the registers as it left them;
// the debugger calls it as it takes control, before its commands change them.
void CompleteTracedInstruction(Machine& m);
// The attention handler of the trace: writes the instruction that ran and takes
// the one about to run. Also run when the debugger gives the machine back, as
// its commands may have moved the PC.
void ExecutionTraceStep(Machine& m);
// When the program has ended: the last instruction if it ran, then the ring,
// oldest first.
void FinishExecutionTrace(Machine& m);

// The columns of a line: the cycle count right-aligned in kTraceCycleWidth (a
// count of more digits widens it, up to the 20 of any 64-bit count), then two
// blanks, the address, two blanks, the instruction's bytes; the unassembled text
// at kTraceTextColumn and the registers at kTraceRegisterColumn, or two blanks
// after a longer text. Columns are counted for a count of kTraceCycleWidth digits.
inline constexpr size_t kTraceCycleWidth = 10;
inline constexpr size_t kTraceCycleDigits = 20;
inline constexpr size_t kTraceFieldGap = 2;
inline constexpr size_t kTraceTextColumn = kTraceCycleWidth + kTraceFieldGap + 4 + kTraceFieldGap + 8 + kTraceFieldGap;
inline constexpr size_t kTraceRegisterColumn = 54;
// Unassembled as the given processor's opcodes.
std::string TraceLine(const TraceRecord& record, const SymbolTable& symbols,
                      const OpcodeTableArray& opcodes = OpcodeTable);

}  // namespace a2
