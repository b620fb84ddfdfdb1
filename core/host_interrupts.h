// The two asynchronous contexts of the host (the timer tick and the keyboard)
// reach the emulation thread through here: producers on other threads only count
// ticks, queue scan codes and set the host attention bit; the emulation thread
// runs TimerInterrupt and KeyboardInterrupt at an instruction boundary or while
// the debugger waits, so they never run concurrently with the instruction stream.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace a2 {

struct Machine;

struct HostInterrupts {
    static constexpr unsigned kQueueSize = 256;  // a power of two
    std::atomic<uint32_t> pendingTicks{0};
    std::atomic<uint32_t> queueHead{0};  // written by the producer
    std::atomic<uint32_t> queueTail{0};  // written by the emulation thread
    std::atomic<uint8_t> queue[kQueueSize] = {};
    std::atomic<uint32_t> wakeups{0};     // bumped on every event, for waiters
    // With wakeups, for a wait that also ends at a time (the pacer's sleep).
    std::mutex wakeLock;
    std::condition_variable wakeSignal;
    std::atomic<bool> quitRequested{false};  // the host asks the program to end
    // The exit code ShutDown ends with (ExitStatus): 0 unless a fatal error or
    // the host's automation says otherwise.
    std::atomic<int> exitStatus{0};
    // Work the host hands to the emulation thread (changing a disk), run where
    // the interrupts are, so never inside a device routine.
    std::mutex tasksLock;
    std::vector<std::function<void(Machine&)>> tasks;  // guarded by tasksLock
    std::atomic<bool> tasksPending{false};
    // True while the emulation thread services interrupts at an instruction
    // boundary of the running instruction stream (not in a handler or the debugger).
    bool atInstructionBoundary = false;
};

// Producers (any thread).
void PostTick(Machine& m);
bool PostScanCode(Machine& m, uint8_t code);  // false when the queue is full
void PostQuit(Machine& m);
// Has the emulation thread look at the host bit and at what waits for it.
void WakeEmulation(Machine& m);
void PostHostTask(Machine& m, std::function<void(Machine&)> task);

// Emulation thread: sleeps until `until`, or until an event arrives after
// wakeups read `seen` (at once if one already has).
void SleepUntilEvent(Machine& m, uint32_t seen, std::chrono::steady_clock::time_point until);

// Emulation thread: runs every pending tick, queued scan code and host task.
void ServiceHostInterrupts(Machine& m, bool atInstructionBoundary);
// Emulation thread: runs the host tasks alone.
void ServiceHostTasks(Machine& m, bool atInstructionBoundary);

// Emulation thread, outside the instruction stream: services interrupts until
// done() is true; returns false if the host asked the program to end first.
// Whenever nothing is left to do it publishes the picture and, for the
// automation, ends the step it runs in.
bool WaitForHost(Machine& m, const std::function<bool()>& done);

}  // namespace a2
