// The Apple game port: paddles and buttons read from the stick state, the
// paddle timer counted in reads, and the PC joystick behind it.
#pragma once
#include <cstdint>

namespace a2 {

struct Machine;

// I/O routines of $C061-$C06F and $C070-$C07F.
uint8_t ReadButton0(Machine& m, uint16_t address, uint8_t noValue);
uint8_t ReadButton1(Machine& m, uint16_t address, uint8_t noValue);
uint8_t ReadPaddle0(Machine& m, uint16_t address, uint8_t noValue);
uint8_t ReadPaddle1(Machine& m, uint16_t address, uint8_t noValue);
uint8_t ReadPaddleTrigger(Machine& m, uint16_t address, uint8_t noValue);
void WritePaddleTrigger(Machine& m, uint16_t address, uint8_t value);

// True while a host joystick stands behind the PC game port.
bool HostJoystickAttached(const Machine& m);

// Each tick in JoystickMode: the PC joystick sets the buttons and position
// (and clears the option flags).
void PollGamePort(Machine& m);

// Every F8 event: the stick's present deflection becomes full deflection.
void CalibrateJoystick(Machine& m);

}  // namespace a2
