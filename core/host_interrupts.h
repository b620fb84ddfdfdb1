// The two asynchronous contexts of the host (the timer tick and the keyboard)
// reach the emulation thread through here: producers on other threads only count
// ticks, queue scan codes and set the host attention bit; the emulation thread
// runs TimerInterrupt and KeyboardInterrupt at an instruction boundary or while
// the debugger waits, so they never run concurrently with the instruction stream.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace a2 {

struct Machine;

struct HostInterrupts {
    static constexpr unsigned kQueueSize = 256;  // a power of two
    std::atomic<uint32_t> pendingTicks{0};
    std::atomic<uint32_t> queueHead{0};  // written by the producer
    std::atomic<uint32_t> queueTail{0};  // written by the emulation thread
    std::atomic<uint8_t> queue[kQueueSize] = {};
    std::atomic<uint32_t> wakeups{0};     // bumped on every event, for waiters
    std::atomic<bool> quitRequested{false};  // the host asks the program to end
    // The exit code ShutDown ends with: always 0, except that the host's automation
    // ends a failed or timed-out run with 1.
    std::atomic<int> exitStatus{0};
    // True while the emulation thread services interrupts at an instruction
    // boundary of the running instruction stream (not in a handler or the debugger).
    bool atInstructionBoundary = false;

    // Work another thread hands to the emulation thread (a script looking at or
    // changing memory): run at the next service, then cleared.
    std::mutex workLock;
    std::condition_variable workDone;
    std::function<void(Machine&)> work;  // guarded by workLock
    std::atomic<bool> workPending{false};
};

// Producers (any thread).
void PostTick(Machine& m);
bool PostScanCode(Machine& m, uint8_t code);  // false when the queue is full
void PostQuit(Machine& m);

// Any other thread: runs work on the emulation thread between two instructions
// or while the debugger waits, and returns once it has run; false, with the work
// not run, once abandoned() holds (the program ended). One caller at a time.
bool RunOnEmulationThread(Machine& m, std::function<void(Machine&)> work, const std::function<bool()>& abandoned);

// Emulation thread: runs every pending tick and queued scan code, and the work
// handed over.
void ServiceHostInterrupts(Machine& m, bool atInstructionBoundary);

// Emulation thread, outside the instruction stream: services interrupts until
// done() is true; returns false if the host asked the program to end first.
bool WaitForHost(Machine& m, const std::function<bool()>& done);

}  // namespace a2
