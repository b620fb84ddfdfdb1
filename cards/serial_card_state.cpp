#include "cards/device_types.h"
#include "cards/serial_card.h"
#include "core/machine.h"
#include "core/state_parts.h"

namespace a2 {

namespace {
SerialCardShared& Shared(Machine& m) { return static_cast<SerialCardShared&>(*m.slots.sharedByType[kDeviceSerial]); }
}  // namespace

// The 6551's command and control registers and its interrupt. The host port behind the card
// (the UART, the bytes on their way) belongs to the host and is not saved:
// restoring programs it again from the registers.
void SaveSerialCard(Machine& m, int slot, StateWriter& out) {
    const SerialCardState& card = SerialCard(m, slot);
    out.U32(Checksum(Shared(m).romImage, kSerialRomSize));
    out.U8(card.controlImage);
    out.U8(card.commandImage);
    out.U8(card.pullUpMask);
    out.Bool(card.irq);
    out.Bool(card.transmitEmptySeen);
}

StateApply LoadSerialCard(Machine& m, const CardLoad& load, StateReader& in) {
    if (in.U32() != Checksum(Shared(m).romImage, kSerialRomSize))
        throw StateError{"the state was made with another Serial.ROM"};
    uint8_t control = in.U8(), command = in.U8(), pullUp = in.U8();
    bool irq = in.Bool(), transmitEmptySeen = in.Bool();
    return [=, slot = load.slot](Machine& m) {
        SerialCardState& card = SerialCard(m, slot);
        card.pullUpMask = pullUp;
        // What the UART has received is the host's: the count seen stays this port's.
        card.irq = irq;
        card.transmitEmptySeen = transmitEmptySeen;
        WriteControl(card, control, m.cpu.Cycles());
        WriteCommand(card, command, m.cpu.Cycles());
    };
}

}  // namespace a2
