// A software 8250-compatible UART in front of a host serial line. The register
// semantics are the chip's: a one-byte receive buffer with data ready and
// overrun, a transmit holding register before the shift register, line control
// with divisor access, modem control with loop-back and modem status. It raises
// no interrupts itself: it tells when its registers fill and empty, which the
// card in front of it turns into its own. Every access is made at an emulated time, the
// machine's cycle count, which the line's character times are counted in.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "pc/serial_line_timing.h"
#include "pc/serial_port_line.h"

namespace a2 {

// Register offsets from the UART's base.
enum UartRegister : int {
    kUartData = 0,          // receive buffer / transmit holding; divisor low with DLAB
    kUartInterruptEnable = 1,  // divisor high with DLAB
    kUartInterruptId = 2,
    kUartLineControl = 3,
    kUartModemControl = 4,
    kUartLineStatus = 5,
    kUartModemStatus = 6,
    kUartScratch = 7,
};

enum UartLineStatus : uint8_t {
    kLsrDataReady = 0x01,
    kLsrOverrun = 0x02,
    kLsrParityError = 0x04,
    kLsrFramingError = 0x08,
    kLsrTransmitHoldingEmpty = 0x20,
    kLsrTransmitterEmpty = 0x40,
};

enum UartLineControl : uint8_t {
    kLcrBreak = 0x40,
    kLcrDivisorAccess = 0x80,
};

enum UartModemControl : uint8_t {
    kMcrDtr = 0x01,
    kMcrRts = 0x02,
    kMcrOut1 = 0x04,
    kMcrOut2 = 0x08,
    kMcrLoopBack = 0x10,
};

class SerialUart {
public:
    explicit SerialUart(std::unique_ptr<SerialLine> line);

    // At emulated cycle `cycle`, never earlier than the access before.
    uint8_t Read(int offset, uint64_t cycle);
    void Write(int offset, uint8_t value, uint64_t cycle);

    // Cycles one character of the current format takes on the line.
    uint64_t CharacterCycles() const { return a2::CharacterCycles(Format()); }

    // Brings in the bytes the line has taken by `cycle`, looking at the host
    // as a register access would.
    void ServiceReceiver(uint64_t cycle);
    // Bytes that have entered the receive buffer since the UART was made.
    uint64_t ReceivedCount() const { return receivedCount_; }
    // When the line takes the next byte waiting from the host; none: none waits.
    std::optional<uint64_t> NextReceiveAt() const;
    // Whether the transmit holding register is empty at `cycle`.
    bool TransmitHoldingEmpty(uint64_t cycle);
    // When it empties, unless the host still holds its byte.
    std::optional<uint64_t> TransmitHoldingEmptiesAt() const;

private:
    void Deliver(uint8_t byte);
    bool RefillWaiting();
    void Transmit(uint8_t byte, uint64_t cycle);
    bool FlushHeldByte();
    void LineFormatChanged();
    void ModemOutputsChanged();
    uint8_t ReadModemStatus();
    bool LoopBack() const { return (modemControl_ & kMcrLoopBack) != 0; }
    uint8_t WordMask() const { return static_cast<uint8_t>(0xFF >> (3 - (lineControl_ & 3))); }
    unsigned Divisor() const { return divisorLatch_ ? divisorLatch_ : 0x10000; }
    LineFormat Format() const;

    std::unique_ptr<SerialLine> line_;

    uint16_t divisorLatch_;
    uint8_t interruptEnable_ = 0;
    uint8_t lineControl_ = 0x03;  // 8 data bits, 1 stop bit, no parity
    uint8_t modemControl_ = 0;
    uint8_t scratch_ = 0;

    // Receiver: the buffer register and the bytes the host delivered that have
    // not reached it yet. Those wait until the line takes them, one a character
    // time, the first of them no sooner than the access that found them; one
    // still unread when the next is taken is overwritten by it.
    uint8_t receiveBuffer_ = 0;
    bool dataReady_ = false;
    bool overrun_ = false;
    uint64_t receivedCount_ = 0;
    LineDirection received_;
    uint64_t foundAt_ = 0;       // the cycle the waiting bytes were found at
    uint64_t nextHostLook_ = 0;  // when the host is next asked for bytes
    uint8_t waiting_[4096];
    size_t waitingStart_ = 0;
    size_t waitingEnd_ = 0;

    // Transmitter: the holding register empties as the shift register takes
    // its byte, one a character time; a byte the host could not take yet keeps
    // it full.
    LineDirection transmitted_;
    bool holding_ = false;
    uint8_t heldByte_ = 0;

    LineFormat appliedFormat_;
    bool breakOn_ = false;
    bool dtrOn_ = false;
    bool rtsOn_ = false;
    uint8_t lastModemInputs_ = 0;  // modem status bits 7-4 at the last read
};

}  // namespace a2
