#include "pc/serial_port_uart.h"

#include <utility>

namespace a2 {

SerialUart::SerialUart(std::unique_ptr<SerialLine> line)
    : line_(std::move(line)), divisorLatch_(static_cast<uint16_t>(line_->InitialDivisor())) {
    appliedFormat_ = Format();
    // A UART out of reset drives DTR and RTS inactive.
    line_->SetModemOutputs(false, false);
}

uint8_t SerialUart::Read(int offset, uint64_t cycle) {
    switch (offset & 7) {
        case kUartData:
            if (lineControl_ & kLcrDivisorAccess) return static_cast<uint8_t>(divisorLatch_);
            ServiceReceiver(cycle);
            dataReady_ = false;
            return receiveBuffer_;
        case kUartInterruptEnable:
            if (lineControl_ & kLcrDivisorAccess) return static_cast<uint8_t>(divisorLatch_ >> 8);
            return interruptEnable_;
        case kUartInterruptId:
            return 0x01;  // no interrupt pending
        case kUartLineControl:
            return lineControl_;
        case kUartModemControl:
            return modemControl_;
        case kUartLineStatus: {
            ServiceReceiver(cycle);
            bool holdingEmpty = TransmitHoldingEmpty(cycle);
            bool shifterEmpty = holdingEmpty && cycle >= transmitted_.Free();
            uint8_t status = static_cast<uint8_t>((dataReady_ ? kLsrDataReady : 0) | (overrun_ ? kLsrOverrun : 0) |
                                                  (holdingEmpty ? kLsrTransmitHoldingEmpty : 0) |
                                                  (shifterEmpty ? kLsrTransmitterEmpty : 0));
            overrun_ = false;  // error bits clear when read
            return status;
        }
        case kUartModemStatus:
            return ReadModemStatus();
        default:
            return scratch_;
    }
}

void SerialUart::Write(int offset, uint8_t value, uint64_t cycle) {
    switch (offset & 7) {
        case kUartData:
            if (lineControl_ & kLcrDivisorAccess) {
                divisorLatch_ = static_cast<uint16_t>((divisorLatch_ & 0xFF00) | value);
            } else {
                Transmit(value, cycle);
            }
            break;
        case kUartInterruptEnable:
            if (lineControl_ & kLcrDivisorAccess) {
                divisorLatch_ = static_cast<uint16_t>((divisorLatch_ & 0x00FF) | value << 8);
            } else {
                interruptEnable_ = value & 0x0F;
            }
            break;
        case kUartLineControl:
            lineControl_ = value;
            LineFormatChanged();
            break;
        case kUartModemControl:
            modemControl_ = value & 0x1F;
            ModemOutputsChanged();
            break;
        case kUartScratch:
            scratch_ = value;
            break;
        default:  // the interrupt identification register takes no writes
            break;
    }
}

LineFormat SerialUart::Format() const {
    static constexpr Parity kParities[8] = {
        Parity::None, Parity::Odd, Parity::None, Parity::Even,  // stick parity off
        Parity::None, Parity::Mark, Parity::None, Parity::Space,  // stick parity on
    };
    LineFormat format;
    format.divisor = Divisor();
    format.dataBits = 5 + (lineControl_ & 3);
    format.stopBits = (lineControl_ & 0x04) ? 2 : 1;
    format.parity = kParities[(lineControl_ >> 3) & 7];
    return format;
}

// Brings in the bytes the line has taken by now. Bytes from the host start on
// the line when an access finds them, so however long they waited there, a
// program that reads each within a character time of the last loses none.
void SerialUart::ServiceReceiver(uint64_t cycle) {
    if (LoopBack()) return;  // the line input is disconnected
    uint64_t characterCycles = CharacterCycles();
    if (waitingStart_ == waitingEnd_) {
        // Asked once a character time while nothing comes: a byte is no later
        // for it than had it come that much later, and a program polling at
        // the highest speed does not ask the host at every look.
        if (cycle < nextHostLook_) return;
        if (!RefillWaiting()) {
            nextHostLook_ = cycle + characterCycles;
            return;
        }
        foundAt_ = cycle;
    }
    while (waitingStart_ != waitingEnd_ && received_.NextTake(foundAt_) <= cycle) {
        received_.Take(foundAt_, characterCycles);
        Deliver(waiting_[waitingStart_++]);
    }
}

void SerialUart::Deliver(uint8_t byte) {
    if (dataReady_) overrun_ = true;
    receiveBuffer_ = byte & WordMask();
    dataReady_ = true;
    ++receivedCount_;
}

std::optional<uint64_t> SerialUart::NextReceiveAt() const {
    if (LoopBack() || waitingStart_ == waitingEnd_) return std::nullopt;
    return received_.NextTake(foundAt_);
}

bool SerialUart::TransmitHoldingEmpty(uint64_t cycle) { return FlushHeldByte() && cycle >= transmitted_.LastTaken(); }

std::optional<uint64_t> SerialUart::TransmitHoldingEmptiesAt() const {
    if (holding_) return std::nullopt;
    return transmitted_.LastTaken();
}

bool SerialUart::RefillWaiting() {
    waitingStart_ = 0;
    waitingEnd_ = line_->Receive(waiting_, sizeof waiting_);
    return waitingEnd_ != 0;
}

// The host has the byte at once; the holding register shows it on the line
// for its character time. A byte written while the host still holds an
// earlier one replaces it, as a write into a full holding register does.
void SerialUart::Transmit(uint8_t byte, uint64_t cycle) {
    byte &= WordMask();
    if (LoopBack()) {
        Deliver(byte);
        return;
    }
    FlushHeldByte();
    if (!line_->Transmit(byte)) {
        holding_ = true;
        heldByte_ = byte;
    }
    transmitted_.Take(cycle, CharacterCycles());
}

bool SerialUart::FlushHeldByte() {
    if (holding_ && line_->Transmit(heldByte_)) holding_ = false;
    return !holding_;
}

void SerialUart::LineFormatChanged() {
    bool breakOn = (lineControl_ & kLcrBreak) != 0;
    if (breakOn != breakOn_) {
        breakOn_ = breakOn;
        line_->SetBreak(breakOn);
    }
    // The divisor is written with DLAB set; it takes effect on the line once
    // the program leaves divisor access, together with the other settings.
    if (lineControl_ & kLcrDivisorAccess) return;
    LineFormat format = Format();
    if (format == appliedFormat_) return;
    appliedFormat_ = format;
    line_->SetFormat(format);
}

// In loop-back the UART holds its modem outputs inactive on the line.
void SerialUart::ModemOutputsChanged() {
    bool dtr = (modemControl_ & kMcrDtr) && !LoopBack();
    bool rts = (modemControl_ & kMcrRts) && !LoopBack();
    if (dtr == dtrOn_ && rts == rtsOn_) return;
    dtrOn_ = dtr;
    rtsOn_ = rts;
    line_->SetModemOutputs(dtr, rts);
}

// Bits 7-4 the lines (DCD, RI, DSR, CTS), bits 3-0 their changes since the
// last read (RI only on its trailing edge). In loop-back the inputs are the
// UART's own outputs: CTS from RTS, DSR from DTR, RI from OUT1, DCD from OUT2.
uint8_t SerialUart::ReadModemStatus() {
    uint8_t lines;
    if (LoopBack()) {
        lines = static_cast<uint8_t>((modemControl_ & kMcrRts ? 0x10 : 0) | (modemControl_ & kMcrDtr ? 0x20 : 0) |
                                     (modemControl_ & kMcrOut1 ? 0x40 : 0) | (modemControl_ & kMcrOut2 ? 0x80 : 0));
    } else {
        ModemInputs in = line_->ReadModemInputs();
        lines = static_cast<uint8_t>((in.cts ? 0x10 : 0) | (in.dsr ? 0x20 : 0) | (in.ri ? 0x40 : 0) | (in.dcd ? 0x80 : 0));
    }
    uint8_t changed = lines ^ lastModemInputs_;
    uint8_t deltas = static_cast<uint8_t>(((changed & 0xB0) | (changed & lastModemInputs_ & 0x40)) >> 4);
    lastModemInputs_ = lines;
    return lines | deltas;
}

}  // namespace a2
