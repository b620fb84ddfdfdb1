// A machine with the system ROM the build assembled, plain RAM elsewhere (the
// slot pages too), empty slots, display switches without an adapter and the
// keyboard of AppleConsole, after a cold start (which finds no disk controller
// and enters the monitor) and a cleared screen; routines are called with Call().
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "cards/device_types.h"
#include "core/slots.h"
#include "tests/core/cpu/cpu_fixture.h"
#include "tests/firmware/apple_console.h"
#include "video/display.h"

namespace a2::test {

// Entry points the tests call.
inline constexpr uint16_t kBascalc = 0xFBC1, kVtabz = 0xFC24, kHome = 0xFC58, kClreop = 0xFC42,
                          kClreol = 0xFC9C, kScroll = 0xFC70, kCout = 0xFDED, kPrbyte = 0xFDDA,
                          kPrntax = 0xF941, kRdkey = 0xFD0C, kGetln = 0xFD6A, kMonz = 0xFF69,
                          kBlockMove = 0xD39A, kReset = 0xFA62, kRdchar = 0xFD35;

class FirmwareTest : public CpuTest {
protected:
    enum Start { kColdStartFirst, kNothingRunYet };

    explicit FirmwareTest(Start start = kColdStartFirst) {
        std::vector<uint8_t> rom = ReadBuiltFile("Apple.ROM");
        EXPECT_EQ(rom.size(), 0x3000u) << "the build should have assembled Apple.ROM";
        std::copy(rom.begin(), rom.end(), m.Ram() + 0xD000);
        for (int slot = 0; slot < 8; ++slot) InstallDevice(m, slot, kDeviceEmpty);
        InitDisplay(m);
        for (int page = 0xC1; page <= 0xCF; ++page) {
            m.memory.pageRead[page] = PlainRead;
            m.memory.pageWrite[page] = PlainWrite;
        }
        console.Install();
        if (start == kNothingRunYet) return;
        PressReset();
        EXPECT_TRUE(console.WaitingForKey()) << "the cold start should end in the monitor";
        Call(kHome);
    }

    // The processor's reset, as at power-on or from the reset key.
    void PressReset() {
        CpuReset(m);
        FetchNextInstruction(m);
        console.Resume();
    }

    void Set(uint16_t address, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) m.Ram()[address++] = b;
    }
    uint8_t& Zp(uint8_t address) { return m.Ram()[address]; }
    uint16_t Word(uint16_t address) const { return static_cast<uint16_t>(m.memory.apple[address] | m.memory.apple[address + 1] << 8); }

    // JSR routine with the given registers; runs until the routine returns or
    // waits for a key.
    void Call(uint16_t routine, uint8_t a = 0, uint8_t x = 0, uint8_t y = 0) {
        Place(0x0300, {0x20, static_cast<uint8_t>(routine), static_cast<uint8_t>(routine >> 8), kStop});
        Start(0x0300, a, x, y);
    }
    // Runs from address with the given registers and a fresh stack.
    void Start(uint16_t address, uint8_t a = 0, uint8_t x = 0, uint8_t y = 0) {
        m.cpu.a = a;
        m.cpu.x = x;
        m.cpu.y = y;
        m.cpu.s = 0xFF;
        m.cpu.p = 0;
        SetProgramCounter(m, address);
        console.Resume();
    }
    bool Returned() const { return !console.WaitingForKey() && StopAddress() == 0x0304; }

    void Type(const std::string& keys) { console.Type(keys); }
    std::string Row(int row) const { return console.Row(row); }
    std::string RowStart(int row, size_t length) const { return console.RowStart(row, length); }
    uint8_t ScreenCode(int row, int column) const { return console.ScreenCode(row, column); }
    static uint16_t RowAddress(int row) { return AppleConsole::RowAddress(row); }

    AppleConsole console{m};
};

}  // namespace a2::test
