#include "core/host_interrupts.h"

#include <chrono>

#include "core/machine.h"
#include "io/keyboard.h"
#include "io/timer.h"

namespace a2 {

namespace {
void Wake(Machine& m) {
    m.cpu.attention.fetch_or(kHostAttention);
    m.host.wakeups.fetch_add(1);
    m.host.wakeups.notify_all();
}
}  // namespace

void PostTick(Machine& m) {
    m.host.pendingTicks.fetch_add(1);
    Wake(m);
}

bool PostScanCode(Machine& m, uint8_t code) {
    uint32_t head = m.host.queueHead.load(std::memory_order_relaxed);
    uint32_t tail = m.host.queueTail.load(std::memory_order_acquire);
    if (head - tail >= HostInterrupts::kQueueSize) return false;
    m.host.queue[head % HostInterrupts::kQueueSize].store(code, std::memory_order_relaxed);
    m.host.queueHead.store(head + 1, std::memory_order_release);
    Wake(m);
    return true;
}

void PostQuit(Machine& m) {
    m.host.quitRequested.store(true);
    Wake(m);
}

bool RunOnEmulationThread(Machine& m, std::function<void(Machine&)> work, const std::function<bool()>& abandoned) {
    HostInterrupts& h = m.host;
    std::unique_lock<std::mutex> lock(h.workLock);
    h.work = std::move(work);
    h.workPending.store(true);
    Wake(m);
    while (h.workPending.load()) {
        if (abandoned()) return false;
        h.workDone.wait_for(lock, std::chrono::milliseconds(10));
    }
    return true;
}

namespace {
void RunHandedOverWork(Machine& m) {
    HostInterrupts& h = m.host;
    if (!h.workPending.load()) return;
    std::function<void(Machine&)> work;
    {
        std::lock_guard<std::mutex> lock(h.workLock);
        work = std::move(h.work);
    }
    if (work) work(m);
    {
        std::lock_guard<std::mutex> lock(h.workLock);
        h.workPending.store(false);
    }
    h.workDone.notify_all();
}
}  // namespace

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
    RunHandedOverWork(m);
    m.host.atInstructionBoundary = wasAtBoundary;
}

bool WaitForHost(Machine& m, const std::function<bool()>& done) {
    for (;;) {
        uint32_t seen = m.host.wakeups.load();
        ServiceHostInterrupts(m, false);
        if (done()) return true;
        if (m.host.quitRequested.load()) return false;
        m.host.wakeups.wait(seen);
    }
}

}  // namespace a2
