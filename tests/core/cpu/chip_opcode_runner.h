// Runs one instruction of a chosen processor with its operand placed where its
// addressing mode finds it, and tells the status, PC and cycles it leaves. The
// run ends at the first instruction boundary (the breakpoint-check event is
// raised before it starts), so no stop opcode is needed and every opcode can
// be measured alone.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "tests/core/cpu/cpu_fixture.h"

namespace a2::test {

// Where the operand M is put for the instruction to find it.
enum class Mode {
    None,    // implied, accumulator, jumps, branches: nothing to place
    Imm,     // #M
    Zp,      // $40
    Zpx,     // $40,X
    Zpy,     // $40,Y
    Abs,     // $2000
    Abx,     // $2000,X
    Aby,     // $2000,Y
    Izx,     // ($40,X) -> $2000
    Izy,     // ($40),Y -> $2000,Y
    Izp,     // ($40) -> $2000
    Pulled,  // the byte on top of the stack
};

// One opcode as a published table gives it; length 0 for one that sets PC itself.
struct OpcodeRow {
    uint8_t opcode;
    Mode mode;
    uint8_t length, cycles;
};

struct InstructionRows {
    const char* name;
    uint8_t flags;  // N V D I Z C that the instruction may change
    std::vector<OpcodeRow> rows;
};

inline constexpr uint8_t NZ = kN | kZ, NZC = kN | kZ | kC, NVZC = kN | kV | kZ | kC;
inline constexpr uint8_t kEveryFlag = kN | kV | kD | kI | kZ | kC;

struct OneInstruction {
    uint8_t status;  // architectural
    uint16_t pc;     // of the next instruction
    uint64_t cycles;
};

inline std::string FlagNames(uint8_t flags) {
    std::string names;
    const char* letters = "NV--DIZC";
    for (int bit = 7; bit >= 0; --bit)
        if (flags & (1 << bit)) names += letters[7 - bit];
    return names.empty() ? "none" : names;
}

// Where an instruction and its operand are put.
inline constexpr uint16_t kProgram = 0x0300;
inline constexpr uint8_t kZeroPage = 0x40;
inline constexpr uint16_t kData = 0x2000;
inline constexpr uint8_t kStack = 0xF0;

// Fills the pages the instruction may touch with filler, then puts the opcode
// at kProgram and its operand M where its mode finds it with X = Y = r. A mode
// with nothing to place leaves the bytes after the opcode as filler.
inline void PlaceInstruction(uint8_t* mem, uint8_t opcode, Mode mode, uint8_t r, uint8_t value, uint8_t filler) {
    for (uint16_t page : {0x00, 0x01, 0x03, 0x20, 0x21})
        std::fill(mem + page * 0x100, mem + page * 0x100 + 0x100, filler);
    auto at = [&](unsigned address) -> uint8_t& { return mem[address & 0xFFFF]; };
    auto pointer = [&](uint8_t where) {
        at(where) = kData & 0xFF;
        at(static_cast<uint8_t>(where + 1)) = kData >> 8;
    };
    at(kProgram) = opcode;
    uint8_t& operand = at(kProgram + 1);
    auto absolute = [&] { operand = kData & 0xFF, at(kProgram + 2) = kData >> 8; };
    switch (mode) {
        case Mode::None: break;
        case Mode::Imm: operand = value; break;
        case Mode::Zp: operand = kZeroPage, at(kZeroPage) = value; break;
        case Mode::Zpx:
        case Mode::Zpy: operand = kZeroPage, at(static_cast<uint8_t>(kZeroPage + r)) = value; break;
        case Mode::Abs: absolute(), at(kData) = value; break;
        case Mode::Abx:
        case Mode::Aby: absolute(), at(kData + r) = value; break;
        case Mode::Izx: operand = kZeroPage, pointer(static_cast<uint8_t>(kZeroPage + r)), at(kData) = value; break;
        case Mode::Izy: operand = kZeroPage, pointer(kZeroPage), at(kData + r) = value; break;
        case Mode::Izp: operand = kZeroPage, pointer(kZeroPage), at(kData) = value; break;
        case Mode::Pulled: at(0x0100 + kStack + 1) = value; break;
    }
}

class ChipOpcodes : public CpuTest {
protected:
    explicit ChipOpcodes(CpuChip chip) {
        m.run.cpuChip = chip;
        m.run.cpuModeEnhanced = true;
        m.attention.handlers[0] = [](Machine& machine) { machine.host.quitRequested = true; };
    }

    // A = X = Y = r, the operand value, from the architectural status.
    OneInstruction RunOne(const OpcodeRow& op, uint8_t status, uint8_t r, uint8_t value) {
        PlaceInstruction(m.Ram(), op.opcode, op.mode, r, value, 0xEA);
        if (op.mode == Mode::None) m.Ram()[kProgram + 1] = m.Ram()[kProgram + 2] = 0;  // branches by 0, jumps to $0000
        m.attention.flags = 0;
        m.cpu.stopped = m.cpu.waiting = false;
        m.cpu.a = m.cpu.x = m.cpu.y = r;
        m.cpu.s = kStack;
        SetStatus(status);
        m.host.quitRequested = false;
        SetProgramCounter(m, kProgram);
        RaiseEvent(m, kEventBreakpoints);
        m.cpu.SetAttention();
        uint64_t before = m.cpu.Cycles();
        RunInstructions(m);
        return {Status(), CurrentInstructionAddress(m.cpu.pc), m.cpu.Cycles() - before};
    }

    // The operands of the cycle count: no page crossed, no branch taken, binary.
    OneInstruction RunQuietly(const OpcodeRow& op) {
        bool conditional = (op.opcode & 0x1F) == 0x10;
        bool bitBranch = (op.opcode & 0x0F) == 0x0F && m.run.cpuChip == CpuChip::W65C02;
        uint8_t status = conditional && !(op.opcode & 0x20) ? (kN | kV | kZ | kC) : 0;
        uint8_t value = bitBranch && !(op.opcode & 0x80) ? 0xFF : 0x00;
        return RunOne(op, status, 0, value);
    }

    // Every row: its length and cycles, and from complementary statuses (P =
    // $00, $FF, N, V, Z, C each alone set and alone clear) with registers and
    // operands of bit 7 set and clear, the flags that moved are exactly those
    // listed for the instruction.
    void CheckRows(const std::vector<InstructionRows>& table, size_t expectedOpcodes) {
        std::vector<uint8_t> starts = {0x00, 0xFF};
        for (uint8_t flag : {kN, kV, kZ, kC}) {
            starts.push_back(flag);
            starts.push_back(static_cast<uint8_t>(0xFF & ~flag));
        }
        const uint8_t values[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
        std::vector<bool> seen(256);
        size_t count = 0;
        for (const InstructionRows& instruction : table) {
            for (const OpcodeRow& op : instruction.rows) {
                std::string what = std::string(instruction.name) + " $" + ToHex(op.opcode);
                EXPECT_FALSE(seen[op.opcode]) << "listed twice: " << what;
                seen[op.opcode] = true;
                ++count;
                OneInstruction quiet = RunQuietly(op);
                EXPECT_EQ(quiet.cycles, op.cycles) << what;
                if (op.length != 0) {
                    EXPECT_EQ(quiet.pc, kProgram + op.length) << what << " length";
                }
                uint8_t changed = 0;
                for (uint8_t start : starts)
                    for (uint8_t r : values)
                        for (uint8_t value : values) {
                            uint8_t moved = (RunOne(op, start, r, value).status ^ start) & kEveryFlag;
                            EXPECT_EQ(moved & ~instruction.flags, 0)
                                << what << " from P=$" << ToHex(start) << " A=X=Y=$" << ToHex(r) << " M=$"
                                << ToHex(value) << " changed " << FlagNames(moved & ~instruction.flags);
                            changed |= moved;
                        }
                EXPECT_EQ(FlagNames(changed), FlagNames(instruction.flags)) << what << ": flags that ever changed";
            }
        }
        EXPECT_EQ(count, expectedOpcodes);
    }

    static std::string ToHex(uint8_t v) {
        const char* digits = "0123456789ABCDEF";
        return {digits[v >> 4], digits[v & 15]};
    }
};

}  // namespace a2::test
