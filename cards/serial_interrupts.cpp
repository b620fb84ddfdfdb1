#include "cards/serial_interrupts.h"

#include <algorithm>

#include "cards/serial_card.h"
#include "core/irq_line.h"
#include "core/machine.h"
#include "pc/serial_port_uart.h"

namespace a2 {

namespace {

// With receive interrupts on, bytes the host sends are looked for on every
// tick: a program that only waits for its interrupt makes no access that
// would find them.
void LookForBytes(Machine& m, int slot) { UpdateSerialIrq(m, slot, m.cpu.Cycles()); }

}  // namespace

void UpdateSerialIrq(Machine& m, int slot, uint64_t cycle) {
    SerialCardState& card = SerialCard(m, slot);
    SerialUart& uart = *card.uart;
    bool receive = ReceiveIrqEnabled(card.commandImage);
    bool transmit = TransmitIrqEnabled(card.commandImage);
    if (!receive && !transmit && !card.irq) {  // polled: nothing to drive
        card.receivedSeen = uart.ReceivedCount();
        ReleaseIrqSource(m, slot);
        SetCardTick(m, slot, nullptr);
        return;
    }

    uart.ServiceReceiver(cycle);
    if (uart.ReceivedCount() != card.receivedSeen) {
        card.receivedSeen = uart.ReceivedCount();
        if (receive) card.irq = true;
    }
    bool empty = uart.TransmitHoldingEmpty(cycle);
    if (transmit && empty && !card.transmitEmptySeen) card.irq = true;
    card.transmitEmptySeen = empty;

    uint64_t low = IrqLine::kNever;
    if (card.irq) {
        low = std::min(m.irq.from[slot], cycle);  // low since the event that set it
    } else {
        if (receive)
            if (std::optional<uint64_t> next = uart.NextReceiveAt()) low = *next;
        if (transmit && !empty)
            if (std::optional<uint64_t> next = uart.TransmitHoldingEmptiesAt()) low = std::min(low, *next);
    }
    SetIrqSource(m, slot, low);
    SetCardTick(m, slot, receive ? LookForBytes : nullptr);
}

uint8_t TakeSerialIrq(Machine& m, int slot, uint64_t cycle) {
    UpdateSerialIrq(m, slot, cycle);
    SerialCardState& card = SerialCard(m, slot);
    if (!card.irq) return 0;
    card.irq = false;
    UpdateSerialIrq(m, slot, cycle);
    return kSerialStatusIrq;
}

}  // namespace a2
