// Steps of emulated time for the host's automation: the machine stops at the end
// of every step the automation grants, and whenever it waits for host input with
// nothing left to do (the debugger at its prompt), until the next step. Between
// steps the automation reads the machine and posts keys, so what it sees and
// when its keys arrive depend on emulated time alone.
#pragma once
#include <atomic>
#include <cstdint>

namespace a2 {

struct Machine;

struct RunGate {
    static constexpr uint64_t kClosed = ~uint64_t{0};
    static constexpr uint64_t kForever = ~uint64_t{0};  // a step's length: the gate opens for good
    bool enabled = false;  // set before the run; the emulation thread's from then on
    // Steps granted (the automation's) and steps the machine has stopped after
    // (the emulation thread's, kClosed once the program has ended). Step 1 is
    // the start: the machine stops at its first instruction boundary.
    std::atomic<uint64_t> granted{1};
    std::atomic<uint64_t> grantedCycles{0};  // the length of the newest step
    std::atomic<uint64_t> stopped{0};

    // Emulation thread.
    uint64_t running = 1;  // the step the machine runs in
    uint64_t stopAt = 0;   // its end
};

// The automation's thread. Waits for the machine's first stop.
void AwaitFirstStop(Machine& m);
// Lets the machine run `cycles` more and waits until it has stopped again.
void RunStep(Machine& m, uint64_t cycles);
// Lets the machine run on without stopping at the end of a step again.
void ReleaseGate(Machine& m);

// The thread that ran the program, once it has ended: no step will ever stop.
void CloseGate(Machine& m);

// Emulation thread. At an instruction boundary at the end of the step: stops
// until the next step is granted or the host asks the program to end, running
// the host's tasks meanwhile.
void StopAtGate(Machine& m);
// While WaitForHost waits: whether a new step has been granted, which it then
// runs in. Its input is taken now, and the instruction stream, should it go on,
// runs the rest of the step.
bool TakeStepAtGate(Machine& m);
// Before WaitForHost blocks with nothing to do: the step ends at once.
void StopIdleAtGate(Machine& m);

}  // namespace a2
