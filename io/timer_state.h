// State of the timer tick.
#pragma once
#include <atomic>
#include <cstdint>

namespace a2 {

struct TimerState {
    uint16_t biosTickCountdown = 0x0708;
    uint32_t biosPassOns = 0;                  // ticks passed on to the host's own timer
    uint32_t ticks = 0;                        // ticks serviced
    std::atomic<uint16_t> slowdownCount{0};    // SlowdownCount (shown in the window title)
};

}  // namespace a2
