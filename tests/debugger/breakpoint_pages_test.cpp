// Execute breakpoints cost nothing while the program runs in other pages: the
// check sees a page only once the PC enters it. Entered once, after millions of
// instructions elsewhere, by every way a program can get there, the breakpoint
// still stops at the first instruction there. Memory breakpoints are held to
// the same: a page accessed once stops before its access.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "running_machine.h"

namespace a2 {
namespace {

using testing::RunningMachine;

constexpr uint16_t kStart = 0x0FFF;
// The two million instructions under the debugger's checks take 1.4 s under
// ThreadSanitizer alone, over five on a machine busy with other tests.
constexpr std::chrono::seconds kRunLimit{30};

// 0FFF: $0B stops in the debugger at $1000. $1000 counts down about two
// million instructions in page $10, then the way in under test begins at $100E.
// $2000: five NOPs and JMP $2005.
std::vector<uint8_t> Program(std::vector<uint8_t> wayIn, uint16_t wayInAt, std::vector<uint8_t> atWayIn = {}) {
    std::vector<uint8_t> program(0x2008 - kStart, 0xEA);
    auto put = [&](uint16_t address, const std::vector<uint8_t>& bytes) {
        std::copy(bytes.begin(), bytes.end(), program.begin() + (address - kStart));
    };
    put(kStart, {0x0B});
    put(0x1000, {0xA9, 0x10, 0x85, 0xF0,    // LDA #$10, STA $F0
                 0xA0, 0x00,                // outer: LDY #0
                 0xA2, 0x00,                // middle: LDX #0
                 0xCA, 0xD0, 0xFD,          // inner: DEX, BNE inner
                 0x88, 0xD0, 0xF8,          // DEY, BNE middle
                 0xC6, 0xF0, 0xD0, 0xF2});  // DEC $F0, BNE outer
    put(0x1012, wayIn);
    if (!atWayIn.empty()) put(wayInAt, atWayIn);
    put(0x2005, {0x4C, 0x05, 0x20});
    return program;
}

struct PageCase {
    const char* name;
    std::vector<uint8_t> program;
    const char* breakpoint;
    const char* stopsAt;
};

TEST(BreakpointPages, APageEnteredOnceAfterMillionsOfInstructionsElsewhereStopsAtItsFirstInstruction) {
    const PageCase cases[] = {
        {"JMP", Program({0x4C, 0x00, 0x20}, 0), "BP 2000 E", "PC=2000"},
        {"JSR", Program({0x20, 0x00, 0x20}, 0), "BP 2000 E", "PC=2000"},
        {"JMP (ind)", Program({0xA9, 0x00, 0x8D, 0x00, 0x03, 0xA9, 0x20, 0x8D, 0x01, 0x03, 0x6C, 0x00, 0x03}, 0),
         "BP 2000 E", "PC=2000"},
        {"JMP (abs,X)", Program({0xA9, 0x00, 0x8D, 0x02, 0x03, 0xA9, 0x20, 0x8D, 0x03, 0x03, 0xA2, 0x02, 0x7C, 0x00, 0x03}, 0),
         "BP 2000 E", "PC=2000"},
        {"RTS", Program({0xA9, 0x1F, 0x48, 0xA9, 0xFF, 0x48, 0x60}, 0), "BP 2000 E", "PC=2000"},
        {"RTI", Program({0xA9, 0x20, 0x48, 0xA9, 0x00, 0x48, 0x08, 0x40}, 0), "BP 2000 E", "PC=2000"},
        {"BRA", Program({0x4C, 0x80, 0x1F}, 0x1F80, {0x80, 0x7E}), "BP 2000 E", "PC=2000"},
        {"BEQ", Program({0x4C, 0x80, 0x1F}, 0x1F80, {0xF0, 0x7E}), "BP 2000 E", "PC=2000"},
        // Running on from the page before: NOPs up to $1FFF, and a three-byte
        // instruction whose last bytes lie in the page.
        {"running on", Program({0x4C, 0xF0, 0x1F}, 0), "BP 2000 E", "PC=2000"},
        {"running on over a page end", Program({0x4C, 0xF0, 0x1F}, 0x1FFE, {0xAD, 0x00, 0x03}), "BP 2001 E",
         "PC=2001"},
        // Every instruction in a page that holds one is checked.
        {"later in the page", Program({0x4C, 0x00, 0x20}, 0), "BP 2003 E", "PC=2003"},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunningMachine r(kStart, c.program);
        r.ExpectScreen("PC=1000");
        r.Command(c.breakpoint, c.breakpoint);
        r.Command("X", c.stopsAt, kRunLimit);
        EXPECT_EQ(r.m.Ram()[0xF0], 0) << "stopped before the count ran out";
    }
}

// A memory breakpoint stops before the instruction that would make the access,
// the registers and memory as they were before it, on the first access to its
// page after millions of instructions elsewhere, by every addressing mode that
// reaches memory outside zero page and the stack. A jump reads its target, an
// immediate operand its own byte: those stop as a read does.
struct MemoryCase {
    const char* name;
    std::vector<uint8_t> program;  // the access is the last instruction of the way in
    const char* breakpoint;
    const char* stopsAt;
    const char* registers;  // as before the access
    uint16_t watched;
    uint8_t before;  // the watched byte, untouched
};

void ExpectRegisters(RunningMachine& r, const std::string& registers) {
    std::istringstream words(registers);
    for (std::string word; words >> word;) EXPECT_TRUE(r.Shows(word)) << word << "\n" << r.ScreenLines();
}

TEST(BreakpointPages, AMemoryBreakpointOnAPageTouchedOnceStopsBeforeTheAccess) {
    // $F2/$F3 and $F4/$F5 point at $3000 and $3005 for the indirect modes.
    auto withPointers = [](std::initializer_list<uint8_t> access) {
        std::vector<uint8_t> wayIn = {0xA9, 0x00, 0x85, 0xF2, 0xA9, 0x30, 0x85, 0xF3, 0xA9,
                                      0x05, 0x85, 0xF4, 0xA9, 0x30, 0x85, 0xF5, 0xA9, 0x10};
        wayIn.insert(wayIn.end(), access);
        return Program(wayIn, 0);
    };
    const MemoryCase cases[] = {
        {"LDA abs, read", Program({0xAD, 0x05, 0x30}, 0), "BP 3005 R", "PC=1012", "ACC=10 X=00 Y=00", 0x3005, 0},
        {"STA abs,X, write", Program({0xA2, 0x05, 0x9D, 0x00, 0x30}, 0), "BP 3005 W", "PC=1014", "ACC=10 X=05 Y=00",
         0x3005, 0},
        {"ADC abs,Y, access", Program({0xA0, 0x05, 0x79, 0x00, 0x30}, 0), "BP 3005 A", "PC=1014",
         "ACC=10 X=00 Y=05", 0x3005, 0},
        {"INC abs, write", Program({0xEE, 0x05, 0x30}, 0), "BP 3005 W", "PC=1012", "ACC=10 X=00 Y=00", 0x3005, 0},
        {"ASL abs,X, read", Program({0xA2, 0x05, 0x1E, 0x00, 0x30}, 0), "BP 3005 R", "PC=1014", "ACC=10 X=05 Y=00",
         0x3005, 0},
        {"LDA (zp),Y, read", withPointers({0xA0, 0x05, 0xB1, 0xF2}), "BP 3005 R", "PC=1026", "ACC=10 X=00 Y=05",
         0x3005, 0},
        {"STA (zp,X), write", withPointers({0xA2, 0x02, 0x81, 0xF2}), "BP 3005 W", "PC=1026", "ACC=10 X=02 Y=00",
         0x3005, 0},
        {"CMP (zp), access", withPointers({0xD2, 0xF4}), "BP 3005 A", "PC=1024", "ACC=10 X=00 Y=00", 0x3005, 0},
        {"JMP abs, read", Program({0x4C, 0x05, 0x30}, 0), "BP 3005 R", "PC=1012", "ACC=10 X=00 Y=00", 0x3005, 0},
        {"LDA #, read", Program({0x4C, 0x00, 0x20}, 0x2000, {0xA9, 0x99}), "BP 2001 R", "PC=2000",
         "ACC=10 X=00 Y=00", 0x2001, 0x99},
        {"LDA # over a page end, read", Program({0x4C, 0xFF, 0x1F}, 0x1FFF, {0xA9, 0x99}), "BP 2000 R", "PC=1FFF",
         "ACC=10 X=00 Y=00", 0x2000, 0x99},
        // A branch names its target, taken or not.
        {"BEQ in the page, read", Program({0x4C, 0x00, 0x20}, 0x2000, {0xF0, 0x03}), "BP 2005 R", "PC=2000",
         "ACC=10 X=00 Y=00", 0x2005, 0x4C},
        {"BNE from the page before, read", Program({0x4C, 0xFE, 0x1F}, 0x1FFE, {0xD0, 0x05}), "BP 2005 R",
         "PC=1FFE", "ACC=10 X=00 Y=00", 0x2005, 0x4C},
        // Zero page is reached without the page tables.
        {"LDA zp, read", Program({0xA5, 0xF8}, 0), "BP 00F8 R", "PC=1012", "ACC=10 X=00 Y=00", 0x00F8, 0},
        {"STA zp,X, write", Program({0xA2, 0x08, 0x95, 0xF0}, 0), "BP 00F8 W", "PC=1014", "ACC=10 X=08 Y=00",
         0x00F8, 0},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunningMachine r(kStart, c.program);
        r.ExpectScreen("PC=1000");
        r.Command(c.breakpoint, c.breakpoint);
        r.Command("X", c.stopsAt, kRunLimit);
        ExpectRegisters(r, c.registers);
        EXPECT_EQ(r.m.Ram()[0xF0], 0) << "the count ran out first";
        EXPECT_EQ(r.m.Ram()[c.watched], c.before) << "the access has not been made";
    }
}

// The kind not asked for runs past it.
TEST(BreakpointPages, AMemoryBreakpointOfAnotherKindLetsTheAccessRun) {
    const MemoryCase cases[] = {
        {"STA abs, read", Program({0xA9, 0x77, 0x8D, 0x05, 0x30, 0x4C, 0x05, 0x20}, 0), "BP 3005 R", "PC=2005",
         "ACC=77", 0x3005, 0x77},
        {"LDA abs, write", Program({0xAD, 0x05, 0x30, 0x4C, 0x05, 0x20}, 0), "BP 3005 W", "PC=2005", "ACC=00",
         0x3005, 0},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunningMachine r(kStart, c.program);
        r.ExpectScreen("PC=1000");
        r.Command(c.breakpoint, c.breakpoint);
        r.Command("BP 2005 E", "BP 2005 E");
        r.Command("X", c.stopsAt, kRunLimit);
        ExpectRegisters(r, c.registers);
        EXPECT_EQ(r.m.Ram()[c.watched], c.before);
    }
}

}  // namespace
}  // namespace a2
