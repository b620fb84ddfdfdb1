#include "io/game_port.h"

#include <algorithm>

#include "core/machine.h"
#include "core/game_port_hardware.h"

namespace a2 {

namespace {

bool JoystickMode(const Machine& m) { return m.keyboard.state.load(std::memory_order_relaxed) & kJoystickMode; }

uint8_t ButtonValue(const Machine& m, uint8_t flag) { return (m.stick.flags & flag) ? 0x80 : 0x00; }

uint8_t CountDown(const Machine& m, uint8_t& countdown) {
    if (!JoystickMode(m) || countdown == 0) return 0x00;
    --countdown;
    return 0x80;
}

void LoadPaddleCountdowns(Machine& m) {
    if (!JoystickMode(m)) return;
    m.stick.paddle0Countdown = static_cast<uint8_t>(m.stick.x >> 8);
    m.stick.paddle1Countdown = static_cast<uint8_t>(m.stick.y >> 8);
}

// A port with no joystick behind it reads all ones, as on a PC without one.
void TriggerPort(Machine& m) {
    if (HostJoystickAttached(m)) m.platform.gamePort->Trigger();
}
uint8_t ReadPort(Machine& m) { return HostJoystickAttached(m) ? m.platform.gamePort->Read() : 0xFF; }

// Reads while the axis's one-shot runs, modulo 65536: one that never stops gives 0.
uint16_t MeasureAxis(Machine& m, uint8_t axisBit) {
    TriggerPort(m);
    uint32_t count = 0;
    while (count < 0x10000 && (ReadPort(m) & axisBit)) ++count;
    return static_cast<uint16_t>(count);
}

// The position whose high byte is 255 × count ÷ calibration. A count beyond the
// calibrated full deflection reads as full deflection rather than wrapping round.
uint16_t AxisPosition(uint16_t count, uint16_t calibration) {
    uint32_t paddle = std::min<uint32_t>(255u * count / calibration, 255u);
    return static_cast<uint16_t>(paddle << 8);
}

}  // namespace

uint8_t ReadButton0(Machine& m, uint16_t, uint8_t) { return ButtonValue(m, kButton0Pressed); }
uint8_t ReadButton1(Machine& m, uint16_t, uint8_t) { return ButtonValue(m, kButton1Pressed); }
uint8_t ReadPaddle0(Machine& m, uint16_t, uint8_t) { return CountDown(m, m.stick.paddle0Countdown); }
uint8_t ReadPaddle1(Machine& m, uint16_t, uint8_t) { return CountDown(m, m.stick.paddle1Countdown); }

uint8_t ReadPaddleTrigger(Machine& m, uint16_t, uint8_t noValue) {
    LoadPaddleCountdowns(m);
    return noValue;
}
void WritePaddleTrigger(Machine& m, uint16_t, uint8_t) { LoadPaddleCountdowns(m); }

bool HostJoystickAttached(const Machine& m) { return m.platform.gamePort && m.platform.gamePort->Attached(); }

void PollGamePort(Machine& m) {
    auto& s = m.stick;
    uint8_t flags = 0;
    TriggerPort(m);
    if (!(ReadPort(m) & kButton1Released)) flags |= kButton0Pressed;
    TriggerPort(m);
    if (!(ReadPort(m) & kButton2Released)) flags |= kButton1Pressed;
    s.flags = flags;
    uint16_t xCount = MeasureAxis(m, kXAxisRunning);
    uint16_t yCount = MeasureAxis(m, kYAxisRunning);
    s.x = AxisPosition(xCount, s.xCalibration);
    s.y = AxisPosition(yCount, s.yCalibration);
}

void CalibrateJoystick(Machine& m) {
    uint16_t xCount = MeasureAxis(m, kXAxisRunning);
    uint16_t yCount = MeasureAxis(m, kYAxisRunning);
    // A stick that gave no count (none attached, or one that never stopped)
    // leaves the calibration as it was, so no division by zero can follow.
    if (xCount != 0) m.stick.xCalibration = xCount;
    if (yCount != 0) m.stick.yCalibration = yCount;
}

}  // namespace a2
