// The execution trace: one line per instruction run, the cycle it began at, its
// address, bytes and unassembled text (with labels), then the registers as it
// left them; the source lines of the debug files between them when asked. The instruction loop records each instruction compactly
// (Machine::log); the records are formatted only when they are written, in
// large blocks as the buffer fills, or, keeping the last N in a ring, when the
// program ends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/cpu/instruction_log.h"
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
    size_t ringSize = 0;            // 0: every line is written, a block at a time
    // A line naming the source line ("count.c:12") before each instruction
    // whose source line is not the last one named.
    bool showSource = false;
    int32_t lastSourceLine = -1;  // the last one named
    bool on = false;
    // The loop's records: a ring of ringSize completed ones and the one running,
    // or a block written whenever it is full.
    std::vector<LoggedInstruction> records;
    size_t position = 0;  // of the running record while the trace is off
    bool wrapped = false;  // the ring has been filled once
};

// Before the run, ringSize set: takes the memory of the records, so that no
// start of the trace can fail for it; false when the host cannot give it.
bool HoldExecutionTraceRecords(Machine& m);
// Emulation thread, between two instructions or while the debugger has control:
// the trace begins with the instruction about to run.
void StartExecutionTrace(Machine& m);
// The lines of the instructions that ran are written (kept, for a ring).
void StopExecutionTrace(Machine& m);
// When the program has ended: the ring, oldest first.
void FinishExecutionTrace(Machine& m);

TraceRecord TraceRecordOf(const LoggedInstruction& logged);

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
// The same line, in place of what line held (its capacity is kept).
void FormatTraceLine(const TraceRecord& record, const SymbolTable& symbols, std::string& line,
                     const OpcodeTableArray& opcodes = OpcodeTable);

}  // namespace a2
