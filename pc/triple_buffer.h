// Hands the newest of a stream of values from one writer thread to one reader
// thread without either ever waiting: three slots, of which the writer owns one,
// the reader owns one and the third is the latest published value.
#pragma once
#include <atomic>
#include <cstdint>

namespace a2 {

template <typename T>
class TripleBuffer {
public:
    // Writer: fill the slot from Back(), then Publish() it.
    T& Back() { return slots_[back_]; }
    void Publish() {
        uint8_t previous = middle_.exchange(static_cast<uint8_t>(back_ | kFresh), std::memory_order_acq_rel);
        back_ = previous & kIndex;
    }

    // Reader: the newest published value, or nullptr if nothing new arrived since
    // the last call.
    const T* TakeNewest() {
        if ((middle_.load(std::memory_order_relaxed) & kFresh) == 0) return nullptr;
        uint8_t previous = middle_.exchange(front_, std::memory_order_acq_rel);
        front_ = previous & kIndex;
        return &slots_[front_];
    }

private:
    static constexpr uint8_t kFresh = 0x04;
    static constexpr uint8_t kIndex = 0x03;
    T slots_[3];
    uint8_t back_ = 0;                 // the writer's
    uint8_t front_ = 1;                // the reader's
    std::atomic<uint8_t> middle_{2};   // the spare slot, with kFresh once published
};

}  // namespace a2
