// The serial card's interrupts, as a 6551 raises them: with DTR on (command
// bit 0), command bit 1 clear enables the receive interrupt, transmitter
// field 01 (bits 3-2) the transmit interrupt. A byte entering the receive
// register, or the transmit register becoming empty (or found empty as the
// interrupt is enabled), sets the status register's IRQ bit and pulls the
// slot's interrupt line low; reading the status clears both. Emulation thread.
#pragma once
#include <cstdint>

namespace a2 {

struct Machine;

inline constexpr uint8_t kSerialStatusIrq = 0x80;

inline bool ReceiveIrqEnabled(uint8_t command) { return (command & 0x03) == 0x01; }
inline bool TransmitIrqEnabled(uint8_t command) { return (command & 0x0D) == 0x05; }

// Takes what the UART did up to `cycle` into the IRQ bit and drives the line:
// low while the bit is set, else from the cycle the next enabled event comes.
void UpdateSerialIrq(Machine& m, int slot, uint64_t cycle);

// A status read: the IRQ bit as it stands at `cycle`, cleared by the read.
uint8_t TakeSerialIrq(Machine& m, int slot, uint64_t cycle);

}  // namespace a2
