#include "core/host_interrupts.h"

#include "core/clock.h"
#include "core/machine.h"
#include "io/keyboard.h"
#include "io/timer.h"
#include "video/display.h"

namespace a2 {

void WakeEmulation(Machine& m) {
    m.cpu.attention.fetch_or(kHostAttention);
    m.host.wakeups.fetch_add(1);
    m.host.wakeups.notify_all();
    // Taken and let go so that a sleeper between its look at wakeups and its
    // wait cannot miss the signal.
    { std::lock_guard<std::mutex> hold(m.host.wakeLock); }
    m.host.wakeSignal.notify_all();
}

void SleepUntilEvent(Machine& m, uint32_t seen, std::chrono::steady_clock::time_point until) {
    std::unique_lock<std::mutex> hold(m.host.wakeLock);
    m.host.wakeSignal.wait_until(hold, until, [&m, seen] { return m.host.wakeups.load() != seen; });
}

void PostTick(Machine& m) {
    m.host.pendingTicks.fetch_add(1);
    WakeEmulation(m);
}

bool PostScanCode(Machine& m, uint8_t code) {
    uint32_t head = m.host.queueHead.load(std::memory_order_relaxed);
    uint32_t tail = m.host.queueTail.load(std::memory_order_acquire);
    if (head - tail >= HostInterrupts::kQueueSize) return false;
    m.host.queue[head % HostInterrupts::kQueueSize].store(code, std::memory_order_relaxed);
    m.host.queueHead.store(head + 1, std::memory_order_release);
    WakeEmulation(m);
    return true;
}

void PostQuit(Machine& m) {
    m.host.quitRequested.store(true);
    WakeEmulation(m);
}

void PostHostTask(Machine& m, std::function<void(Machine&)> task) {
    {
        std::lock_guard<std::mutex> hold(m.host.tasksLock);
        m.host.tasks.push_back(std::move(task));
    }
    m.host.tasksPending.store(true);
    WakeEmulation(m);
}

void ServiceHostTasks(Machine& m, bool atInstructionBoundary) {
    if (!m.host.tasksPending.exchange(false)) return;
    bool wasAtBoundary = m.host.atInstructionBoundary;
    m.host.atInstructionBoundary = atInstructionBoundary;
    std::vector<std::function<void(Machine&)>> tasks;
    {
        std::lock_guard<std::mutex> hold(m.host.tasksLock);
        tasks.swap(m.host.tasks);
    }
    for (auto& task : tasks) task(m);
    m.host.atInstructionBoundary = wasAtBoundary;
}

void ServiceHostInterrupts(Machine& m, bool atInstructionBoundary) {
    bool wasAtBoundary = m.host.atInstructionBoundary;
    m.host.atInstructionBoundary = atInstructionBoundary;
    for (uint32_t ticks = m.host.pendingTicks.exchange(0); ticks > 0; --ticks) TimerInterrupt(m);
    uint32_t tail = m.host.queueTail.load(std::memory_order_relaxed);
    while (tail != m.host.queueHead.load(std::memory_order_acquire)) {
        uint8_t code = m.host.queue[tail % HostInterrupts::kQueueSize].load(std::memory_order_relaxed);
        KeyboardInterrupt(m, code);
        // Taken from the queue only once handled, so a producer that sees the queue
        // empty also sees what the key did to the latches.
        m.host.queueTail.store(++tail, std::memory_order_release);
    }
    ServiceHostTasks(m, atInstructionBoundary);
    m.host.atInstructionBoundary = wasAtBoundary;
}

bool WaitForHost(Machine& m, const std::function<bool()>& done) {
    for (bool stoodStill = false;; stoodStill = true) {
        uint32_t seen = m.host.wakeups.load();
        // For the automation, input is taken only as a step starts, so that its
        // keys arrive at the same point of emulated time on every run.
        if (!m.clock.gate.enabled || TakeStepAtGate(m))
            ServiceHostInterrupts(m, false);
        else
            ServiceHostTasks(m, false);
        if (done()) {
            if (stoodStill) RestartPace(m);
            return true;
        }
        if (m.host.quitRequested.load()) return false;
        // The machine stands still: what it shows now is its picture until then.
        PublishFrame(m);
        if (m.clock.gate.enabled) StopIdleAtGate(m);
        m.host.wakeups.wait(seen);
    }
}

}  // namespace a2
