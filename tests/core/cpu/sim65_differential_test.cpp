// The chips against sim65 (Debian's cc65), an independent 6502 and 65C02
// simulator, over random blocks of instructions from random registers, flags
// and memory: each block runs as a program of its own in both, and the
// registers, the flags, zero page and the data page must agree afterwards.
// sim65's own faults are kept out of the blocks: BIT # (it changes N and V),
// decimal SBC (its carry), the carry a decimal ADC leaves in its accumulator,
// the read-modify-write instructions by abs,X, and the 65C02's decimal mode (it
// gives the NMOS N and Z there); it runs neither the 6502's undocumented
// opcodes nor the 65C02's bit instructions.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/cpu/cpu.h"
#include "core/cpu/status_tables.h"
#include "core/machine.h"
#include "debugger/unassembler.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

constexpr uint16_t kLoad = 0x0200;
constexpr uint16_t kData = 0x7000;     // the data page; zero page is data too
constexpr uint16_t kResults = 0x7100;  // zero page copied, then A X Y P
constexpr uint16_t kCStack = 0x6F00;   // sim65's write() takes its arguments from here
constexpr uint16_t kSetUpBytes = 30;   // the copies into memory and the registers' loads
constexpr int kInstructions = 24;      // in a block

// The opcodes a block may hold: no stack, no jumps, no interrupts, no stores
// through pointers (they could land on the program), no decimal switch (set per
// block), and none of sim65's faults.
bool Usable(const OpcodeTableArray& table, uint8_t op, bool decimal) {
    OpcodeEntry e = table[op];
    std::string name = MnemonicTable[e.mnemonic];
    static const std::vector<std::string> kNever = {"DB ", "BRK", "JSR", "RTS", "RTI", "JMP", "PHA", "PLA", "PHP",
                                                    "PLP", "PHX", "PLX", "PHY", "PLY", "TXS", "TSX", "SED", "CLD",
                                                    "WAI", "STP", "JAM", "BRA"};
    for (const std::string& n : kNever)
        if (name == n) return false;
    if (name.rfind("NOP", 0) == 0 && op != 0xEA) return false;  // sim65 runs only the documented one
    uint8_t mode = e.Mode();
    bool throughPointer = mode == kModeZeroPageIndexedIndirect || mode == kModeZeroPageIndirectIndexed ||
                          mode == kModeZeroPageIndirect;
    if (throughPointer && (e.Access() & kAccessWrite)) return false;
    if (op == 0x89) return false;                                             // BIT #
    if (mode == kModeAbsoluteX && (e.Access() & kAccessBoth) == kAccessBoth) return false;  // RMW abs,X
    if (decimal && name == "SBC") return false;
    // Nor the 65C02's bit instructions.
    if (name.rfind("RMB", 0) == 0 || name.rfind("SMB", 0) == 0 || name.rfind("BBR", 0) == 0 ||
        name.rfind("BBS", 0) == 0)
        return false;
    // sim65 runs none of the NMOS chip's undocumented opcodes.
    static const std::vector<std::string> kUndocumented = {"LAX", "SAX", "DCP", "ISC", "SLO", "RLA", "SRE",
                                                           "RRA", "ANC", "ALR", "ARR", "SBX", "ANE", "LXA",
                                                           "SHA", "SHX", "SHY", "TAS", "LAS"};
    for (const std::string& n : kUndocumented)
        if (name == n) return false;
    return op != 0xEB;  // the 6502's second SBC #
}

struct Block {
    std::vector<uint8_t> image;  // loaded at kLoad
    uint16_t blockEnd = 0;       // the first byte after the random instructions
};

Block MakeBlock(std::mt19937& random, const OpcodeTableArray& table, bool decimal) {
    std::vector<uint8_t> usable;
    for (int op = 0; op < 256; ++op)
        if (Usable(table, static_cast<uint8_t>(op), decimal)) usable.push_back(static_cast<uint8_t>(op));
    auto byte = [&random] { return static_cast<uint8_t>(random() & 0xFF); };
    Block b;
    std::vector<uint8_t>& c = b.image;
    auto at = [&] { return static_cast<uint16_t>(kLoad + c.size()); };
    // Memory: zero page and the data page from tables after the code (filled below).
    c.insert(c.end(), {0xD8, 0xA2, 0xFF, 0x9A, 0xA2, 0x00});  // CLD; LDX #$FF; TXS; LDX #0
    size_t copyLoop = c.size();
    c.insert(c.end(), {0xBD, 0, 0, 0x95, 0x00, 0xBD, 0, 0, 0x9D, kData & 0xFF, kData >> 8, 0xE8, 0xD0, 0xF2});
    // Registers: P pushed, A, X and Y loaded, then P pulled.
    uint8_t p = static_cast<uint8_t>((byte() & 0xC7) | (decimal ? 0x08 : 0));  // N V I Z C random, D per block
    c.insert(c.end(), {0xA9, p, 0x48, 0xA9, byte(), 0xA2, byte(), 0xA0, byte(), 0x28});
    if (c.size() != kSetUpBytes) ADD_FAILURE() << "the set-up is " << c.size() << " bytes";
    for (int n = 0; n < kInstructions; ++n) {
        uint8_t op = usable[random() % usable.size()];
        OpcodeEntry e = table[op];
        uint8_t mode = e.Mode();
        c.push_back(op);
        unsigned length = InstructionLength(mode);
        if (mode == kModeRelative) {
            c.push_back(0x00);  // either way to the next instruction
        } else if (mode == kModeZeroPageRelative) {
            c.insert(c.end(), {byte(), 0x00});
        } else if (mode == kModeAbsolute || mode == kModeAbsoluteX || mode == kModeAbsoluteY) {
            c.insert(c.end(), {byte(), kData >> 8});
        } else {
            for (unsigned i = 1; i < length; ++i) c.push_back(byte());
        }
        // sim65 leaves a decimal ADC's carry in its accumulator's bit 8, which
        // a CMP then sees: PHP PHA PLA PLP takes it out, changing nothing else.
        if (decimal && std::string(MnemonicTable[e.mnemonic]) == "ADC") c.insert(c.end(), {0x08, 0x48, 0x68, 0x28});
    }
    b.blockEnd = at();
    // Results: P, A, X, Y; zero page copied; then write(1, $7000, 516) and exit(0).
    c.insert(c.end(), {0x08, 0x8D, (kResults + 0x101) & 0xFF, (kResults + 0x101) >> 8});  // PHP; STA
    c.insert(c.end(), {0x8E, (kResults + 0x102) & 0xFF, (kResults + 0x102) >> 8});       // STX
    c.insert(c.end(), {0x8C, (kResults + 0x103) & 0xFF, (kResults + 0x103) >> 8});       // STY
    c.insert(c.end(), {0x68, 0x8D, (kResults + 0x100) & 0xFF, (kResults + 0x100) >> 8});  // PLA; STA
    c.insert(c.end(), {0xA2, 0x00, 0xB5, 0x00, 0x9D, kResults & 0xFF, kResults >> 8, 0xE8, 0xD0, 0xF8});
    c.insert(c.end(), {0xA9, kCStack & 0xFF, 0x85, 0x00, 0xA9, kCStack >> 8, 0x85, 0x01});
    c.insert(c.end(), {0xA9, kData & 0xFF, 0x8D, kCStack & 0xFF, kCStack >> 8, 0xA9, kData >> 8, 0x8D,
                       (kCStack + 1) & 0xFF, kCStack >> 8});
    c.insert(c.end(), {0xA9, 0x01, 0x8D, (kCStack + 2) & 0xFF, kCStack >> 8, 0xA9, 0x00, 0x8D,
                       (kCStack + 3) & 0xFF, kCStack >> 8});
    c.insert(c.end(), {0xA9, 0x04, 0xA2, 0x02, 0x20, 0xF7, 0xFF, 0xA9, 0x00, 0x4C, 0xF9, 0xFF});
    // The tables the copy loop reads: zero page, then the data page.
    uint16_t tables = at();
    for (int i = 0; i < 512; ++i) c.push_back(byte());
    c[copyLoop + 1] = tables & 0xFF, c[copyLoop + 2] = static_cast<uint8_t>(tables >> 8);
    c[copyLoop + 6] = (tables + 256) & 0xFF, c[copyLoop + 7] = static_cast<uint8_t>((tables + 256) >> 8);
    return b;
}

// What sim65 leaves: zero page, the data page... as the program writes them.
struct Outcome {
    std::vector<uint8_t> data;  // $7000-$70FF
    std::vector<uint8_t> zeroPage;
    uint8_t p = 0, a = 0, x = 0, y = 0;
};

bool RunSim65(const Block& b, CpuChip chip, const std::filesystem::path& dir, Outcome& out) {
    std::vector<uint8_t> file = {'s', 'i', 'm', '6', '5', 2, static_cast<uint8_t>(chip == CpuChip::W65C02 ? 1 : 0),
                                 0x00, kLoad & 0xFF, kLoad >> 8, kLoad & 0xFF, kLoad >> 8};
    file.insert(file.end(), b.image.begin(), b.image.end());
    std::filesystem::path program = dir / "block.sim", result = dir / "block.out";
    std::ofstream(program, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                   static_cast<std::streamsize>(file.size()));
    std::string command = "sim65 '" + program.string() + "' > '" + result.string() + "'";
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream in(result, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != 516) return false;
    out.data.assign(bytes.begin(), bytes.begin() + 256);
    out.zeroPage.assign(bytes.begin() + 256, bytes.begin() + 512);
    out.p = bytes[512], out.a = bytes[513], out.x = bytes[514], out.y = bytes[515];
    return true;
}

uint16_t g_blockEnd = 0;

Outcome RunOurs(const Block& b, CpuChip chip) {
    Machine m;
    m.memory.apple = MapAppleMemory();
    for (auto& read : m.memory.pageRead) read = PlainRead;
    for (auto& write : m.memory.pageWrite) write = PlainWrite;
    std::fill(m.Ram(), m.Ram() + 0x10000, 0xFF);  // as sim65 fills its memory
    std::copy(b.image.begin(), b.image.end(), m.Ram() + kLoad);
    m.run.cpuChip = chip;
    m.run.cpuModeEnhanced = true;
    // Stops where the block ends: checked at every instruction boundary.
    g_blockEnd = b.blockEnd;
    m.attention.handlers[0] = [](Machine& machine) {
        if (CurrentInstructionAddress(machine.cpu.pc) == g_blockEnd) machine.host.quitRequested = true;
        machine.cpu.SetAttention();
    };
    m.attention.handlers[2] = [](Machine& machine) { machine.host.quitRequested = true; };
    RaiseEvent(m, kEventBreakpoints);
    SetProgramCounter(m, kLoad);
    m.cpu.SetAttention();
    RunInstructions(m);
    Outcome out;
    out.data.assign(m.Ram() + kData, m.Ram() + kData + 256);
    out.zeroPage.assign(m.Ram(), m.Ram() + 256);
    // As PHP pushes it.
    out.p = static_cast<uint8_t>(StatusOutTable[m.cpu.p | kAttentionBit] | kFlagB);
    out.a = m.cpu.a, out.x = m.cpu.x, out.y = m.cpu.y;
    return out;
}

std::string FirstDifference(const Outcome& ours, const Outcome& theirs) {
    char text[64] = "";
    for (int i = 0; i < 256; ++i) {
        if (ours.zeroPage[i] != theirs.zeroPage[i])
            return (std::snprintf(text, sizeof text, " (at $%02X: ours $%02X, sim65's $%02X)", i, ours.zeroPage[i],
                                  theirs.zeroPage[i]),
                    text);
        if (ours.data[i] != theirs.data[i])
            return (std::snprintf(text, sizeof text, " (at $%04X: ours $%02X, sim65's $%02X)", kData + i, ours.data[i],
                                  theirs.data[i]),
                    text);
    }
    return text;
}

std::string Listing(const Block& b, const OpcodeTableArray& table) {
    std::string text;
    for (uint16_t a = kLoad + kSetUpBytes; a < b.blockEnd;) {
        const uint8_t* bytes = &b.image[a - kLoad];
        uint8_t copy[3] = {bytes[0], bytes[1], bytes[2]};
        text += std::string(MnemonicTable[table[copy[0]].mnemonic]) + " " +
                OperandText(a, copy, SymbolTable{}, std::string::npos, table) + "\n";
        a = static_cast<uint16_t>(a + InstructionLength(table[copy[0]].Mode()));
    }
    return text;
}

void Compare(CpuChip chip, bool decimal, unsigned seed) {
    if (std::system("command -v sim65 > /dev/null") != 0) GTEST_SKIP() << "sim65 (cc65) is not installed";
    Machine forTable;
    forTable.run.cpuChip = chip;
    forTable.run.cpuModeEnhanced = true;
    const OpcodeTableArray& table = OpcodeTableFor(forTable);
    test::TempDirectory dir;
    std::mt19937 random(seed);
    int differing = 0;
    for (int n = 0; n < 100 && differing < 3; ++n) {
        Block b = MakeBlock(random, table, decimal);
        Outcome theirs;
        ASSERT_TRUE(RunSim65(b, chip, dir.path(), theirs)) << "sim65 did not run block " << n;
        Outcome ours = RunOurs(b, chip);
        bool same = ours.a == theirs.a && ours.x == theirs.x && ours.y == theirs.y &&
                    (ours.p | 0x30) == (theirs.p | 0x30) && ours.data == theirs.data && ours.zeroPage == theirs.zeroPage;
        if (!same) {
            ++differing;
            ADD_FAILURE() << "block " << n << ": A X Y P ours " << std::hex << int(ours.a) << " " << int(ours.x) << " "
                          << int(ours.y) << " " << int(ours.p) << ", sim65's " << int(theirs.a) << " " << int(theirs.x)
                          << " " << int(theirs.y) << " " << int(theirs.p)
                          << (ours.data == theirs.data ? "" : "; the data page differs")
                          << (ours.zeroPage == theirs.zeroPage ? "" : "; zero page differs") << FirstDifference(ours, theirs)
                          << "\n"
                          << Listing(b, table);
        }
    }
}

TEST(Sim65Differential, Nmos6502Binary) { Compare(CpuChip::Nmos6502, false, 6502); }
TEST(Sim65Differential, Nmos6502Decimal) { Compare(CpuChip::Nmos6502, true, 1975); }
TEST(Sim65Differential, W65C02Binary) { Compare(CpuChip::W65C02, false, 65022); }

}  // namespace
}  // namespace a2
