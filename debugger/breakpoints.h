// Breakpoints and tracing: the three attention handlers that lead into the
// debugger, and the arming and disarming of the breakpoint table.
#pragma once
#include <cstdint>
#include <optional>

namespace a2 {

struct Machine;

// Attention handlers of bits 0, 1 and 2.
void CheckBreakpoints(Machine& m);
void TraceStep(Machine& m);
void DebuggerEvent(Machine& m);

// Plants $0B for software breakpoints and fills the execute and memory lists,
// when the debugger gives the machine back.
void ArmBreakpoints(Machine& m);
// The pages the instruction loop watches, and whether it watches, as the
// execute and memory lists ask.
void WatchListedPages(Machine& m);
// Puts every planted byte back and empties the lists, when the debugger takes
// the machine; the temporary breakpoint is deleted.
void DisarmBreakpoints(Machine& m);

// The lowest-numbered user breakpoint in use, of the software or execute kind,
// at address.
struct BreakpointMark {
    uint8_t number;
    bool enabled;
};
std::optional<BreakpointMark> FindBreakpointAt(const Machine& m, uint16_t address);

}  // namespace a2
