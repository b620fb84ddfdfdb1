/*
 * Checks which memory accesses are dispatched through the page and I/O routines and which go
 * straight to RAM. The fixture puts counting routines on pages $00-$03 and on $C030, and they
 * report to the test's log through a global pointer. The tests run short programs and compare the
 * log, the registers or the stop address. The last test uses the plain fixture and judges
 * zero-page addressing by the value loaded.
 */
#include <vector>

#include "tests/core/cpu/cpu_fixture.h"

namespace a2::test {
namespace {

// Which accesses go through the page and I/O routines: counting routines stand in
// for pages $00-$03 (backed by the same memory) and for the I/O address $C030.
struct AccessLog {
    int pageReads = 0, pageWrites = 0;
    std::vector<uint16_t> ioReads, ioWrites;
    std::vector<uint8_t> ioWritten;
};
// The routines are lambdas without captures, so they can reach the current test's log only through
// a global.
AccessLog* g_log = nullptr;

class MemoryAccess : public CpuTest {
protected:
    void SetUp() override {
        g_log = &log;
        // Page $01 holds the stack and page $03 the programs, so a push or an instruction fetch
        // sent through a routine would be counted too.
        for (int page = 0x00; page <= 0x03; ++page) {
            m.memory.pageRead[page] = [](Machine& machine, uint16_t address) {
                ++g_log->pageReads;
                return machine.Ram()[address];
            };
            m.memory.pageWrite[page] = [](Machine& machine, uint16_t address, uint8_t value) {
                ++g_log->pageWrites;
                machine.Ram()[address] = value;
            };
        }
        // The fixed $41 is not what RAM holds there, so a value from the routine can be told from
        // a direct read.
        m.io.read[0x30] = [](Machine&, uint16_t address, uint8_t) -> uint8_t {
            g_log->ioReads.push_back(address);
            return 0x41;
        };
        m.io.write[0x30] = [](Machine&, uint16_t address, uint8_t value) {
            g_log->ioWrites.push_back(address);
            g_log->ioWritten.push_back(value);
        };
    }
    // The log dies with the fixture, so the pointer must not outlive it.
    void TearDown() override { g_log = nullptr; }
    AccessLog log;
};

TEST_F(MemoryAccess, ZeroPageStackFetchAndPointersAreDirectDataIsDispatched) {
    struct Case {
        const char* what;
        std::initializer_list<uint8_t> code;
        int reads, writes;
    } cases[] = {
        {"LDA zp", {0xA5, 0x10}, 0, 0},
        {"STA zp,X", {0x95, 0x10}, 0, 0},
        {"INC zp", {0xE6, 0x10}, 0, 0},
        {"LDX zp,Y", {0xB6, 0x10}, 0, 0},
        {"LDA abs", {0xAD, 0x10, 0x00}, 1, 0},
        {"STA abs,Y", {0x99, 0x10, 0x00}, 0, 1},
        {"ROL abs,X", {0x3E, 0x10, 0x00}, 1, 1},
        {"LDA (zp),Y: pointer direct, data dispatched", {0xB1, 0x20}, 1, 0},
        {"STA (zp,X)", {0x81, 0x20}, 0, 1},
        {"CMP (zp)", {0xD2, 0x20}, 1, 0},
        {"PHA PLA JSR RTS", {0x48, 0x68, 0x20, 0x00, 0x04}, 0, 0},
        {"JMP (abs)", {0x6C, 0x20, 0x00}, 0, 0},
        {"RMB SMB BBR in enhanced mode", {0x07, 0x10, 0x87, 0x10, 0x0F, 0x10, 0x00}, 0, 0},
    };
    // Without this mode the last row's $0F would be a 4-byte no-operation and swallow the stop.
    m.run.cpuModeEnhanced = true;
    // The pointer leads to $0010, so data reached through it lies in a counted page while the
    // pointer's own bytes must not count.
    Place(0x0020, {0x10, 0x00});
    // An RTS, the target of the JSR row.
    Place(0x0400, {0x60});
    for (const Case& c : cases) {
        log = {};
        m.cpu.x = m.cpu.y = 0;
        std::vector<uint8_t> code(c.code);
        code.push_back(kStop);
        for (size_t i = 0; i < code.size(); ++i) m.Ram()[0x0300 + i] = code[i];
        Place(0x0010, {0x00});  // JMP (abs) lands on the stop at $0010
        // Restored for each row, since rows such as INC zp change this byte and the JMP row
        // executes it.
        m.Ram()[0x0010] = kStop;
        Run(0x0300);
        EXPECT_EQ(log.pageReads, c.reads) << c.what;
        EXPECT_EQ(log.pageWrites, c.writes) << c.what;
    }
}

TEST_F(MemoryAccess, ReadModifyWriteOnAnIoAddressReadsOnceAndWritesOnce) {
    struct Case {
        const char* what;
        uint8_t opcode;
        // The result for an operand of $41 with A=$03 and C set: ROR gives $A0, TSB $43.
        uint8_t written;
    } cases[] = {
        {"INC", 0xEE, 0x42}, {"DEC", 0xCE, 0x40}, {"ASL", 0x0E, 0x82}, {"LSR", 0x4E, 0x20},
        {"ROL", 0x2E, 0x83}, {"ROR", 0x6E, 0xA0}, {"TSB", 0x0C, 0x43}, {"TRB", 0x1C, 0x40},
        {"INC abs,X", 0xFE, 0x42},
    };
    for (const Case& c : cases) {
        log = {};
        m.cpu.a = 0x03, m.cpu.x = 0x00;
        // Set again for each row because the shifts change C: ASL of $41 clears it, and ROL needs
        // it set to write $83.
        SetStatus(kC);
        RunProgram({c.opcode, 0x30, 0xC0, kStop});
        // Comparing whole lists also catches a repeated access, which would add a second entry.
        EXPECT_EQ(log.ioReads, std::vector<uint16_t>{0xC030}) << c.what;
        EXPECT_EQ(log.ioWrites, std::vector<uint16_t>{0xC030}) << c.what;
        EXPECT_EQ(log.ioWritten, std::vector<uint8_t>{c.written}) << c.what;
    }
}

// $BFF0 plus $40 crosses into $C030, so the routine must be chosen by the final address, not by
// the base. The store must add no read to the log.
TEST_F(MemoryAccess, IndexedAddressesReachTheIoPage) {
    m.cpu.x = 0x30, m.cpu.y = 0x40;
    RunProgram({0xBD, 0x00, 0xC0, 0xB9, 0xF0, 0xBF, 0x9D, 0x00, 0xC0, kStop});  // LDA $C000,X LDA $BFF0,Y STA
    EXPECT_EQ(log.ioReads, (std::vector<uint16_t>{0xC030, 0xC030}));
    EXPECT_EQ(log.ioWrites, std::vector<uint16_t>{0xC030});
    EXPECT_EQ(m.cpu.a, 0x41);
}

// The jump takes its pointer from RAM: $00 $05 leads to $0500, where the stop leaves PC at $0501.
// The read routine would have supplied $41 as the low byte.
TEST_F(MemoryAccess, JumpThroughTheIoPageReadsTheHeldBytes) {
    Place(0xC030, {0x00, 0x05});
    Place(0x0500, {kStop});
    RunProgram({0x6C, 0x30, 0xC0});
    EXPECT_EQ(StopAddress(), 0x0501);
    EXPECT_TRUE(log.ioReads.empty());
}

// $FFFF plus 1 wraps to $0000 in 16 bits, and the single counted read shows that page zero's
// routine served it.
TEST_F(MemoryAccess, AbsoluteIndexedWrapsThroughPageZerosRoutine) {
    m.Ram()[0x0000] = 0x5A;
    m.cpu.x = 1;
    RunProgram({0xBD, 0xFF, 0xFF, kStop});  // LDA $FFFF,X
    EXPECT_EQ(m.cpu.a, 0x5A);
    EXPECT_EQ(log.pageReads, 1);
}

// Indexing wraps within page zero, so $F0 plus $20 is $10, but a pointer at $FF is expected to
// take its high byte from $0100.
TEST_F(CpuTest, ZeroPageIndexingAndPointersStayInPageZero) {
    struct Case {
        const char* what;
        std::initializer_list<uint8_t> code;
        uint8_t x, y;
    } cases[] = {
        {"LDA $F0,X with X=$20 reads $0010", {0xB5, 0xF0}, 0x20, 0},
        {"LDX $F0,Y with Y=$20 reads $0010", {0xB6, 0xF0}, 0, 0x20},
        {"LDA ($FF),Y: pointer from $00FF and $0100", {0xB1, 0xFF}, 0, 1},
        {"LDA ($FF,X) with X=0", {0xA1, 0xFF}, 0, 0},
        {"LDA ($7F,X) with X=$80 wraps to $FF", {0xA1, 0x7F}, 0x80, 0},
        {"LDA ($FF)", {0xB2, 0xFF}, 0, 0},
    };
    m.Ram()[0x0010] = 0x77, m.Ram()[0x0110] = 0x66;        // zp,X: page zero, not $0110
    m.Ram()[0x00FF] = 0x34, m.Ram()[0x0100] = 0x12;        // pointer $1234 at $FF
    m.Ram()[0x0000] = 0x56;                                // a wrapping pointer would give $5634
    m.Ram()[0x1234] = 0x77, m.Ram()[0x1235] = 0x77, m.Ram()[0x5634] = 0x55;
    for (const Case& c : cases) {
        // Clearing A keeps a $77 loaded by the previous row from passing for this row's result.
        m.cpu.x = c.x, m.cpu.y = c.y, m.cpu.a = 0;
        std::vector<uint8_t> code(c.code);
        code.push_back(kStop);
        for (size_t i = 0; i < code.size(); ++i) m.Ram()[0x0300 + i] = code[i];
        Run(0x0300);
        // $B6 is LDX, whose result lands in X; the other rows load A.
        EXPECT_EQ(c.code.begin()[0] == 0xB6 ? m.cpu.x : m.cpu.a, 0x77) << c.what;
    }
}

}  // namespace
}  // namespace a2::test
