// A memory breakpoint is looked at only where it can hit: the loop watches the
// breakpoint's page (its data accesses and jump targets) and the code pages
// around it. Every instruction of each processor that names the watched
// address by an absolute, indexed or indirect mode, or jumps to it, stops
// before it runs, with the registers as they were, exactly where the check
// made before every instruction stops (forced here by a second breakpoint in
// zero page, which the processor reaches without the page tables).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/machine.h"
#include "debugger/debugger_state.h"
#include "debugger/unassembler.h"
#include "running_machine.h"

namespace a2 {
namespace {

using testing::RunningMachine;

constexpr uint16_t kLoad = 0x0800;  // 0800: JMP $0800, where F9 finds it
constexpr uint16_t kCode = 0x0803;
constexpr uint16_t kWatched = 0x3005;
constexpr uint16_t kJumpPointer = 0x2F00;  // $2F00 and $2F02 both hold $3005

std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}
std::string Hex2(unsigned value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

struct Stop {
    uint16_t pc;
    uint8_t access;  // the instruction's access bits
    std::string registers;  // as the setup before it left them, and the stack pointer
};

struct WatchProgram {
    std::vector<uint8_t> image;
    std::vector<Stop> stops;
    uint16_t end = 0;
};

// Every opcode of the chip whose operand names the watched address in one of
// the modes that reach it through the page tables or as a jump target: the
// jumps first ($3005 holds the RTS that brings them back), then the accesses.
WatchProgram Build(CpuChip chip) {
    auto table = std::make_unique<Machine>();
    table->run.cpuChip = chip;
    const OpcodeTableArray& opcodes = OpcodeTableFor(*table);

    WatchProgram p;
    p.image.assign(0x3100 - kLoad, 0xEA);
    auto at = [&](uint16_t address) -> uint8_t& { return p.image[address - kLoad]; };
    at(0x0800) = 0x4C, at(0x0801) = 0x00, at(0x0802) = 0x08;
    at(kJumpPointer) = at(kJumpPointer + 2) = kWatched & 0xFF;
    at(kJumpPointer + 1) = at(kJumpPointer + 3) = kWatched >> 8;
    at(kWatched) = 0x60;  // RTS

    uint16_t pc = kCode;
    auto emit = [&](std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) at(pc++) = b;
    };
    // $F2 points at $3005, $F4 at $2FF0.
    emit({0xA9, 0x05, 0x85, 0xF2, 0xA9, 0x30, 0x85, 0xF3, 0xA9, 0xF0, 0x85, 0xF4, 0xA9, 0x2F, 0x85, 0xF5});

    auto add = [&](uint8_t opcode, bool jumps) {
        OpcodeEntry e = opcodes[opcode];
        uint8_t x = 0, y = 0;
        std::vector<uint8_t> operand;
        switch (e.Mode()) {
            case kModeAbsolute: operand = {kWatched & 0xFF, kWatched >> 8}; break;
            // The indexed modes cross from page $2F, which costs the reads a cycle.
            case kModeAbsoluteX: x = 0x15, operand = {0xF0, 0x2F}; break;
            case kModeAbsoluteY: y = 0x15, operand = {0xF0, 0x2F}; break;
            case kModeZeroPageIndexedIndirect: x = 2, operand = {0xF0}; break;
            case kModeZeroPageIndirectIndexed: y = 0x15, operand = {0xF4}; break;
            case kModeZeroPageIndirect: operand = {0xF2}; break;
            case kModeIndirect: operand = {kJumpPointer & 0xFF, kJumpPointer >> 8}; break;
            case kModeAbsoluteIndexedIndirect: x = 2, operand = {kJumpPointer & 0xFF, kJumpPointer >> 8}; break;
            default: return;
        }
        emit({0xA2, x, 0xA0, y});
        // A JMP comes back through the RTS at $3005, JSR by its own return.
        if (jumps && opcode != 0x20) {
            auto back = static_cast<uint16_t>(pc + 8 + 1 + operand.size() - 1);
            emit({0xA9, static_cast<uint8_t>(back >> 8), 0x48, 0xA9, static_cast<uint8_t>(back), 0x48});
        }
        emit({0xA9, 0x5A});
        std::string stack = jumps && opcode != 0x20 ? "SP=01FD" : "SP=01FF";
        p.stops.push_back({pc, e.Access(), "ACC=5A X=" + Hex2(x) + " Y=" + Hex2(y) + " " + stack});
        at(pc++) = opcode;
        for (uint8_t b : operand) at(pc++) = b;
        emit({0xA2, 0xFF, 0x9A});  // LDX #$FF, TXS: TAS and LAS set S
    };
    auto isJump = [&](int opcode) {
        uint8_t mode = opcodes[opcode].Mode();
        return opcode == 0x20 || opcode == 0x4C || ((mode == kModeIndirect || mode == kModeAbsoluteIndexedIndirect) &&
                                                   opcodes[opcode].Access() != 0);
    };
    for (int op = 0; op < 256; ++op)
        if (opcodes[op].Access() != 0 && isJump(op)) add(static_cast<uint8_t>(op), true);
    for (int op = 0; op < 256; ++op)
        if (opcodes[op].Access() != 0 && !isJump(op)) add(static_cast<uint8_t>(op), false);
    p.end = pc;
    emit({0x4C, static_cast<uint8_t>(p.end), static_cast<uint8_t>(p.end >> 8)});
    EXPECT_LT(pc, 0x2F00) << "the program runs into the pointers";
    return p;
}

// The PC and register lines and the cycles run at each stop of a run with the
// breakpoints given, until the end of the program.
std::vector<std::string> StopsOf(CpuChip chip, const WatchProgram& p, const std::vector<std::string>& breakpoints,
                             uint8_t access) {
    std::vector<std::string> lines;
    RunningMachine r(kLoad, p.image, chip);
    r.Key("F9");
    r.ExpectScreen("PC=0800");
    r.Command("R PC " + Hex4(kCode), "PC=" + Hex4(kCode));
    const uint64_t start = r.m.cpu.Cycles();
    for (const std::string& b : breakpoints) r.Command(b, b);
    r.Command("BP " + Hex4(p.end) + " E", "BP " + Hex4(p.end) + " E");
    for (const Stop& stop : p.stops) {
        if (!(stop.access & access)) continue;
        SCOPED_TRACE("the instruction at " + Hex4(stop.pc));
        r.Command("X", "PC=" + Hex4(stop.pc));
        if (!r.Shows("PC=" + Hex4(stop.pc))) return lines;
        std::istringstream words(stop.registers);
        for (std::string word; words >> word;) EXPECT_TRUE(r.Shows(word)) << word << "\n" << r.ScreenLines();
        std::istringstream rows(r.ScreenLines());
        std::string seen;
        for (std::string row; std::getline(rows, row);)
            if (row.find("PC=") != std::string::npos || row.find("ACC=") != std::string::npos) seen += row + "\n";
        lines.push_back(seen + "cycles " + std::to_string(r.m.cpu.Cycles() - start));
    }
    r.Command("X", "PC=" + Hex4(p.end));
    EXPECT_TRUE(r.Shows("PC=" + Hex4(p.end))) << "stopped where no breakpoint hits\n" << r.ScreenLines();
    return lines;
}

TEST(MemoryWatch, EveryInstructionThatNamesTheAddressStopsBeforeItAsTheCheckBeforeEveryInstructionDoes) {
    for (CpuChip chip : {CpuChip::Debug, CpuChip::W65C02, CpuChip::Nmos6502}) {
        SCOPED_TRACE(static_cast<int>(chip));
        WatchProgram p = Build(chip);
        std::vector<std::string> watched = StopsOf(chip, p, {"BP 3005 A"}, kAccessBoth);
        std::vector<std::string> everywhere = StopsOf(chip, p, {"BP 3005 A", "BP 00FF R"}, kAccessBoth);
        EXPECT_EQ(watched, everywhere);
    }
}

// The kind not asked for goes through: reads stop only at reads (and at the
// read-modify-writes, which do both), writes only at writes.
TEST(MemoryWatch, AnInstructionOfTheOtherAccessRunsThrough) {
    WatchProgram p = Build(CpuChip::Debug);
    for (auto [breakpoint, access] : {std::pair{"BP 3005 R", kAccessRead}, {"BP 3005 W", kAccessWrite}}) {
        SCOPED_TRACE(breakpoint);
        StopsOf(CpuChip::Debug, p, {breakpoint}, access);
    }
}

}  // namespace
}  // namespace a2
