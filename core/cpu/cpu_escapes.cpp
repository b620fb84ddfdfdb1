#include "core/cpu/cpu_escapes.h"

#include <iterator>

#include "core/attention.h"
#include "core/console_sink.h"
#include "core/host_interrupts.h"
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

}  // namespace

void UndefinedOpcode(Machine& m) { RaiseProcessorEvent(m, kEventDebugger); }

void ProcessorStopped(Machine& m) { RaiseProcessorEvent(m, kEventDebugger); }

void WaitForInterrupt(Machine& m) {
    // Breakpoints and traces wait with the processor; these do not.
    constexpr uint8_t kWaking = kEventDebugger | kEventReset | kEventExit;
    auto ended = [&m] { return !m.cpu.waiting || (m.attention.flags.load() & kWaking) != 0; };
    WaitForHost(m, ended);
    if (m.attention.flags.load() != 0) m.cpu.SetAttention();
}

void RunHostRoutine(Machine& m, uint8_t number) {
    if (number < std::size(HostRoutineTable))
        HostRoutineTable[number](m);
    else
        UndefinedOpcode(m);
}

}  // namespace a2
