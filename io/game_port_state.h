// State of the game port: the stick, its paddle countdowns and calibration.
#pragma once
#include <cstdint>

namespace a2 {

enum StickFlag : uint8_t {
    kButton0Pressed = 0x01,
    kButton1Pressed = 0x02,
    kSnapOption = 0x04,
    kSpringOption = 0x08,
    kKeepOtherAxisOption = 0x10,
    kStopAtCentreOption = 0x20,
};

// Paddle value 127: where the stick starts and where the Ctrl+Alt+Shift+Num Lock
// reset puts it.
constexpr uint16_t kStickCentre = 0x7F00;

struct StickState {
    uint8_t flags = kSnapOption;
    uint16_t x = kStickCentre, y = kStickCentre;
    uint16_t xCentre = kStickCentre, yCentre = kStickCentre;
    uint8_t paddle0Countdown = 0, paddle1Countdown = 0;
    uint16_t xCalibration = 5000, yCalibration = 5000;
};

}  // namespace a2
