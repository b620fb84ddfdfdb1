/*
 * Turns memory bytes into instruction text and draws them as the rows of the code pane. An opcode
 * table, chosen by the machine's CPU, gives each opcode its mnemonic and addressing mode; the mode
 * then gives the length and the form of the operand, in which labels can replace addresses.
 * DrawCodePane walks memory by those lengths from unassembleAddress and moves that address along,
 * while firstShownAddress remembers the top of the page so that RedrawCodePane can draw it again.
 * EffectiveAddress uses the same modes to find the memory an operand refers to.
 */
#include "debugger/unassembler.h"

#include <cstring>

#include "console/format_output.h"
#include "core/machine.h"
#include "debugger/breakpoints.h"
#include "debugger/commands/command_arguments.h"
#include "debugger/commands/commands.h"
#include "debugger/debugger_output.h"
#include "debugger/expression.h"
#include "debugger/register_snapshot.h"

namespace a2 {

// The Mnemonic enum below indexes this table, so a name added here needs its enumerator at the
// same position. Five characters hold the longest names, such as RMB0, and their terminating zero.
const std::array<char[5], kMnemonics> MnemonicTable = {{
    "ADC", "AND", "ASL", "DB ", "BCC", "BCS", "BEQ", "BIT", "BMI", "BNE", "BPL", "BRA", "BRK",
    "BVC", "BVS", "CLC", "CLD", "CLI", "CLV", "CMP", "CPX", "CPY", "DEC", "DEX", "DEY", "EOR",
    "INC", "INX", "INY", "JMP", "JSR", "LDA", "LDX", "LDY", "LSR", "NOP", "ORA", "PHA", "PHP",
    "PHX", "PHY", "PLA", "PLP", "PLX", "PLY", "ROL", "ROR", "RTI", "RTS", "SBC", "SEC", "SED",
    "SEI", "STA", "STX", "STY", "STZ", "TAX", "TAY", "TRB", "TSB", "TSX", "TXA", "TXS", "TYA",
    // The W65C02S's own.
    "WAI", "STP",
    "RMB0", "RMB1", "RMB2", "RMB3", "RMB4", "RMB5", "RMB6", "RMB7",
    "SMB0", "SMB1", "SMB2", "SMB3", "SMB4", "SMB5", "SMB6", "SMB7",
    "BBR0", "BBR1", "BBR2", "BBR3", "BBR4", "BBR5", "BBR6", "BBR7",
    "BBS0", "BBS1", "BBS2", "BBS3", "BBS4", "BBS5", "BBS6", "BBS7",
    // The NMOS 6502's undocumented ones, by the names most references give.
    "LAX", "SAX", "DCP", "ISC", "SLO", "RLA", "SRE", "RRA", "ANC", "ALR",
    "ARR", "SBX", "ANE", "LXA", "SHA", "SHX", "SHY", "TAS", "LAS", "JAM",
}};

namespace {

// MnemonicTable indexes.
enum Mnemonic : uint8_t {
    ADC, AND, ASL, DB_, BCC, BCS, BEQ, BIT, BMI, BNE, BPL, BRA, BRK,
    BVC, BVS, CLC, CLD, CLI, CLV, CMP, CPX, CPY, DEC, DEX, DEY, EOR,
    INC, INX, INY, JMP, JSR, LDA, LDX, LDY, LSR, NOP, ORA, PHA, PHP,
    PHX, PHY, PLA, PLP, PLX, PLY, ROL, ROR, RTI, RTS, SBC, SEC, SED,
    SEI, STA, STX, STY, STZ, TAX, TAY, TRB, TSB, TSX, TXA, TXS, TYA,
    // The bit instructions stand in runs of eight so that adding the bit number picks the name:
    // RMB0 is 67, so RMB0 + 3 is 70, the entry "RMB3". The next runs begin at 75, 83 and 91, and
    // LAX follows at 99.
    WAI, STP, RMB0, SMB0 = RMB0 + 8, BBR0 = SMB0 + 8, BBS0 = BBR0 + 8,
    LAX = BBS0 + 8, SAX, DCP, ISC, SLO, RLA, SRE, RRA, ANC, ALR,
    ARR, SBX, ANE, LXA, SHA, SHX, SHY, TAS, LAS, JAM,
};
// Catches a name added on one side only, but not two names in a different order.
static_assert(JAM + 1 == kMnemonics);

constexpr uint8_t UND = kModeUndefined, IMP = kModeImplied, IMM = kModeImmediate, ABS = kModeAbsolute,
                  ZP = kModeZeroPage, ZPX = kModeZeroPageX, ZPY = kModeZeroPageY, ABX = kModeAbsoluteX,
                  ABY = kModeAbsoluteY, IND = kModeIndirect, ZPI = kModeZeroPageIndirect,
                  AIX = kModeAbsoluteIndexedIndirect, ZIX = kModeZeroPageIndexedIndirect,
                  ZIY = kModeZeroPageIndirectIndexed, REL = kModeRelative, ZPR = kModeZeroPageRelative;

// How each instruction with a memory operand uses it.
constexpr uint8_t AccessOf(uint8_t mnemonic) {
    switch (mnemonic) {
        case ORA: case AND: case EOR: case ADC: case SBC: case CMP: case LDA: case LDX: case LDY:
        case CPX: case CPY: case BIT: case JMP: case JSR:
        case BPL: case BMI: case BVC: case BVS: case BCC: case BCS: case BNE: case BEQ: case BRA:
        case LAX: case LAS: case ANC: case ALR: case ARR: case SBX: case ANE: case LXA:
            return 0x80;
        case STA: case STX: case STY: case STZ: case SAX: case SHA: case SHX: case SHY: case TAS:
            return 0x40;
        case ASL: case LSR: case ROL: case ROR: case INC: case DEC: case TSB: case TRB:
        case DCP: case ISC: case SLO: case RLA: case SRE: case RRA:
            return 0xC0;
        default:
            return 0;
    }
}

// Handles the bit instructions by range, which relies on their runs being adjacent in the enum:
// RMB and SMB read and write their byte, BBR and BBS only read it. The rest goes to AccessOf.
constexpr uint8_t AccessOfBitInstruction(uint8_t mnemonic) {
    if (mnemonic >= RMB0 && mnemonic < BBR0) return 0xC0;
    if (mnemonic >= BBR0 && mnemonic < LAX) return 0x80;
    return AccessOf(mnemonic);
}

constexpr OpcodeEntry O(uint8_t mnemonic, uint8_t mode) {
    // Undefined and implied modes number below immediate and get no access bits. So ASL on zero
    // page becomes mode 8 with C0, or C8, while ASL on the accumulator, listed as implied, stays 2
    // although the mnemonic is the same.
    bool hasAddress = mode >= kModeImmediate;
    return {mnemonic, static_cast<uint8_t>(mode | (hasAddress ? AccessOfBitInstruction(mnemonic) : 0))};
}
// An opcode without an instruction is listed as a single data byte, and the listing goes on at the
// very next address.
constexpr OpcodeEntry ___ = O(DB_, UND);

}  // namespace

// clang-format off
constexpr OpcodeTableArray kDebugOpcodes = {{
//  x0          x1          x2          x3   x4          x5          x6          x7   x8          x9          xA          xB   xC          xD          xE          xF
    O(BRK,IMP), O(ORA,ZIX), ___,        ___, O(TSB,ZP),  O(ORA,ZP),  O(ASL,ZP),  ___, O(PHP,IMP), O(ORA,IMM), O(ASL,IMP), ___, O(TSB,ABS), O(ORA,ABS), O(ASL,ABS), ___,  // 0x
    O(BPL,REL), O(ORA,ZIY), O(ORA,ZPI), ___, O(TRB,ZP),  O(ORA,ZPX), O(ASL,ZPX), ___, O(CLC,IMP), O(ORA,ABY), O(INC,IMP), ___, O(TRB,ABS), O(ORA,ABX), O(ASL,ABX), ___,  // 1x
    O(JSR,ABS), O(AND,ZIX), ___,        ___, O(BIT,ZP),  O(AND,ZP),  O(ROL,ZP),  ___, O(PLP,IMP), O(AND,IMM), O(ROL,IMP), ___, O(BIT,ABS), O(AND,ABS), O(ROL,ABS), ___,  // 2x
    O(BMI,REL), O(AND,ZIY), O(AND,ZPI), ___, O(BIT,ZPX), O(AND,ZPX), O(ROL,ZPX), ___, O(SEC,IMP), O(AND,ABY), O(DEC,IMP), ___, O(BIT,ABX), O(AND,ABX), O(ROL,ABX), ___,  // 3x
    O(RTI,IMP), O(EOR,ZIX), ___,        ___, ___,        O(EOR,ZP),  O(LSR,ZP),  ___, O(PHA,IMP), O(EOR,IMM), O(LSR,IMP), ___, O(JMP,ABS), O(EOR,ABS), O(LSR,ABS), ___,  // 4x
    O(BVC,REL), O(EOR,ZIY), O(EOR,ZPI), ___, ___,        O(EOR,ZPX), O(LSR,ZPX), ___, O(CLI,IMP), O(EOR,ABY), O(PHY,IMP), ___, ___,        O(EOR,ABX), O(LSR,ABX), ___,  // 5x
    O(RTS,IMP), O(ADC,ZIX), ___,        ___, O(STZ,ZP),  O(ADC,ZP),  O(ROR,ZP),  ___, O(PLA,IMP), O(ADC,IMM), O(ROR,IMP), ___, O(JMP,IND), O(ADC,ABS), O(ROR,ABS), ___,  // 6x
    O(BVS,REL), O(ADC,ZIY), O(ADC,ZPI), ___, O(STZ,ZPX), O(ADC,ZPX), O(ROR,ZPX), ___, O(SEI,IMP), O(ADC,ABY), O(PLY,IMP), ___, O(JMP,AIX), O(ADC,ABX), O(ROR,ABX), ___,  // 7x
    O(BRA,REL), O(STA,ZIX), ___,        ___, O(STY,ZP),  O(STA,ZP),  O(STX,ZP),  ___, O(DEY,IMP), O(BIT,IMM), O(TXA,IMP), ___, O(STY,ABS), O(STA,ABS), O(STX,ABS), ___,  // 8x
    O(BCC,REL), O(STA,ZIY), O(STA,ZPI), ___, O(STY,ZPX), O(STA,ZPX), O(STX,ZPY), ___, O(TYA,IMP), O(STA,ABY), O(TXS,IMP), ___, O(STZ,ABS), O(STA,ABX), O(STZ,ABX), ___,  // 9x
    O(LDY,IMM), O(LDA,ZIX), O(LDX,IMM), ___, O(LDY,ZP),  O(LDA,ZP),  O(LDX,ZP),  ___, O(TAY,IMP), O(LDA,IMM), O(TAX,IMP), ___, O(LDY,ABS), O(LDA,ABS), O(LDX,ABS), ___,  // Ax
    O(BCS,REL), O(LDA,ZIY), O(LDA,ZPI), ___, O(LDY,ZPX), O(LDA,ZPX), O(LDX,ZPY), ___, O(CLV,IMP), O(LDA,ABY), O(TSX,IMP), ___, O(LDY,ABX), O(LDA,ABX), O(LDX,ABY), ___,  // Bx
    O(CPY,IMM), O(CMP,ZIX), ___,        ___, O(CPY,ZP),  O(CMP,ZP),  O(DEC,ZP),  ___, O(INY,IMP), O(CMP,IMM), O(DEX,IMP), ___, O(CPY,ABS), O(CMP,ABS), O(DEC,ABS), ___,  // Cx
    O(BNE,REL), O(CMP,ZIY), O(CMP,ZPI), ___, ___,        O(CMP,ZPX), O(DEC,ZPX), ___, O(CLD,IMP), O(CMP,ABY), O(PHX,IMP), ___, ___,        O(CMP,ABX), O(DEC,ABX), ___,  // Dx
    O(CPX,IMM), O(SBC,ZIX), ___,        ___, O(CPX,ZP),  O(SBC,ZP),  O(INC,ZP),  ___, O(INX,IMP), O(SBC,IMM), O(NOP,IMP), ___, O(CPX,ABS), O(SBC,ABS), O(INC,ABS), ___,  // Ex
    O(BEQ,REL), O(SBC,ZIY), O(SBC,ZPI), ___, ___,        O(SBC,ZPX), O(INC,ZPX), ___, O(SED,IMP), O(SBC,ABY), O(PLX,IMP), ___, ___,        O(SBC,ABX), O(INC,ABX), ___,  // Fx
}};
// clang-format on

const OpcodeTableArray OpcodeTable = kDebugOpcodes;

namespace {

// The W65C02S: the bit instructions (or, without them, 1-byte no-operations),
// WAI and STP, and the no-operations of its undefined opcodes.
constexpr OpcodeTableArray W65C02Opcodes(bool bitInstructions) {
    OpcodeTableArray t = kDebugOpcodes;
    for (int n = 0; n < 8; ++n) {
        // For n = 3 row is 30: 33, 3B, B3 and BB become no-operations, 37 becomes RMB3, B7 SMB3,
        // 3F BBR3 and BF BBS3.
        auto row = static_cast<uint8_t>(n << 4);
        t[row | 0x03] = t[row | 0x0B] = t[(row + 0x80) | 0x03] = t[(row + 0x80) | 0x0B] = O(NOP, IMP);
        t[row | 0x07] = bitInstructions ? O(static_cast<uint8_t>(RMB0 + n), ZP) : O(NOP, IMP);
        t[(row + 0x80) | 0x07] = bitInstructions ? O(static_cast<uint8_t>(SMB0 + n), ZP) : O(NOP, IMP);
        t[row | 0x0F] = bitInstructions ? O(static_cast<uint8_t>(BBR0 + n), ZPR) : O(NOP, IMP);
        t[(row + 0x80) | 0x0F] = bitInstructions ? O(static_cast<uint8_t>(BBS0 + n), ZPR) : O(NOP, IMP);
    }
    // The modes of these no-operations give their lengths, two bytes or three, so that the listing
    // skips their operands and stays in step with the code. NOP has no access bits, so they do not
    // count as using memory.
    for (uint8_t op : {0x02, 0x22, 0x42, 0x62, 0x82, 0xC2, 0xE2}) t[op] = O(NOP, IMM);
    t[0x44] = O(NOP, ZP);
    for (uint8_t op : {0x54, 0xD4, 0xF4}) t[op] = O(NOP, ZPX);
    for (uint8_t op : {0x5C, 0xDC, 0xFC}) t[op] = O(NOP, ABS);
    // WAI and STP must come after the loop, which has just filled CB and DB with no-operations.
    t[0xCB] = O(WAI, IMP);
    t[0xDB] = O(STP, IMP);
    return t;
}

// The NMOS 6502: no 65C02 instructions, its undocumented ones in their place.
constexpr OpcodeTableArray Nmos6502Opcodes() {
    OpcodeTableArray t = kDebugOpcodes;
    for (int n = 0; n < 16; ++n) t[n << 4 | 0x02] = O(JAM, IMP);
    for (uint8_t op : {0x82, 0xC2, 0xE2, 0x80, 0x89}) t[op] = O(NOP, IMM);
    // These take the place of 65C02 instructions such as STZ at 64 and TRB at 14, and again the
    // mode matters for the length.
    for (uint8_t op : {0x04, 0x44, 0x64}) t[op] = O(NOP, ZP);
    for (uint8_t op : {0x14, 0x34, 0x54, 0x74, 0xD4, 0xF4}) t[op] = O(NOP, ZPX);
    t[0x0C] = O(NOP, ABS);
    for (uint8_t op : {0x1C, 0x3C, 0x5C, 0x7C, 0xDC, 0xFC}) t[op] = O(NOP, ABX);
    for (uint8_t op : {0x1A, 0x3A, 0x5A, 0x7A, 0xDA, 0xFA}) t[op] = O(NOP, IMP);
    // SLO, RLA, SRE, RRA, DCP and ISC in their seven modes each.
    constexpr struct { uint8_t base, mnemonic; } kCombined[] = {
        {0x00, SLO}, {0x20, RLA}, {0x40, SRE}, {0x60, RRA}, {0xC0, DCP}, {0xE0, ISC}};
    // Each base plus a fixed offset gives the opcode: DCP with base C0 is C3 for (zero page,X), C7
    // for zero page and DF for absolute,X.
    for (auto [base, mnemonic] : kCombined) {
        t[base | 0x03] = O(mnemonic, ZIX);
        t[base | 0x07] = O(mnemonic, ZP);
        t[base | 0x0F] = O(mnemonic, ABS);
        t[base | 0x13] = O(mnemonic, ZIY);
        t[base | 0x17] = O(mnemonic, ZPX);
        t[base | 0x1B] = O(mnemonic, ABY);
        t[base | 0x1F] = O(mnemonic, ABX);
    }
    // SAX and LAX involve the X register, so like STX and LDX they index zero page by Y and not by
    // X.
    t[0x83] = O(SAX, ZIX), t[0x87] = O(SAX, ZP), t[0x8F] = O(SAX, ABS), t[0x97] = O(SAX, ZPY);
    t[0xA3] = O(LAX, ZIX), t[0xA7] = O(LAX, ZP), t[0xAF] = O(LAX, ABS);
    t[0xB3] = O(LAX, ZIY), t[0xB7] = O(LAX, ZPY), t[0xBF] = O(LAX, ABY);
    t[0x0B] = t[0x2B] = O(ANC, IMM);
    t[0x4B] = O(ALR, IMM), t[0x6B] = O(ARR, IMM), t[0x8B] = O(ANE, IMM), t[0xAB] = O(LXA, IMM);
    // EB is a second opcode for the immediate SBC, beside E9.
    t[0xCB] = O(SBX, IMM), t[0xEB] = O(SBC, IMM);
    t[0x93] = O(SHA, ZIY), t[0x9F] = O(SHA, ABY), t[0x9E] = O(SHX, ABY), t[0x9C] = O(SHY, ABX);
    t[0x9B] = O(TAS, ABY), t[0xBB] = O(LAS, ABY);
    return t;
}

// Built at compile time and kept for the whole run, so OpcodeTableFor can hand out references to
// them.
constexpr OpcodeTableArray kW65C02Opcodes = W65C02Opcodes(true);
constexpr OpcodeTableArray kW65C02NormalOpcodes = W65C02Opcodes(false);
constexpr OpcodeTableArray kNmos6502Opcodes = Nmos6502Opcodes();

}  // namespace

const OpcodeTableArray& OpcodeTableFor(const Machine& m) {
    // The W65C02 loses its bit instructions when the enhanced mode is off. The choice follows the
    // machine's present settings, so DrawCodePane asks again for each drawing.
    switch (m.run.cpuChip) {
        case CpuChip::W65C02: return m.run.cpuModeEnhanced ? kW65C02Opcodes : kW65C02NormalOpcodes;
        case CpuChip::Nmos6502: return kNmos6502Opcodes;
        case CpuChip::Debug: break;
    }
    return OpcodeTable;
}

namespace {

// The operand text is the prefix, the number (or the label of the address it
// names) and the suffix.
struct ModeInfo {
    // Counts the opcode too. It must stay from 1 to 3, since DrawCodePane uses it less one as an
    // index into its byte formats.
    uint8_t length;
    const char* prefix;
    uint8_t digits;  // of the number in hexadecimal, after a "$"
    const char* suffix;
    bool names;  // the number is an address, which a label can stand for
};

// Indexed by mode number / 2.
constexpr ModeInfo kModes[] = {
    /*  0 undefined     */ {1, "",  2, "",    false},
    /*  2 implied       */ {1, "",  0, "",    false},
    /*  4 immediate     */ {2, "#", 2, "",    false},
    /*  6 absolute      */ {3, "",  4, "",    true},
    /*  8 zero page     */ {2, "",  2, "",    true},
    /* 10 zero page,X   */ {2, "",  2, ",X",  true},
    /* 12 zero page,Y   */ {2, "",  2, ",Y",  true},
    /* 14 absolute,X    */ {3, "",  4, ",X",  true},
    /* 16 absolute,Y    */ {3, "",  4, ",Y",  true},
    /* 18 (absolute)    */ {3, "(", 4, ")",   true},
    /* 20 (zero page)   */ {2, "(", 2, ")",   true},
    /* 22 (absolute,X)  */ {3, "(", 4, ",X)", true},
    /* 24 (zero page,X) */ {2, "(", 2, ",X)", true},
    /* 26 (zero page),Y */ {2, "(", 2, "),Y", true},
    /* 28 relative      */ {2, "",  4, "",    true},
    /* 30 zp, relative  */ {3, "",  2, "",    true},  // the branch target follows
};

// Expects a mode without its access bits: C8 would give index 100, which is past the table and
// falls back to the undefined row. Mode numbers are even, hence the halving.
const ModeInfo& ModeOf(uint8_t mode) {
    unsigned index = mode / 2u;
    return index < std::size(kModes) ? kModes[index] : kModes[0];
}

uint16_t BranchTarget(uint16_t address, uint8_t offset) {
    // The offset is signed and counts from the end of the two-byte branch: at 0300, offset FE is
    // -2 and leads back to 0300. The sum wraps at 64K.
    return static_cast<uint16_t>(address + 2 + static_cast<int8_t>(offset));
}

uint16_t WordAt(Machine& m, uint16_t address) {
    // Low byte first. The cast makes the byte after FFFF come from 0000.
    return static_cast<uint16_t>(m.Ram()[address] | m.Ram()[static_cast<uint16_t>(address + 1)] << 8);
}

constexpr int kCodeRows = 11;
constexpr int kMnemonicColumn = 16;
constexpr int kOperandColumn = 21;
// "BP" and one digit fill columns 29 to 31, the end of the row, so a mark covers the tail of an
// operand longer than eight characters.
constexpr int kMarkerColumn = 29;
// A character in a row's last column would move the cursor on, and scroll the
// pane on its last row: rows end a column short of the pane's edge.
constexpr size_t kRowWidth = 32;
constexpr size_t kOperandWidth = kRowWidth - kOperandColumn;
constexpr uint16_t kHighlight = 8;

}  // namespace

unsigned InstructionLength(uint8_t mode) { return ModeOf(mode).length; }

namespace {

// The number in the mode's digits, or the label of the address it names, cut to
// leave room for the prefix and suffix in width characters.
std::string NumberOrName(const ModeInfo& info, bool byte, uint8_t byteValue, uint16_t word,
                         const SymbolTable& symbols, size_t width) {
    std::string text;
    // Immediate values and data bytes are not looked up, as their number is no address. A
    // zero-page operand is looked up as 00xx.
    if (const std::string* name = info.names ? symbols.NameAt(byte ? byteValue : word) : nullptr) {
        // The min keeps the unsigned subtraction from going below zero. For (zero page),Y in 11
        // characters the brackets and ",Y" take 4 and leave 7, so a name of 9 letters shows its
        // first 6 and "~".
        size_t room = width - std::min(width, std::strlen(info.prefix) + std::strlen(info.suffix));
        if (name->size() > room)
            text.append(*name, 0, room == 0 ? 0 : room - 1).push_back('~');
        else
            text += *name;
    } else {
        // Formatted by hand: the trace formats an operand for every line it writes.
        static constexpr char kHex[] = "0123456789ABCDEF";
        unsigned value = byte ? byteValue : word;
        text.push_back('$');
        // Starts at the highest digit: four digits begin with shift 12, two with shift 4. A number
        // is not cut to width, only a name is.
        for (int shift = 4 * (info.digits - 1); shift >= 0; shift -= 4) text.push_back(kHex[(value >> shift) & 0xF]);
    }
    return text;
}

}  // namespace

std::string OperandText(uint16_t address, const uint8_t bytes[3], const SymbolTable& symbols, size_t width,
                        const OpcodeTableArray& opcodes) {
    uint8_t mode = opcodes[bytes[0]].Mode();
    const ModeInfo& info = ModeOf(mode);
    // Returns early because an implied mode has no digits, and NumberOrName would still write a
    // lone "$".
    if (mode == kModeImplied) return "";
    if (mode == kModeZeroPageRelative) {
        // BBR and BBS: the zero-page byte, then the branch target, relative to the third byte's end.
        std::string zeroPage = NumberOrName(info, true, bytes[1], 0, symbols, width);
        auto target = static_cast<uint16_t>(address + 3 + static_cast<int8_t>(bytes[2]));
        // The target gets what the first part and the comma leave: "$12," takes 4 of 11
        // characters, so a label has 7. With bytes 0F 12 FD at 0300 the target is 0303 - 3, and
        // the text reads "$12,$0300".
        size_t rest = width - std::min(width, zeroPage.size() + 1);
        return zeroPage + "," + NumberOrName(ModeOf(kModeAbsolute), false, 0, target, symbols, rest);
    }
    uint16_t word = static_cast<uint16_t>(bytes[1] | bytes[2] << 8);
    if (mode == kModeRelative) word = BranchTarget(address, bytes[1]);
    // Decides which of the two values is shown. A relative branch is two bytes long as well, but
    // shows its full target address.
    const bool byte = mode == kModeUndefined || (info.length == 2 && mode != kModeRelative);
    // A data byte is the opcode itself; for the other modes the value follows the opcode.
    const uint8_t& byteValue = mode == kModeUndefined ? bytes[0] : bytes[1];
    return info.prefix + NumberOrName(info, byte, byteValue, word, symbols, width) + info.suffix;
}

// operandAddress is that of the byte after the opcode, and x and y are passed in, so the caller
// decides which register values count. Undefined and implied modes have no address and give
// nullopt.
std::optional<uint16_t> EffectiveAddress(Machine& m, uint8_t mode, uint16_t operandAddress, uint8_t x, uint8_t y) {
    uint8_t z = m.Ram()[operandAddress];
    uint16_t w = WordAt(m, operandAddress);
    auto add = [](unsigned a, unsigned b) { return static_cast<uint16_t>(a + b); };
    switch (mode) {
        case kModeImmediate: return operandAddress;
        case kModeAbsolute: return w;
        case kModeZeroPage:
        // For BBR and BBS this is the byte they test, not the address they branch to.
        case kModeZeroPageRelative: return z;
        // The cast keeps the indexed address in zero page: F0 with X = 20 gives 10, not 0110. The
        // absolute modes go through add, which wraps at 64K.
        case kModeZeroPageX: return static_cast<uint8_t>(z + x);
        case kModeZeroPageY: return static_cast<uint8_t>(z + y);
        case kModeAbsoluteX: return add(w, x);
        case kModeAbsoluteY: return add(w, y);
        case kModeIndirect: return WordAt(m, w);
        case kModeZeroPageIndirect: return WordAt(m, z);
        case kModeAbsoluteIndexedIndirect: return WordAt(m, add(w, x));
        case kModeZeroPageIndexedIndirect: return WordAt(m, static_cast<uint8_t>(z + x));
        case kModeZeroPageIndirectIndexed: return add(WordAt(m, z), y);
        // BranchTarget wants the address of the opcode, one below the operand.
        case kModeRelative: return BranchTarget(static_cast<uint16_t>(operandAddress - 1), z);
        default: return std::nullopt;
    }
}

namespace {

// A row of its own above an address's instruction: its label ("loop:"), then
// the source line its code begins ("count.c:12").
struct HeadingRow {
    std::string text;
    ColourSlot colour;
};

// Fills rows from the front and returns how many are valid, 0 to 2; entries past that count keep
// whatever an earlier address left in them.
int HeadingRows(const DebuggerState& d, uint16_t address, HeadingRow (&rows)[2]) {
    int count = 0;
    if (const std::string* label = d.symbols.NameAt(address)) {
        std::string text = *label;
        // A label of 32 characters or more is cut to 30 and "~", so that with its colon it just
        // fits the 32 columns.
        if (text.size() >= kRowWidth) text = text.substr(0, kRowWidth - 2) + "~";
        rows[count++] = {text + ":", kColourAddress};
    }
    if (d.sources.StartsLine(address)) {
        std::string text = d.sources.LineText(address);
        if (text.size() >= kRowWidth) text = text.substr(0, kRowWidth - 2) + "~";
        rows[count++] = {text, kColourLabel};
    }
    return count;
}

}  // namespace

void DrawCodePane(Machine& m) {
    DebuggerState& d = m.debugger;
    PaneDrawing pane(m, d.panes.code, kColourAddress);
    uint16_t pc = SnapshotPc(d.snapshot);
    uint16_t a = d.unassembleAddress;
    d.firstShownAddress = a;
    const OpcodeTableArray& opcodes = OpcodeTableFor(m);
    HeadingRow headings[2];
    int headingCount = HeadingRows(d, a, headings);
    int headingsShown = 0;  // of a, in the rows just above
    for (int row = 0; row < kCodeRows; ++row) {
        // The line break comes before each row but the first, so none follows the last row to
        // scroll the pane.
        if (row > 0) Print(m, "\\n");
        // Set on every row, so it ends as the address of the last row. The next drawing therefore
        // opens with that row's instruction, headings included, and no instruction is lost where
        // the page ended among its headings.
        d.unassembleAddress = a;
        UseColour(m, kColourAddress);
        // Headings use up rows of the page while a stays put; the instruction is drawn once both
        // counts agree.
        if (headingsShown < headingCount) {
            const HeadingRow& heading = headings[headingsShown++];
            UseColour(m, heading.colour);
            Print(m, "%s", {heading.text.c_str()});
            continue;
        }
        // XORed into the colours below, this flips one bit on the PC's row and leaves the other
        // rows unchanged.
        uint16_t h = a == pc ? kHighlight : 0;
        Print(m, "%04X  ", {&a});

        uint8_t bytes[3];
        // Three bytes are read whatever the length, each address wrapping at FFFF; the format
        // chosen by length prints just those that belong to the instruction.
        for (int i = 0; i < 3; ++i) bytes[i] = m.Ram()[static_cast<uint16_t>(a + i)];
        OpcodeEntry entry = opcodes[bytes[0]];
        unsigned length = InstructionLength(entry.Mode());

        SetForeground(m.console, Colour(m, kColourBytes) ^ h);
        static constexpr const char* kByteFormats[] = {"%02tX", "%02tX %02tX", "%02tX %02tX %02tX"};
        Print(m, kByteFormats[length - 1], {&bytes[0], &bytes[1], &bytes[2]});

        // Kept in a variable because the breakpoint mark changes the colour, and it is set back
        // after the mark.
        uint16_t text = Colour(m, kColourMnemonic) ^ h;
        SetForeground(m.console, text);
        SetCursorColumn(m.console, kMnemonicColumn);
        Print(m, "%s", {MnemonicTable[entry.mnemonic]});
        SetCursorColumn(m.console, kOperandColumn);
        std::string operand = OperandText(a, bytes, d.symbols, kOperandWidth, opcodes);
        Print(m, "%s", {operand.c_str()});

        if (std::optional<BreakpointMark> mark = FindBreakpointAt(m, a)) {
            UseColour(m, mark->enabled ? kColourEnabledMark : kColourDisabledMark);
            SetCursorColumn(m.console, kMarkerColumn);
            uint8_t number = mark->number;
            Print(m, "BP%1tu", {&number});
            SetForeground(m.console, text);
        }
        // Steps to the next instruction, wrapping past FFFF to 0000, and gathers its headings for
        // the rows that follow.
        a = static_cast<uint16_t>(a + length);
        headingCount = HeadingRows(d, a, headings);
        headingsShown = 0;
    }
}

void RedrawCodePane(Machine& m) {
    // Drawing moved unassembleAddress to the last row, so it is put back to the top first;
    // otherwise the page would move on.
    m.debugger.unassembleAddress = m.debugger.firstShownAddress;
    DrawCodePane(m);
}

CommandResult UnassembleCommand(Machine& m, uint8_t delimiterCode) {
    StepBackOnDigit(m, delimiterCode);
    ExpressionResult e = EvaluateExpression(m);
    if (e.IsError()) return PrintUsage(m, CommandNumber::Unassemble);
    // A result that is neither an error nor a value leaves the address alone, and the listing
    // continues from where unassembleAddress stands. An error has already returned with the usage
    // text and nothing drawn.
    if (e.IsValue()) m.debugger.unassembleAddress = e.value;
    DrawCodePane(m);
    return CommandResult::Stay;
}

}  // namespace a2
