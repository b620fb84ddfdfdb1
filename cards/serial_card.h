// The SERIAL device: a 6551 ACIA's registers at $C0n8-$C0nB, each access
// translated at once into accesses of a host 8250-compatible UART, and the
// card's firmware from Serial.ROM in $Cn00-$CnFF and $C800-$CFFF.
#pragma once
#include <cstdint>

#include "core/slots.h"

namespace a2 {

class SerialUart;

constexpr int kSerialRomSize = 2048;

// SerialRomImage and NextComEntry: shared by every serial card.
struct SerialCardShared : CardState {
    uint8_t romImage[kSerialRomSize];
    int nextComEntry = 0;  // the host port the next card takes, COM1 = 0
};

// SerialCardState: one per SERIAL slot.
struct SerialCardState : CardState {
    SerialUart* uart = nullptr;  // the host port
    uint8_t controlImage = 0x08;  // 1200 baud, 8 data bits, 1 stop bit
    // DTR on, receive interrupts off, transmitter on with RTS on, no echo, no parity.
    uint8_t commandImage = 0x0B;
    uint8_t pullUpMask = 0xB0;    // modem-status bits read as always active
    // The 6551's interrupt (cards/serial_interrupts.h): the status IRQ bit and
    // what of the UART it has seen.
    bool irq = false;
    uint64_t receivedSeen = 0;
    bool transmitEmptySeen = true;
};

enum PullUpSignal : uint8_t {
    kPullUpDcd = 0x80,
    kPullUpDsr = 0x20,
    kPullUpCts = 0x10,
};

SerialCardState& SerialCard(Machine& m, int slot);

// Each at the machine's cycle count, the UART's time.
uint8_t ReadStatus(SerialCardState& card, uint64_t cycle);
void WriteCommand(SerialCardState& card, uint8_t value, uint64_t cycle);
void WriteControl(SerialCardState& card, uint8_t value, uint64_t cycle);
void SelectSerialRom(Machine& m, int slot);

// A register write of the card's low nibble x, as the program's own write.
void SerialRegisterWrite(Machine& m, int slot, int x, uint8_t value);

// configure: reads Serial.ROM for the first card, takes the next host port,
// reads the section's keys and programs the UART.
ConfigCursor ConfigureSerialCard(Machine& m, int slot, ConfigCursor cursor);

}  // namespace a2
