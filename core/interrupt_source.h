// A host facility that delivers the timer tick and keyboard scan codes to a
// machine (PostTick, PostScanCode) while it is hooked.
#pragma once

namespace a2 {

struct Machine;

class InterruptSource {
public:
    virtual ~InterruptSource() = default;
    virtual void Hook(Machine& m) = 0;  // install the tick and keyboard sources
    virtual void SetFastTimer() = 0;    // about 128.02 ticks a second
    virtual void SetNormalTimer() = 0;  // the host's own rate: no ticks reach the machine
    virtual void Unhook() = 0;
};

}  // namespace a2
