// A PC game port whose one-shots run for set numbers of reads, and which
// records how often it was triggered.
#pragma once
#include "core/game_port_hardware.h"

namespace a2 {

class FakeGamePort : public GamePortHardware {
public:
    bool Attached() const override { return attached; }
    void Trigger() override {
        ++triggers;
        xLeft = xReads;
        yLeft = yReads;
    }
    uint8_t Read() override {
        uint8_t value = 0xFF;
        if (xLeft > 0) --xLeft;
        else value &= static_cast<uint8_t>(~kXAxisRunning);
        if (yLeft > 0) --yLeft;
        else value &= static_cast<uint8_t>(~kYAxisRunning);
        if (button1) value &= static_cast<uint8_t>(~kButton1Released);
        if (button2) value &= static_cast<uint8_t>(~kButton2Released);
        return value;
    }

    bool attached = true;
    long xReads = 2500, yReads = 2500;  // one-shot lengths in reads
    bool button1 = false, button2 = false;
    int triggers = 0;

private:
    long xLeft = 0, yLeft = 0;
};

}  // namespace a2
