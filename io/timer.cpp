#include "io/timer.h"

#include <algorithm>
#include <chrono>

#include "core/machine.h"
#include "io/game_port.h"
#include "video/display.h"

namespace a2 {

namespace {

// One slowdown step stands for this much real time per tick: about 1/104 of
// the 7,811 us between two ticks, so that holding F7 (about 30 events a second)
// brings a full-speed machine (some 400 million instructions a second) to
// about the speed of a real Apple ][ in three or four seconds.
constexpr auto kSlowdownStep = std::chrono::microseconds(75);
// A wait as long as the tick would leave the instruction stream no time at all
// and freeze the machine; the longest wait leaves it this sliver of every tick.
constexpr auto kTickPeriod = std::chrono::microseconds(7811);
constexpr auto kLeastRunTime = std::chrono::microseconds(8);

void SlowdownWait(uint16_t count) {
    if (count == 0) return;
    auto until = std::chrono::steady_clock::now() + std::min(count * kSlowdownStep, kTickPeriod - kLeastRunTime);
    while (std::chrono::steady_clock::now() < until) {
    }
}

// 256 of every 1,800 ticks go on to the host's own timer handler. There is no
// BIOS to pass to here, so the pass-ons are only counted.
void CountBiosPassOn(Machine& m) {
    int countdown = static_cast<int>(m.timer.biosTickCountdown) - 256;
    if (countdown < 0) {
        countdown += 1800;
        ++m.timer.biosPassOns;
    }
    m.timer.biosTickCountdown = static_cast<uint16_t>(countdown);
}

}  // namespace

void TimerInterrupt(Machine& m) {
    RaiseAttention(m);
    SlowdownWait(m.timer.slowdownCount.load(std::memory_order_relaxed));
    // Without a host joystick the poll would only zero the stick every tick and
    // the keypad could never move it.
    if ((m.keyboard.state.load(std::memory_order_relaxed) & kJoystickMode) && HostJoystickAttached(m))
        PollGamePort(m);
    if (m.slots.tickingSlots) TickCards(m);
    ++m.timer.ticks;
    if (m.timer.ticks % 2 == 0) PublishFrame(m);  // about 64 pictures a second
    CountBiosPassOn(m);
}

}  // namespace a2
