// State of the game port: the stick, its paddle countdowns and calibration.
#pragma once
#include <cstdint>

namespace a2 {

struct StickState {
    uint8_t flags = 0x04;
    uint16_t x = 0x09C4, y = 0x09C4;
    uint16_t xCentre = 0x09C4, yCentre = 0x09C4;
    uint8_t paddle0Countdown = 0, paddle1Countdown = 0;
    uint16_t xCalibration = 5000, yCalibration = 5000;
};

}  // namespace a2
