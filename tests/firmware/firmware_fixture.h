// A machine with the system ROM the build assembled, plain RAM elsewhere (the
// slot pages too) and a keyboard that hands the program one key at a time: a
// run ends when the program reads the keyboard and finds no key waiting, and
// Type() resumes it with the next key.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/attention.h"
#include "tests/core/cpu_fixture.h"

namespace a2::test {

inline std::vector<uint8_t> ReadBuiltFile(const std::string& name) {
    std::ifstream in(std::string(APPLE2_BUILD_DIR) + "/demo/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Entry points the tests call.
inline constexpr uint16_t kBascalc = 0xFBC1, kVtabz = 0xFC24, kHome = 0xFC58, kClreop = 0xFC42,
                          kClreol = 0xFC9C, kScroll = 0xFC70, kCout = 0xFDED, kPrbyte = 0xFDDA,
                          kPrntax = 0xF941, kKeyin = 0xFD1B, kRdkey = 0xFD0C, kGetln = 0xFD6A,
                          kMonz = 0xFF69, kBlockMove = 0xD39A, kSetgr = 0xFB40, kPlot = 0xF800;

class FirmwareTest : public CpuTest {
protected:
    FirmwareTest() {
        std::vector<uint8_t> rom = ReadBuiltFile("Apple.ROM");
        EXPECT_EQ(rom.size(), 0x3000u) << "the build should have assembled Apple.ROM";
        std::copy(rom.begin(), rom.end(), m.Ram() + 0xD000);
        for (int page = 0xC1; page <= 0xCF; ++page) {
            m.memory.pageRead[page] = PlainRead;
            m.memory.pageWrite[page] = PlainWrite;
        }
        for (int i = 0x00; i <= 0x0F; ++i) m.io.read[i] = KeyLatch;
        for (int i = 0x10; i <= 0x1F; ++i) {
            m.io.read[i] = ClearStrobeRead;
            m.io.write[i] = ClearStrobeWrite;
        }
        // The zero page a cold start leaves, without running the reset.
        Set(0x20, {0, 40, 0, 24});  // the full window
        Set(0x32, {0xFF});          // INVFLG: normal
        Set(0x36, {0xF0, 0xFD, 0x1B, 0xFD});  // CSW = COUT1, KSW = KEYIN
        ClearScreen();
        Call(kHome);
    }

    void Set(uint8_t zp, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) m.Ram()[zp++] = b;
    }
    uint8_t& Zp(uint8_t address) { return m.Ram()[address]; }

    // JSR routine with the given registers; runs until the routine returns or
    // waits for a key.
    void Call(uint16_t routine, uint8_t a = 0, uint8_t x = 0, uint8_t y = 0) {
        Place(0x0300, {0x20, static_cast<uint8_t>(routine), static_cast<uint8_t>(routine >> 8), kStop});
        m.cpu.a = a;
        m.cpu.x = x;
        m.cpu.y = y;
        m.cpu.s = 0xFF;
        m.cpu.p = 0;
        Run(0x0300);
    }
    bool Returned() const { return StopAddress() == 0x0304; }

    // Hands the waiting program one key after the other, each with bit 7 set.
    void Type(const std::string& keys) {
        for (char key : keys) {
            m.keyboard.appleKeyLatch = static_cast<uint8_t>(key | 0x80);
            ClearEvent(m, kEventDebugger);
            m.host.quitRequested = false;
            RunInstructions(m);
        }
    }

    void ClearScreen() {
        for (int a = 0x400; a < 0x800; ++a) m.Ram()[a] = 0xA0;
    }
    static uint16_t RowAddress(int row) { return static_cast<uint16_t>(0x400 + (row & 7) * 0x80 + (row >> 3) * 40); }
    // A text row as ASCII; inverse and flashing characters read as their letters.
    std::string Row(int row) const {
        std::string text;
        for (int column = 0; column < 40; ++column) {
            uint8_t code = m.memory.apple[RowAddress(row) + column];
            uint8_t c = code >= 0xA0 ? code & 0x7F : code & 0x3F;
            if (c < 0x20) c |= 0x40;
            text += static_cast<char>(c);
        }
        return text;
    }
    std::string RowStart(int row, size_t length) const { return Row(row).substr(0, length); }
    uint8_t ScreenCode(int row, int column) const { return m.memory.apple[RowAddress(row) + column]; }

private:
    // Reading an empty latch stops the run: the program waits for a key.
    static uint8_t KeyLatch(Machine& m, uint16_t, uint8_t) {
        uint8_t latch = m.keyboard.appleKeyLatch;
        if (!(latch & 0x80)) {
            RaiseEvent(m, kEventDebugger);
            m.cpu.SetAttention();
        }
        return latch;
    }
    static uint8_t ClearStrobeRead(Machine& m, uint16_t, uint8_t noValue) {
        m.keyboard.appleKeyLatch &= 0x7F;
        return noValue;
    }
    static void ClearStrobeWrite(Machine& m, uint16_t, uint8_t) { m.keyboard.appleKeyLatch &= 0x7F; }
};

}  // namespace a2::test
