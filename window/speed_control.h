// The window's speed: F5 toggles between the highest speed and the paced one
// (the real speed, or the per cent asked for), and the title shows it, at the
// highest speed as measured over the last second or so.
#pragma once
#include <cstdint>
#include <string>

namespace a2 {

struct Machine;

// "1.02 MHz" at a paced speed; "max, 480 MHz" at the highest, "max" before it
// has been measured.
std::string SpeedText(unsigned percent, double measuredMhz);

class SpeedControl {
public:
    // The machine's speed as the options set it, before the run.
    explicit SpeedControl(Machine& m);

    // Main thread.
    void Toggle();
    std::string Text(uint64_t nowMs);

private:
    Machine& m_;
    unsigned paced_;  // the speed F5 goes back to
    uint64_t sinceMs_ = 0, sinceCycles_ = 0;
    double measuredMhz_ = 0;
};

}  // namespace a2
