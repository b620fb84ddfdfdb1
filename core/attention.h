// Attention events: the byte of pending events and the dispatcher that runs
// their handlers between two instructions.
#pragma once
#include <atomic>
#include <cstdint>

namespace a2 {

struct Machine;

enum AttentionEvent : uint8_t {
    kEventBreakpoints = 0x01,
    kEventTrace = 0x02,
    kEventDebugger = 0x04,
    kEventReset = 0x40,
    kEventExit = 0x80,
};

using AttentionHandler = void (*)(Machine&);

struct AttentionState {
    std::atomic<uint8_t> flags{0};  // AttentionFlags: changed only by atomic OR and AND
    AttentionHandler handlers[8] = {};
};

// Producers set a bit with one atomic OR; handlers clear theirs with one atomic AND.
void RaiseEvent(Machine& m, uint8_t bits);
void ClearEvent(Machine& m, uint8_t bits);

// Run first in every timer tick: sets the processor's attention bit when an event
// is pending and the tick found the processor in the instruction stream.
void RaiseAttention(Machine& m);

// Entered from the instruction tail when the cycle budget is spent: runs the
// events of emulated time, then the host interrupts and the attention handlers
// that are pending.
void AttentionDispatcher(Machine& m);

void ResetEvent(Machine& m);
[[noreturn]] void ExitEvent(Machine& m);

void InstallAttentionHandlers(Machine& m);

}  // namespace a2
