// The host's serial ports COM1-COM4 as the serial cards take them.
#pragma once

namespace a2 {

class SerialUart;

class SerialPorts {
public:
    virtual ~SerialPorts() = default;
    // The UART of COM1-COM4 (index 0-3) for a card that takes the port: it is
    // in use from now on; null when the port is absent.
    virtual SerialUart* Claim(int index) = 0;
};

}  // namespace a2
