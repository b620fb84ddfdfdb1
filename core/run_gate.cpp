/*
 * Lets one thread grant the machine steps of emulated time and wait for each to end. RunStep
 * raises the granted count and blocks until the stopped count reaches it; the emulation thread
 * picks the step up in TakeStepAtGate and reports its end from StopAtGate or StopIdleAtGate.
 */
#include "core/run_gate.h"

#include "core/clock.h"
#include "core/host_interrupts.h"
#include "core/machine.h"

namespace a2 {

namespace {

void Report(RunGate& gate) {
    // A step already reported needs no second notice, and kClosed, the largest value, is never
    // overwritten.
    if (gate.stopped.load(std::memory_order_relaxed) >= gate.running) return;
    gate.stopped.store(gate.running, std::memory_order_release);
    gate.stopped.notify_all();
}

void AwaitStop(RunGate& gate, uint64_t step) {
    // The wait returns at once if the value has moved on from the one seen, so a stop just before
    // it is not missed. kClosed is at least as large as any step and ends the loop.
    for (uint64_t seen = gate.stopped.load(std::memory_order_acquire); seen < step;
         seen = gate.stopped.load(std::memory_order_acquire))
        gate.stopped.wait(seen);
}

}  // namespace

void AwaitFirstStop(Machine& m) { AwaitStop(m.clock.gate, 1); }

void RunStep(Machine& m, uint64_t cycles) {
    RunGate& gate = m.clock.gate;
    // Stored before the release increment, so the thread that sees the new step also sees its
    // length.
    gate.grantedCycles.store(cycles, std::memory_order_relaxed);
    uint64_t step = gate.granted.fetch_add(1, std::memory_order_release) + 1;
    WakeEmulation(m);
    AwaitStop(gate, step);
}

void ReleaseGate(Machine& m) {
    RunGate& gate = m.clock.gate;
    gate.grantedCycles.store(RunGate::kForever, std::memory_order_relaxed);
    gate.granted.fetch_add(1, std::memory_order_release);
    WakeEmulation(m);
}

void CloseGate(Machine& m) {
    m.clock.gate.stopped.store(RunGate::kClosed, std::memory_order_release);
    m.clock.gate.stopped.notify_all();
}

void StopAtGate(Machine& m) {
    RunGate& gate = m.clock.gate;
    Report(gate);
    for (bool stoodStill = false;; stoodStill = true) {
        // Read before the tasks and the gate are looked at: if the count changes meanwhile, the
        // wait below returns at once.
        uint32_t seen = m.host.wakeups.load();
        ServiceHostTasks(m, true);
        if (TakeStepAtGate(m) || m.host.quitRequested.load()) {
            if (stoodStill) RestartPace(m);
            return;
        }
        m.host.wakeups.wait(seen);
    }
}

bool TakeStepAtGate(Machine& m) {
    RunGate& gate = m.clock.gate;
    uint64_t granted = gate.granted.load(std::memory_order_acquire);
    if (granted == gate.running) return false;
    gate.running = granted;
    uint64_t cycles = gate.grantedCycles.load(std::memory_order_relaxed);
    // Any other length counts from the present cycle: at cycle 1000, a step of 500 ends at 1500.
    if (cycles == RunGate::kForever) gate.enabled = false;
    else gate.stopAt = m.cpu.Cycles() + cycles;
    return true;
}

void StopIdleAtGate(Machine& m) {
    RunGate& gate = m.clock.gate;
    // The stream stops at its first boundary if it runs again before a new step.
    gate.stopAt = m.cpu.Cycles();
    Report(gate);
}

}  // namespace a2
