// A machine whose Apple.INI, Serial.ROM and host serial ports are real: the
// files in a temporary directory, the ports pseudo-terminals with a terminal
// program's end held by the test.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "core/machine.h"
#include "host/serial/serial_port_set.h"
#include "tests/support/capture_stderr.h"
#include "tests/support/serial_peer.h"
#include "tests/support/temp_directory.h"

namespace a2::test {

// Slots other than those a test names hold nothing, so only serial cards are configured.
inline const char kOtherSlotsEmpty[] =
    "[SLOT 0]\nTYPE = EMPTY\n"
    "[SLOT 5]\nTYPE = EMPTY\n"
    "[SLOT 6]\nTYPE = EMPTY\n"
    "[SLOT 7]\nTYPE = EMPTY\n";

// Byte i of the firmware image is distinct in every 256-byte page.
inline std::vector<uint8_t> SerialRomImage(size_t size = 2048) {
    std::vector<uint8_t> rom(size);
    for (size_t i = 0; i < size; ++i) rom[i] = static_cast<uint8_t>(i ^ (i >> 8) * 0x35);
    return rom;
}

class SerialCardMachine : public ::testing::Test {
protected:
    explicit SerialCardMachine(const std::array<std::string, 4>& ports = {"pty", "pty", "none", "none"}) : ports_(ports) {
        dir_.Write("Serial.ROM", SerialRomImage());
    }

    // Reads Apple.INI made of the other slots' empty sections and the text given
    // into a new machine; the host ports stay as they are.
    ExitOutcome Configure(const std::string& sections) {
        machine_ = std::make_unique<Machine>();
        machine_->directory = dir_.path();
        machine_->memory.apple = MapAppleMemory();
        machine_->platform.serialPorts = &ports_;
        dir_.Write("Apple.INI", std::string(kOtherSlotsEmpty) + sections);
        return RunCapturingExit([&] { ReadConfiguration(*machine_); });
    }

    // For ASSERT_TRUE: false, with the message, when the configuration ended the program.
    bool Configured(const std::string& sections) {
        ExitOutcome outcome = Configure(sections);
        if (outcome.exited) ADD_FAILURE() << "configuration ended with " << outcome.standardError;
        return !outcome.exited;
    }

    Machine& M() { return *machine_; }
    // The program's accesses, each an absolute LDA or STA: 4 cycles.
    uint8_t Read(uint16_t address) {
        Pass(4);
        return ReadMemory(*machine_, address);
    }
    void Write(uint16_t address, uint8_t value) {
        Pass(4);
        WriteMemory(*machine_, address, value);
    }
    // Emulated time goes on without an access.
    void Pass(uint64_t cycles) { machine_->cpu.budget -= static_cast<int64_t>(cycles); }

    SerialUart& Uart(int port) { return *ports_.Port(port); }
    // The UART's registers seen directly, at the machine's time (0 before there is one).
    uint64_t Now() const { return machine_ ? machine_->cpu.Cycles() : 0; }
    uint8_t UartRead(int port, int offset) { return Uart(port).Read(offset, Now()); }
    void UartWrite(int port, int offset, uint8_t value) { Uart(port).Write(offset, value, Now()); }
    std::unique_ptr<SerialPeer> Peer(int port) { return std::make_unique<SerialPeer>(ports_.PseudoTerminalPath(port)); }

    uint16_t Divisor(int port) {
        uint8_t lineControl = UartRead(port, kUartLineControl);
        UartWrite(port, kUartLineControl, lineControl | kLcrDivisorAccess);
        uint16_t divisor = static_cast<uint16_t>(UartRead(port, kUartData) | UartRead(port, kUartInterruptEnable) << 8);
        UartWrite(port, kUartLineControl, lineControl);
        return divisor;
    }

    // Polls the card's status register, as a program does, until the bits show.
    uint8_t AwaitStatus(uint16_t statusAddress, uint8_t bits) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        uint8_t status;
        while (((status = Read(statusAddress)) & bits) != bits && std::chrono::steady_clock::now() < deadline) {
        }
        return status;
    }

    TempDirectory dir_;
    SerialPortSet ports_;
    std::unique_ptr<Machine> machine_;
};

}  // namespace a2::test
