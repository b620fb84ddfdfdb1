#include "cards/serial_card.h"

#include <cstring>

#include "cards/device_types.h"
#include "cards/serial_interrupts.h"
#include "core/machine.h"
#include "pc/serial_port_uart.h"

namespace a2 {

namespace {

// UART divisor by 6551 rate code; 0 leaves the divisor as it is (external clock).
constexpr uint16_t BaudDivisors[16] = {
    0,    2304, 1536, 1048,  // EXT, 50, 75, 110
    860,  768,  384,  192,   // 134, 150, 300, 600
    96,   64,   48,   32,    // 1200, 1800, 2400, 3600
    24,   16,   12,   6,     // 4800, 7200, 9600, 19200
};

// UART line-control bits 2-0 by (stop bit) x 4 + (6551 word-length code).
constexpr uint8_t WordLengthCodes[8] = {
    //  8     7     6     5 data bits
    0x03, 0x02, 0x01, 0x00,  // 1 stop bit
    0x07, 0x06, 0x05, 0x04,  // 2 stop bits
};

// UART modem control (DTR, RTS, loop-back) by 6551 command bits 4-0.
constexpr uint8_t ModemControlCodes[32] = {
    //  x0    x1    x2    x3    x4    x5    x6    x7
    0x00, 0x01, 0x00, 0x01, 0x02, 0x03, 0x02, 0x03,  // $00-$07: no echo
    0x02, 0x03, 0x02, 0x03, 0x02, 0x03, 0x02, 0x03,  // $08-$0F
    0x10, 0x11, 0x10, 0x11, 0x02, 0x03, 0x02, 0x03,  // $10-$17: echo
    0x02, 0x03, 0x02, 0x03, 0x02, 0x03, 0x02, 0x03,  // $18-$1F
};

SerialCardShared& Shared(Machine& m) { return static_cast<SerialCardShared&>(*m.slots.sharedByType[kDeviceSerial]); }

uint8_t RegisterRead(Machine& m, uint16_t address, int slot, uint8_t) {
    SerialCardState& card = SerialCard(m, slot);
    int x = address & 0x0F;
    uint8_t value;
    switch (x) {
        case 0x8:
            value = card.uart->Read(kUartData, m.cpu.Cycles());
            UpdateSerialIrq(m, slot, m.cpu.Cycles());
            break;
        case 0x9: value = TakeSerialIrq(m, slot, m.cpu.Cycles()) | ReadStatus(card, m.cpu.Cycles()); break;
        case 0xA: value = card.commandImage; break;
        case 0xB: value = card.controlImage; break;
        default: value = static_cast<uint8_t>(x); break;
    }
    SelectSerialRom(m, slot);
    return value;
}

void RegisterWrite(Machine& m, uint16_t address, uint8_t value, int slot) {
    SerialRegisterWrite(m, slot, address & 0x0F, value);
}

uint8_t HeldByte(Machine& m, uint16_t address, int, uint8_t) { return m.memory.apple[address]; }
void Ignore(Machine&, uint16_t, uint8_t, int) {}
void Nothing(Machine&, int) {}

}  // namespace

const SlotDevice SerialCardDevice = {
    "Serial Port", ConfigureSerialCard, Nothing, RegisterRead, RegisterWrite, HeldByte, Ignore, HeldByte, Ignore, Nothing,
};

SerialCardState& SerialCard(Machine& m, int slot) { return static_cast<SerialCardState&>(*m.slots.card[slot]); }

void SerialRegisterWrite(Machine& m, int slot, int x, uint8_t value) {
    SerialCardState& card = SerialCard(m, slot);
    uint64_t cycle = m.cpu.Cycles();
    switch (x) {
        case 0x8:
            card.uart->Write(kUartData, value, cycle);  // without waiting for the transmitter
            card.transmitEmptySeen = false;  // full, if only until the shift register takes it
            break;
        case 0xA:
            // A transmit interrupt enabled onto an empty register comes at once.
            if (TransmitIrqEnabled(value) && !TransmitIrqEnabled(card.commandImage)) card.transmitEmptySeen = false;
            WriteCommand(card, value, cycle);
            break;
        case 0xB: WriteControl(card, value, cycle); break;
        default: break;  // $9, the programmed reset, has no effect
    }
    UpdateSerialIrq(m, slot, cycle);
    SelectSerialRom(m, slot);
}

uint8_t ReadStatus(SerialCardState& card, uint64_t cycle) {
    uint8_t line = card.uart->Read(kUartLineStatus, cycle);
    uint8_t modem = card.uart->Read(kUartModemStatus, cycle) | card.pullUpMask;
    uint8_t status = 0;
    if (line & kLsrParityError) status |= 0x01;
    if (line & kLsrFramingError) status |= 0x02;
    if (line & kLsrOverrun) status |= 0x04;
    if (line & kLsrDataReady) status |= 0x08;
    if (line & kLsrTransmitHoldingEmpty) status |= 0x10;
    if (!(modem & kPullUpDcd)) status |= 0x20;
    if (!(modem & kPullUpDsr)) status |= 0x40;
    return status;
}

// DTR, RTS and loop-back follow the command; its parity field becomes the
// UART's parity enable, even and stick bits; transmitter code 11 sends a break.
void WriteCommand(SerialCardState& card, uint8_t value, uint64_t cycle) {
    card.commandImage = value;
    SerialUart& uart = *card.uart;
    uint8_t modemControl = uart.Read(kUartModemControl, cycle);
    uart.Write(kUartModemControl, static_cast<uint8_t>((modemControl & 0xEC) | ModemControlCodes[value & 0x1F]), cycle);
    uint8_t breakBit = (value & 0x0C) == 0x0C ? kLcrBreak : 0;
    uint8_t lineControl = uart.Read(kUartLineControl, cycle);
    uart.Write(kUartLineControl, static_cast<uint8_t>((lineControl & 0x87) | (value & 0xE0) >> 2 | breakBit), cycle);
}

void WriteControl(SerialCardState& card, uint8_t value, uint64_t cycle) {
    card.controlImage = value;
    SerialUart& uart = *card.uart;
    uint8_t lineControl = uart.Read(kUartLineControl, cycle);
    uart.Write(kUartLineControl, lineControl | kLcrDivisorAccess, cycle);
    if (uint16_t divisor = BaudDivisors[value & 0x0F]) {
        uart.Write(kUartData, static_cast<uint8_t>(divisor), cycle);
        uart.Write(kUartInterruptEnable, static_cast<uint8_t>(divisor >> 8), cycle);
    }
    uart.Write(kUartLineControl, static_cast<uint8_t>((lineControl & 0x78) | WordLengthCodes[(value >> 5) & 7]), cycle);
}

void SelectSerialRom(Machine& m, int slot) {
    if (m.slots.expansionRomOwner == slot) return;
    m.slots.expansionRomOwner = static_cast<uint8_t>(slot);
    std::memcpy(m.Ram() + 0xC800, Shared(m).romImage, kSerialRomSize);
}

}  // namespace a2
