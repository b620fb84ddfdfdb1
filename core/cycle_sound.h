// A sound the host renders with the speaker, from the same emulated cycles: the
// host asks for it over each output sample's span of cycles, so that it keeps
// its pitch and its time with the speaker at any device rate.
#pragma once

namespace a2 {

class CycleSound {
public:
    virtual ~CycleSound() = default;
    // The audio thread: the mean output over the emulated cycles [from, to),
    // left and right, each 0 to 1; what it gave last for an empty span.
    virtual void Span(double from, double to, double& left, double& right) = 0;
    // The audio thread: what happened before this cycle takes effect unheard.
    virtual void SkipBefore(double cycle) = 0;
};

}  // namespace a2
