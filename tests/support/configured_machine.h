// A machine whose Apple.INI is read from a temporary directory, with a made-up
// system ROM at $D000-$FFFF. Slots 1, 5 and 6, whose default devices need ROM
// files and host ports of their own, are made empty first unless asked not to.
#pragma once
#include <memory>
#include <string>

#include "cards/device_types.h"
#include "config/configuration.h"
#include "core/machine.h"
#include "host/serial/serial_port_set.h"
#include "tests/support/capture_stderr.h"
#include "tests/support/temp_directory.h"

namespace a2::test {

inline uint8_t SystemRomByte(uint16_t address) { return static_cast<uint8_t>((address >> 8) ^ (address * 5) ^ 0x5A); }

struct ConfiguredMachine {
    TempDirectory dir;
    Machine m;

    explicit ConfiguredMachine(bool quietDefaults = true) {
        m.directory = dir.path();
        m.memory.apple = MapAppleMemory();
        for (int address = 0xD000; address <= 0xFFFF; ++address)
            m.Ram()[address] = SystemRomByte(static_cast<uint16_t>(address));
        if (quietDefaults)
            for (int slot : {1, 5, 6}) InstallDevice(m, slot, kDeviceEmpty);
    }

    // Reads the configuration with text as Apple.INI.
    ExitOutcome Read(const std::string& text) {
        dir.Write("Apple.INI", text);
        return ReadWithoutFile();
    }
    ExitOutcome ReadWithoutFile() {
        return RunCapturingExit([&] { ReadConfiguration(m); });
    }

    bool Holds(int slot, DeviceType type) const { return m.slots.table.name[slot] == DeviceTypes[type]->name; }
};

// A machine whose default devices all find what they need: their ROM files and
// a host serial port (a pseudo-terminal) for the serial card.
struct MachineWithAllDefaults : ConfiguredMachine {
    static constexpr uint8_t kSerialRomFill = 0x53;
    SerialPortSet ports{{"pty", "none", "none", "none"}};
    MachineWithAllDefaults() : ConfiguredMachine(false) {
        dir.Write("Serial.ROM", std::string(2048, static_cast<char>(kSerialRomFill)));
        dir.Write("Floppy.ROM", std::string(256, '\x46'));
        m.platform.serialPorts = &ports;
    }
};

}  // namespace a2::test
