// The unassembler: mnemonics, addressing modes and memory access of every
// opcode of each processor, the code pane and the U command.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "debugger/symbols.h"

namespace a2 {

struct Machine;

enum AddressingMode : uint8_t {
    kModeUndefined = 0,
    kModeImplied = 2,
    kModeImmediate = 4,
    kModeAbsolute = 6,
    kModeZeroPage = 8,
    kModeZeroPageX = 10,
    kModeZeroPageY = 12,
    kModeAbsoluteX = 14,
    kModeAbsoluteY = 16,
    kModeIndirect = 18,
    kModeZeroPageIndirect = 20,
    kModeAbsoluteIndexedIndirect = 22,
    kModeZeroPageIndexedIndirect = 24,
    kModeZeroPageIndirectIndexed = 26,
    kModeRelative = 28,
    kModeZeroPageRelative = 30,  // BBR, BBS: a zero-page address, then a branch offset
};

inline constexpr uint8_t kOpcodeModeMask = 0x3F;

// OpcodeTable entry: the MnemonicTable index; the mode in bits 0-5 of the
// second byte, bit 6 set when the instruction writes its operand, bit 7 when it
// reads it.
struct OpcodeEntry {
    uint8_t mnemonic;
    uint8_t modeAndAccess;
    constexpr uint8_t Mode() const { return modeAndAccess & kOpcodeModeMask; }
    constexpr uint8_t Access() const { return modeAndAccess & 0xC0; }
};

inline constexpr size_t kMnemonics = 119;
extern const std::array<char[5], kMnemonics> MnemonicTable;
using OpcodeTableArray = std::array<OpcodeEntry, 256>;
// The debugging processor's opcodes: an undefined one is a byte of data (DB).
extern const OpcodeTableArray OpcodeTable;
// The opcodes of the processor the machine runs (m.run.cpuChip, and for the
// 65C02 whether it has the bit instructions).
const OpcodeTableArray& OpcodeTableFor(const Machine& m);

unsigned InstructionLength(uint8_t mode);
// The operand as the code pane shows it, a label in place of the address it
// names; bytes are the instruction's three bytes from its address. A label too
// long for width characters of operand is cut short, its last character "~".
std::string OperandText(uint16_t address, const uint8_t bytes[3], const SymbolTable& symbols,
                        size_t width = std::string::npos, const OpcodeTableArray& opcodes = OpcodeTable);
// The address the instruction at operandAddress - 1 accesses, read without
// side effects; none for undefined and implied instructions.
std::optional<uint16_t> EffectiveAddress(Machine& m, uint8_t mode, uint16_t operandAddress, uint8_t x, uint8_t y);

// Eleven rows from UnassembleAddress, a labelled address taking a row for its
// label above its instruction; afterwards FirstShownAddress holds the first
// row's address and UnassembleAddress the last row's.
void DrawCodePane(Machine& m);
// The page as last drawn, from its first row again.
void RedrawCodePane(Machine& m);

}  // namespace a2
