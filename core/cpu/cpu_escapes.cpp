#include "core/cpu/cpu_escapes.h"

#include <algorithm>
#include <iterator>

#include "core/attention.h"
#include "core/console_sink.h"
#include "core/host_interrupts.h"
#include "core/irq_line.h"
#include "core/machine.h"

namespace a2 {

namespace {

// The event's handler runs right after the current instruction.
void RaiseProcessorEvent(Machine& m, uint8_t event) {
    RaiseEvent(m, event);
    m.cpu.SetAttention();
}

void DoNothing(Machine&) {}
void RequestExit(Machine& m) { RaiseProcessorEvent(m, kEventExit); }
void WriteAccumulatorToConsole(Machine& m) {
    if (m.platform.console) m.platform.console->Write(&m.cpu.a, 1);
}

using HostRoutine = void (*)(Machine&);

// Indexed by HostRoutineNumber.
constexpr HostRoutine HostRoutineTable[] = {DoNothing, RequestExit, WriteAccumulatorToConsole};

// Emulated time runs on to `until`, or a cycle on where that has come already.
void IdleUntil(Machine& m, uint64_t until) {
    CpuState& c = m.cpu;
    c.budget = static_cast<int64_t>(c.deadline - 1 - std::max(until, c.Cycles() + 1));
}

}  // namespace

void UndefinedOpcode(Machine& m) { RaiseProcessorEvent(m, kEventDebugger); }

void StopProcessor(Machine& m) {
    m.cpu.pc = static_cast<uint16_t>(m.cpu.pc - 1);
    if (!m.cpu.stopped.exchange(true)) RaiseProcessorEvent(m, kEventDebugger);
    IdleUntil(m, m.cpu.deadline);
}

bool WaitForInterrupt(Machine& m) {
    CpuState& c = m.cpu;
    uint64_t now = c.Cycles();
    uint64_t line = m.irq.earliest;
    if (line <= now) {
        c.waiting = false;
        c.SetDeadline(now);  // the boundary after the WAI looks at the line
        return false;
    }
    c.waiting = true;
    if (line != IrqLine::kNever || m.slots.tickingSlots) {
        // Never past the fall: there the WAI runs once more and ends its wait, so
        // that the interrupt is taken after it and returns there.
        IdleUntil(m, std::min(c.deadline, line));
    } else {
        // Breakpoints and traces wait with the processor; these do not.
        constexpr uint8_t kWaking = kEventDebugger | kEventReset | kEventExit;
        WaitForHost(m, [&m] { return !m.cpu.waiting || (m.attention.flags.load() & kWaking) != 0; });
        if (m.attention.flags.load() != 0) c.SetAttention();
        IdleUntil(m, c.deadline);
    }
    if (c.waiting) c.pc = static_cast<uint16_t>(c.pc - 1);
    return true;
}

void RunHostRoutine(Machine& m, uint8_t number) {
    if (number < std::size(HostRoutineTable))
        HostRoutineTable[number](m);
    else
        UndefinedOpcode(m);
}

}  // namespace a2
