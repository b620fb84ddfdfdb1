// The host's speaker: every toggle of the Apple speaker reaches it with the
// cycle at which it happened, and the clock tells it how far the machine has run.
#pragma once
#include <cstdint>

namespace a2 {

class SpeakerSink {
public:
    virtual ~SpeakerSink() = default;
    // Emulation thread: an access to $C030-$C03F at this cycle; in increasing order.
    virtual void Toggle(uint64_t cycle) = 0;
    // Emulation thread: every toggle before this cycle has been given; the clock
    // runs at percent % of the real machine's speed (0: as fast as the host
    // allows, and then the speaker is silent).
    virtual void Advance(uint64_t cycle, unsigned percent) = 0;
    // Emulation thread: the machine's time jumped to this cycle (a state was
    // restored); the toggles given so far are forgotten. A sink that keeps
    // no time needs nothing.
    virtual void Restart(uint64_t cycle) { (void)cycle; }
};

}  // namespace a2
