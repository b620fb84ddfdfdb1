// X, G, T and P: giving the machine back, at full speed or one traced
// instruction at a time.
#include "core/attention.h"
#include "core/cpu/cpu_state.h"
#include "core/machine.h"
#include "debugger/commands/command_arguments.h"
#include "debugger/expression.h"
#include "debugger/register_snapshot.h"

namespace a2 {

namespace {

constexpr uint8_t kJsrOpcode = 0x20;
constexpr uint8_t kJsrLength = 3;

// "=address": a new PC, fetched again.
bool ReadNewPc(Machine& m) {
    ExpressionResult e = EvaluateExpression(m);
    if (!e.IsValue()) return false;
    SetSnapshotPc(m, e.value);
    return true;
}

// The temporary breakpoint of G and P; false when it is already in use.
bool PlantTemporaryBreakpoint(Machine& m, uint16_t address) {
    BreakpointRecord& r = m.debugger.breakpoints[kTemporaryBreakpoint];
    if (r.flags & kBreakpointInUse) return false;
    r.flags = kBreakpointInUse | kBreakpointEnabled | kSoftwareBreakpoint;
    r.address = address;
    return true;
}

CommandResult StartTrace(Machine& m, uint16_t count) {
    m.debugger.traceCount = count;  // 0 runs 65536 instructions
    RaiseEvent(m, kEventTrace);
    m.debugger.snapshot.status |= kAttentionBit;
    return CommandResult::Step;
}

// What follows the command word: an optional "=address" (also after blanks,
// and again after a count's place), then at most one expression.
struct Argument {
    bool fine = true;
    ExpressionResult expression;
};

Argument ReadArgument(Machine& m, uint8_t delimiterCode) {
    StepBackOnDigit(m, delimiterCode);
    if ((delimiterCode & kEqualsFollows) && !ReadNewPc(m)) return {false, {}};
    for (;;) {
        ExpressionResult e = EvaluateExpression(m);
        if (!e.IsNoneAtClass(kClassEquals)) return {!e.IsError() && (e.IsValue() || e.IsNoneAtEnd()), e};
        ++m.debugger.line.position;
        if (!ReadNewPc(m)) return {false, {}};
    }
}

}  // namespace

CommandResult ExecuteCommand(Machine&, uint8_t) { return CommandResult::Resume; }

CommandResult GoCommand(Machine& m, uint8_t delimiterCode) {
    Argument a = ReadArgument(m, delimiterCode);
    if (!a.fine) return PrintUsage(m, CommandNumber::Go);
    if (a.expression.IsValue() && !PlantTemporaryBreakpoint(m, a.expression.value))
        return PrintUsage(m, CommandNumber::Go);
    return CommandResult::Resume;
}

CommandResult TraceCommand(Machine& m, uint8_t delimiterCode) {
    Argument a = ReadArgument(m, delimiterCode);
    if (!a.fine) return PrintUsage(m, CommandNumber::Trace);
    return StartTrace(m, a.expression.IsValue() ? a.expression.value : 1);
}

CommandResult ProceedCommand(Machine& m, uint8_t delimiterCode) {
    Argument a = ReadArgument(m, delimiterCode);
    if (!a.fine) return PrintUsage(m, CommandNumber::Proceed);
    if (a.expression.IsValue()) return StartTrace(m, a.expression.value);
    uint16_t pc = SnapshotPc(m.debugger.snapshot);
    if (m.Ram()[pc] != kJsrOpcode) return StartTrace(m, 1);
    // Over a subroutine call: run all of it and stop after it.
    if (!PlantTemporaryBreakpoint(m, static_cast<uint16_t>(pc + kJsrLength)))
        return PrintUsage(m, CommandNumber::Proceed);
    return CommandResult::Resume;
}

}  // namespace a2
