// The host's periodic tick for a machine: a thread that posts about 128.02
// ticks a second (the PC timer's 1,193,182 Hz divided by $2468) while the fast
// timer is set and the machine takes its ticks from the host (WallTicks), on
// absolute deadlines so that late wake-ups do not add up. It also forwards the
// host keyboard's scan codes while hooked.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "core/interrupt_source.h"

namespace a2 {

class TickSource : public InterruptSource {
public:
    TickSource() = default;
    ~TickSource() override;
    TickSource(const TickSource&) = delete;
    TickSource& operator=(const TickSource&) = delete;

    void Hook(Machine& m) override;
    void SetFastTimer() override;
    void SetNormalTimer() override;
    void Unhook() override;

    // Any thread: queues a scan code for the hooked machine; dropped when not hooked.
    void PostScanCode(uint8_t code);

private:
    void Run(Machine& m);

    std::atomic<Machine*> machine_{nullptr};
    std::atomic<bool> fast_{false};
    std::mutex mutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;  // guarded by mutex_
    std::thread thread_;
};

}  // namespace a2
