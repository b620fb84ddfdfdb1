#include "core/attention.h"

#include "core/clock.h"
#include "core/cpu/cpu.h"
#include "core/machine.h"
#include "core/power_cycle.h"
#include "core/slot_routing.h"
#include "core/startup.h"
#include "debugger/breakpoints.h"

namespace a2 {

void RaiseEvent(Machine& m, uint8_t bits) { m.attention.flags.fetch_or(bits); }
void ClearEvent(Machine& m, uint8_t bits) { m.attention.flags.fetch_and(static_cast<uint8_t>(~bits)); }

void RaiseAttention(Machine& m) {
    // Only a tick that found the processor in the instruction stream may set the
    // bit; otherwise the event stays pending and a later tick raises it.
    if (m.host.atInstructionBoundary && m.attention.flags.load() != 0) m.cpu.SetAttention();
}

void AttentionDispatcher(Machine& m) {
    ServiceClock(m);
    ServiceIrq(m);
    // The host bit: run the ticks and scan codes that arrived, as the interrupts
    // of the host would have run between two instructions.
    uint8_t word = m.cpu.attention.exchange(0);
    if (word & kHostAttention) {
        ServiceHostInterrupts(m, true);
        // Keep what arrived meanwhile (a tick during the slowdown wait) for the
        // next boundary; take only the attention bit the ticks may have raised.
        uint8_t arrived = m.cpu.attention.fetch_and(static_cast<uint8_t>(~kCpuAttention));
        word |= arrived & kCpuAttention;
    }
    if (!(word & kCpuAttention)) return;

    uint8_t pass = m.attention.flags.load();
    for (int n = 0; n < 8; ++n) {
        if (!(pass & (1u << n))) continue;
        m.attention.handlers[n](m);
        if ((pass >> (n + 1)) == 0) break;
    }
}

void ResetEvent(Machine& m) {
    ClearEvent(m, kEventReset);
    if (m.run.powerCyclePending) PowerOn(m);
    ResetSlots(m);
    CpuReset(m);
    FetchNextInstruction(m);
    // The handlers before this one looked at the instruction that now never runs,
    // and the reset cleared the bit they set to run again: the checks made before
    // every instruction start over with the reset code's first.
    uint8_t pending = m.attention.flags.load();
    if (pending & kEventBreakpoints) CheckBreakpoints(m);
    if (pending & kEventTrace) m.cpu.SetAttention();
}

void ExitEvent(Machine& m) {
    ClearEvent(m, kEventExit);
    ShutDown(m);
}

namespace {
template <int Bit>
void ClearReservedEvent(Machine& m) {
    ClearEvent(m, static_cast<uint8_t>(1u << Bit));
}
}  // namespace

void InstallAttentionHandlers(Machine& m) {
    auto& h = m.attention.handlers;
    h[0] = CheckBreakpoints;
    h[1] = TraceStep;
    h[2] = DebuggerEvent;
    h[3] = ClearReservedEvent<3>;
    h[4] = ClearReservedEvent<4>;
    h[5] = ClearReservedEvent<5>;
    h[6] = ResetEvent;
    h[7] = [](Machine& machine) { ExitEvent(machine); };
}

}  // namespace a2
