// The host end of one serial port: a byte stream with line settings and modem
// lines. Every operation returns at once; none waits for the host.
#pragma once
#include <cstddef>
#include <cstdint>

namespace a2 {

enum class Parity { None, Odd, Even, Mark, Space };

struct LineFormat {
    unsigned divisor = 12;  // 115,200 / divisor baud; 1-65,536
    unsigned dataBits = 8;  // 5-8
    unsigned stopBits = 1;  // 1 or 2
    Parity parity = Parity::None;
    bool operator==(const LineFormat&) const = default;
};

struct ModemInputs {
    bool cts = true;
    bool dsr = true;
    bool ri = false;
    bool dcd = true;
};

class SerialLine {
public:
    virtual ~SerialLine() = default;
    // Bytes that arrived from the host, at most capacity; 0 when none wait.
    virtual size_t Receive(uint8_t* buffer, size_t capacity) = 0;
    // False when the host cannot take the byte now.
    virtual bool Transmit(uint8_t byte) = 0;
    virtual void SetFormat(const LineFormat& format) = 0;
    virtual void SetBreak(bool on) = 0;
    virtual void SetModemOutputs(bool dtr, bool rts) = 0;
    virtual ModemInputs ReadModemInputs() = 0;
    // The divisor the line runs at before the program sets one.
    virtual unsigned InitialDivisor() const = 0;
};

}  // namespace a2
