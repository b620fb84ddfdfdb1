// The host's speaker: every toggle of the Apple speaker reaches it.
#pragma once

namespace a2 {

class SpeakerSink {
public:
    virtual ~SpeakerSink() = default;
    // Called on the emulation thread for every access to $C030-$C03F.
    virtual void Toggle() = 0;
};

}  // namespace a2
