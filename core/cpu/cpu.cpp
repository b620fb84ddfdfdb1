#include "core/cpu/cpu.h"

#include <algorithm>
#include <iterator>

#include "core/attention.h"
#include "core/cpu/cpu_alu.h"
#include "core/cpu/cpu_cycles.h"
#include "core/cpu/cpu_escapes.h"
#include "core/cpu/instruction_bytes.h"
#include "core/cpu/instruction_log.h"
#include "core/irq_line.h"
#include "core/machine.h"
#include "core/cpu/nmos_tables.h"
#include "core/cpu/status_tables.h"

namespace a2 {

void CpuReset(Machine& m) {
    auto& c = m.cpu;
    c.a = c.x = c.y = 0;
    c.s = 0xFF;
    c.p = 0;
    c.stopped = c.waiting = false;
    c.attention.fetch_and(static_cast<uint8_t>(~kCpuAttention));
    c.pc = static_cast<uint16_t>(m.memory.apple[0xFFFC] | (m.memory.apple[0xFFFD] << 8));
    m.irq.watching = false;
}

void FetchNextInstruction(Machine& m) {
    m.cpu.opcode = m.memory.apple[m.cpu.pc];
    m.cpu.pc = static_cast<uint16_t>(m.cpu.pc + 1);
}

void SetProgramCounter(Machine& m, uint16_t target) {
    m.cpu.pc = target;
    FetchNextInstruction(m);
}

// The tail of every routine: count the base cycles of the opcode that ran, fetch the
// next opcode straight from memory and jump to its routine, unless the deadline has
// come: then the attention dispatcher runs first. Whatever asks for attention
// makes the budget run out (CpuState). Each routine carries its own copy of the
// jump, which lets the host predict each one from where it stands.
//
// A routine reads its operands at fixed distances from pc, which points at the
// first byte after the opcode; its tail steps over them and the next opcode at
// once. A routine that has set pc itself (jumps, taken branches, returns from
// interrupts) ends in NextFromProgramCounter instead, pc pointing at the next
// opcode.
//
// With kLoopWatch the tail asks for attention when the next instruction
// stands in a code page the breakpoint check must see: a jump, a branch or a
// return may land anywhere, running on enters a page only past its end; and it
// keeps the budget the next instruction starts with, for a data watch that
// takes it back (RunLoop's watchRewind). With
// kLoopRecord it completes the log record of the instruction that ran and
// begins the next one's.
#define NextAfter(cycles, bytes, transfer)                                          \
    do {                                                                             \
        constexpr size_t kSkipped = bytes;                                           \
        static_assert(kSkipped <= 2, "the pass has entries for 0-2 bytes");          \
        budget -= cycles;                                                            \
        if constexpr (kFeatures & kLoopWatch) {                                  \
            size_t at = pc + kSkipped;                                               \
            if ((transfer || static_cast<uint8_t>(at) <= kSkipped) &&                \
                m.memory.codeWatch[(at >> 8) & 0xFF]) [[unlikely]] {                 \
                cpu.budget = budget;                                                 \
                cpu.SetAttention();                                                  \
                budget = cpu.budget;                                                 \
            }                                                                        \
        }                                                                            \
        if (budget < 0) [[unlikely]] {                                               \
            if constexpr (kSkipped == 2)                                             \
                goto attentionPassPastTwo;                                           \
            else if constexpr (kSkipped == 1)                                        \
                goto attentionPassPastOne;                                           \
            else                                                                     \
                goto attentionPass;                                                  \
        }                                                                            \
        if constexpr (kFeatures & kLoopRecord) logBoundary(pc + kSkipped);           \
        if constexpr (kFeatures & kLoopWatch) startBudget = budget;                  \
        unsigned next = mem[pc + kSkipped];                                          \
        pc += kSkipped + 1;                                                          \
        goto* dispatch[next];                                                        \
    } while (false)
#define NextSteppingOver(ranOpcode, bytes) NextAfter(CycleTable[ranOpcode], bytes, false)
#define NextInstruction(ranOpcode) NextSteppingOver(ranOpcode, InstructionBytes[ranOpcode] - 1)
#define NextFromProgramCounter(ranOpcode) NextAfter(CycleTable[ranOpcode], 0, true)
// A taken branch takes a cycle more (BRA's count has it already).
#define NextAfterBranch(ranOpcode) NextAfter(CycleTable[ranOpcode] + 1, 0, true)
// The NMOS 6502's own routines count by its own tables.
#define NextInstructionNmos(ranOpcode) \
    NextAfter(NmosCycleTable[ranOpcode], NmosInstructionBytes[ranOpcode] - 1, false)
// RTS steps over the last byte of its JSR.
#define NextAfterReturn(ranOpcode) NextAfter(CycleTable[ranOpcode], 1, true)

#define A2_LAMBDA_INLINE __attribute__((always_inline))

namespace {

// A zero-page pointer's high byte follows its low byte: $0100 for a pointer at $FF.
A2_ALWAYS_INLINE uint16_t ZeroPagePointer(const uint8_t* mem, uint8_t at) {
    return static_cast<uint16_t>(mem[at] | (mem[at + 1] << 8));
}
// A pointer word anywhere: at $xxFF the high byte comes from the next page.
A2_ALWAYS_INLINE uint16_t WordAt(const uint8_t* mem, uint16_t at) {
    return static_cast<uint16_t>(mem[at] | (mem[static_cast<uint16_t>(at + 1)] << 8));
}

// The W65C02S's no-operations in place of the opcodes it leaves undefined, by
// length and cycles: NOPb_c is b bytes of c cycles. $42 is one of the 2-byte,
// 2-cycle ones unless CpuTypeMixed makes it the host escape.
constexpr uint8_t kW65C02Nops1_1[] = {0x03, 0x13, 0x23, 0x33, 0x43, 0x53, 0x63, 0x73, 0x83, 0x93, 0xA3, 0xB3,
                                      0xC3, 0xD3, 0xE3, 0xF3, 0x0B, 0x1B, 0x2B, 0x3B, 0x4B, 0x5B, 0x6B, 0x7B,
                                      0x8B, 0x9B, 0xAB, 0xBB, 0xEB, 0xFB};
constexpr uint8_t kW65C02Nops2_2[] = {0x02, 0x22, 0x62, 0x82, 0xC2, 0xE2};
constexpr uint8_t kW65C02Nops2_3[] = {0x44};
constexpr uint8_t kW65C02Nops2_4[] = {0x54, 0xD4, 0xF4};
constexpr uint8_t kW65C02Nops3_4[] = {0xDC, 0xFC};
constexpr uint8_t kW65C02Nops3_8[] = {0x5C};

// The cycle table holds the W65C02S's counts for all of them.
template <size_t N>
constexpr bool AllTake(const uint8_t (&opcodes)[N], uint8_t cycles) {
    for (uint8_t op : opcodes)
        if (CycleTable[op] != cycles) return false;
    return true;
}
static_assert(AllTake(kW65C02Nops1_1, 1) && AllTake(kW65C02Nops2_2, 2) && AllTake(kW65C02Nops2_3, 3) &&
              AllTake(kW65C02Nops2_4, 4) && AllTake(kW65C02Nops3_4, 4) && AllTake(kW65C02Nops3_8, 8));

// The NMOS 6502's undocumented read-modify-write instructions, on the registers
// stored in m.cpu: memory shifted, rotated, decremented or incremented (the old
// value written back first), then combined with A. Bits 5-7 of the opcode
// name the operation.
[[gnu::noinline]] void CombinedModify(Machine& m, uint8_t opcode, uint16_t at) {
    constexpr const DecimalTables& decimal = kDecimalTables[static_cast<int>(CpuChip::Nmos6502)];
    LiveFlags f;
    f.Unpack(m.cpu.p);
    uint8_t a = m.cpu.a;
    uint8_t v = m.memory.pageRead[at >> 8](m, at);
    m.memory.pageWrite[at >> 8](m, at, v);
    switch (opcode >> 5) {
        case 0: v = ShiftLeft(f, v), a |= v, f.SetNZ(a); break;                               // SLO
        case 1: v = RotateLeft(f, v), a &= v, f.SetNZ(a); break;                              // RLA
        case 2: v = ShiftRight(f, v), a ^= v, f.SetNZ(a); break;                              // SRE
        case 3: v = RotateRight(f, v), a = AddWithCarry(f, a, v, decimal); break;             // RRA
        case 6: v = static_cast<uint8_t>(v - 1), Compare(f, a, v); break;                     // DCP
        default: v = static_cast<uint8_t>(v + 1), a = SubtractWithBorrow(f, a, v, decimal);   // ISC
    }
    m.memory.pageWrite[at >> 8](m, at, v);
    m.cpu.a = a;
    m.cpu.p = f.Pack();
}

// The instruction stream of one processor with the features given; returns
// when the host asks the machine to stop or, at an attention pass, when other
// features are wanted. Each processor is compiled on its own, with only the
// routines its table names, so that the chips' routines cost the debugging
// processor nothing (nor each other): the others' are left unnamed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-label"
template <CpuChip kChip, uint8_t kFeatures>
void RunLoop(Machine& m) {
    [[maybe_unused]] const void* chipTable[256];
    const void* const* dispatch;
    if constexpr (kChip != CpuChip::Nmos6502) {
    // One routine per opcode, laid out by the opcode's high nibble (rows) and low
    // nibble (columns). Mode suffixes: imm #nn, zp nn, zpx nn,X, zpy nn,Y, abs nnnn,
    // abx nnnn,X, aby nnnn,Y, izx (nn,X), izy (nn),Y, izp (nn), ind (nnnn),
    // iax (nnnn,X), acc A. UNDn_c: undefined opcode of n bytes and c cycles.
    static const void* const InstructionTable[256] = {
        //     x0         x1         x2         x3         x4         x5         x6         x7
        //     x8         x9         xA         xB         xC         xD         xE         xF
        /*0x*/ &&BRK,     &&ORA_izx, &&UND2_2,  &&UND2_1,  &&TSB_zp,  &&ORA_zp,  &&ASL_zp,  &&RMB0,
        /*0x*/ &&PHP,     &&ORA_imm, &&ASL_acc, &&UND1_1,  &&TSB_abs, &&ORA_abs, &&ASL_abs, &&BBR0,
        /*1x*/ &&BPL,     &&ORA_izy, &&ORA_izp, &&UND2_1,  &&TRB_zp,  &&ORA_zpx, &&ASL_zpx, &&RMB1,
        /*1x*/ &&CLC,     &&ORA_aby, &&INC_acc, &&UND1_1,  &&TRB_abs, &&ORA_abx, &&ASL_abx, &&BBR1,
        /*2x*/ &&JSR,     &&AND_izx, &&UND4_2,  &&UND2_1,  &&BIT_zp,  &&AND_zp,  &&ROL_zp,  &&RMB2,
        /*2x*/ &&PLP,     &&AND_imm, &&ROL_acc, &&UND1_1,  &&BIT_abs, &&AND_abs, &&ROL_abs, &&BBR2,
        /*3x*/ &&BMI,     &&AND_izy, &&AND_izp, &&UND2_1,  &&BIT_zpx, &&AND_zpx, &&ROL_zpx, &&RMB3,
        /*3x*/ &&SEC,     &&AND_aby, &&DEC_acc, &&UND1_1,  &&BIT_abx, &&AND_abx, &&ROL_abx, &&BBR3,
        /*4x*/ &&RTI,     &&EOR_izx, &&HOST,    &&UND2_1,  &&UND3_3,  &&EOR_zp,  &&LSR_zp,  &&RMB4,
        /*4x*/ &&PHA,     &&EOR_imm, &&LSR_acc, &&UND1_1,  &&JMP_abs, &&EOR_abs, &&LSR_abs, &&BBR4,
        /*5x*/ &&BVC,     &&EOR_izy, &&EOR_izp, &&UND2_1,  &&UND3_4,  &&EOR_zpx, &&LSR_zpx, &&RMB5,
        /*5x*/ &&CLI,     &&EOR_aby, &&PHY,     &&UND1_1,  &&UND4_8,  &&EOR_abx, &&LSR_abx, &&BBR5,
        /*6x*/ &&RTS,     &&ADC_izx, &&UND3_2,  &&UND2_1,  &&STZ_zp,  &&ADC_zp,  &&ROR_zp,  &&RMB6,
        /*6x*/ &&PLA,     &&ADC_imm, &&ROR_acc, &&UND1_1,  &&JMP_ind, &&ADC_abs, &&ROR_abs, &&BBR6,
        /*7x*/ &&BVS,     &&ADC_izy, &&ADC_izp, &&UND2_1,  &&STZ_zpx, &&ADC_zpx, &&ROR_zpx, &&RMB7,
        /*7x*/ &&SEI,     &&ADC_aby, &&PLY,     &&UND1_1,  &&JMP_iax, &&ADC_abx, &&ROR_abx, &&BBR7,
        /*8x*/ &&BRA,     &&STA_izx, &&UND3_2,  &&UND2_1,  &&STY_zp,  &&STA_zp,  &&STX_zp,  &&SMB0,
        /*8x*/ &&DEY,     &&BIT_imm, &&TXA,     &&UND1_1,  &&STY_abs, &&STA_abs, &&STX_abs, &&BBS0,
        /*9x*/ &&BCC,     &&STA_izy, &&STA_izp, &&UND2_1,  &&STY_zpx, &&STA_zpx, &&STX_zpy, &&SMB1,
        /*9x*/ &&TYA,     &&STA_aby, &&TXS,     &&UND1_1,  &&STZ_abs, &&STA_abx, &&STZ_abx, &&BBS1,
        /*Ax*/ &&LDY_imm, &&LDA_izx, &&LDX_imm, &&UND2_1,  &&LDY_zp,  &&LDA_zp,  &&LDX_zp,  &&SMB2,
        /*Ax*/ &&TAY,     &&LDA_imm, &&TAX,     &&UND1_1,  &&LDY_abs, &&LDA_abs, &&LDX_abs, &&BBS2,
        /*Bx*/ &&BCS,     &&LDA_izy, &&LDA_izp, &&UND2_1,  &&LDY_zpx, &&LDA_zpx, &&LDX_zpy, &&SMB3,
        /*Bx*/ &&CLV,     &&LDA_aby, &&TSX,     &&UND1_1,  &&LDY_abx, &&LDA_abx, &&LDX_aby, &&BBS3,
        /*Cx*/ &&CPY_imm, &&CMP_izx, &&UND2_2,  &&UND2_1,  &&CPY_zp,  &&CMP_zp,  &&DEC_zp,  &&SMB4,
        /*Cx*/ &&INY,     &&CMP_imm, &&DEX,     &&UND1_1,  &&CPY_abs, &&CMP_abs, &&DEC_abs, &&BBS4,
        /*Dx*/ &&BNE,     &&CMP_izy, &&CMP_izp, &&UND2_1,  &&UND2_4,  &&CMP_zpx, &&DEC_zpx, &&SMB5,
        /*Dx*/ &&CLD,     &&CMP_aby, &&PHX,     &&UND1_1,  &&UND3_4,  &&CMP_abx, &&DEC_abx, &&BBS5,
        /*Ex*/ &&CPX_imm, &&SBC_izx, &&UND2_2,  &&UND2_1,  &&CPX_zp,  &&SBC_zp,  &&INC_zp,  &&SMB6,
        /*Ex*/ &&INX,     &&SBC_imm, &&NOP,     &&UND1_1,  &&CPX_abs, &&SBC_abs, &&INC_abs, &&BBS6,
        /*Fx*/ &&BEQ,     &&SBC_izy, &&SBC_izp, &&UND2_1,  &&UND3_4,  &&SBC_zpx, &&INC_zpx, &&SMB7,
        /*Fx*/ &&SED,     &&SBC_aby, &&PLX,     &&UND1_1,  &&UND3_4,  &&SBC_abx, &&INC_abx, &&BBS7,
    };
    dispatch = InstructionTable;
    if constexpr (kChip == CpuChip::W65C02) {
        // The debugging processor's routines but where the W65C02S differs from it.
        std::copy(std::begin(InstructionTable), std::end(InstructionTable), chipTable);
        for (uint8_t op : kW65C02Nops1_1) chipTable[op] = &&NOP1_1;
        for (uint8_t op : kW65C02Nops2_2) chipTable[op] = &&NOP2_2;
        for (uint8_t op : kW65C02Nops2_3) chipTable[op] = &&NOP2_3;
        for (uint8_t op : kW65C02Nops2_4) chipTable[op] = &&NOP2_4;
        for (uint8_t op : kW65C02Nops3_4) chipTable[op] = &&NOP3_4;
        for (uint8_t op : kW65C02Nops3_8) chipTable[op] = &&NOP3_8;
        chipTable[0x00] = &&BRK_65C02;
        chipTable[0x08] = &&PHP_chip;
        chipTable[0x28] = &&PLP_chip;
        chipTable[0x40] = &&RTI_chip;
        chipTable[0xCB] = &&WAI;
        chipTable[0xDB] = &&STOP;
        // Without the bit instructions their opcodes are 1-byte no-operations.
        if (!m.run.cpuModeEnhanced)
            for (unsigned high = 0; high < 16; ++high) chipTable[high << 4 | 0x07] = chipTable[high << 4 | 0x0F] = &&NOP1_1;
        dispatch = chipTable;
    }
    } else {
    // The NMOS 6502: its documented opcodes, its undocumented ones and the JAMs.
    // Suffix N: the NMOS chip's own form of a documented routine; NCOMB: the
    // undocumented read-modify-write instructions of an addressing mode.
    static const void* const Nmos6502Table[256] = {
        //     x0           x1           x2           x3           x4           x5           x6           x7
        //     x8           x9           xA           xB           xC           xD           xE           xF
        /*0x*/ &&BRK,       &&ORA_izx,   &&STOP,      &&NCOMB_izx, &&NOPN_zp,   &&ORA_zp,    &&ASL_zp,    &&NCOMB_zp,
        /*0x*/ &&PHP_chip,  &&ORA_imm,   &&ASL_acc,   &&ANC,       &&NOPN_abs,  &&ORA_abs,   &&ASLN_abs,  &&NCOMB_abs,
        /*1x*/ &&BPL,       &&ORA_izy,   &&STOP,      &&NCOMB_izy, &&NOPN_zpx,  &&ORA_zpx,   &&ASL_zpx,   &&NCOMB_zpx,
        /*1x*/ &&CLC,       &&ORA_aby,   &&NOP,       &&NCOMB_aby, &&NOPN_abx,  &&ORA_abx,   &&ASLN_abx,  &&NCOMB_abx,
        /*2x*/ &&JSR,       &&AND_izx,   &&STOP,      &&NCOMB_izx, &&BIT_zp,    &&AND_zp,    &&ROL_zp,    &&NCOMB_zp,
        /*2x*/ &&PLP_chip,  &&AND_imm,   &&ROL_acc,   &&ANC,       &&BIT_abs,   &&AND_abs,   &&ROLN_abs,  &&NCOMB_abs,
        /*3x*/ &&BMI,       &&AND_izy,   &&STOP,      &&NCOMB_izy, &&NOPN_zpx,  &&AND_zpx,   &&ROL_zpx,   &&NCOMB_zpx,
        /*3x*/ &&SEC,       &&AND_aby,   &&NOP,       &&NCOMB_aby, &&NOPN_abx,  &&AND_abx,   &&ROLN_abx,  &&NCOMB_abx,
        /*4x*/ &&RTI_chip,  &&EOR_izx,   &&STOP,      &&NCOMB_izx, &&NOPN_zp,   &&EOR_zp,    &&LSR_zp,    &&NCOMB_zp,
        /*4x*/ &&PHA,       &&EOR_imm,   &&LSR_acc,   &&ALR,       &&JMP_abs,   &&EOR_abs,   &&LSRN_abs,  &&NCOMB_abs,
        /*5x*/ &&BVC,       &&EOR_izy,   &&STOP,      &&NCOMB_izy, &&NOPN_zpx,  &&EOR_zpx,   &&LSR_zpx,   &&NCOMB_zpx,
        /*5x*/ &&CLI,       &&EOR_aby,   &&NOP,       &&NCOMB_aby, &&NOPN_abx,  &&EOR_abx,   &&LSRN_abx,  &&NCOMB_abx,
        /*6x*/ &&RTS,       &&ADC_izx,   &&STOP,      &&NCOMB_izx, &&NOPN_zp,   &&ADC_zp,    &&ROR_zp,    &&NCOMB_zp,
        /*6x*/ &&PLA,       &&ADC_imm,   &&ROR_acc,   &&ARR,       &&JMPN_ind,  &&ADC_abs,   &&RORN_abs,  &&NCOMB_abs,
        /*7x*/ &&BVS,       &&ADC_izy,   &&STOP,      &&NCOMB_izy, &&NOPN_zpx,  &&ADC_zpx,   &&ROR_zpx,   &&NCOMB_zpx,
        /*7x*/ &&SEI,       &&ADC_aby,   &&NOP,       &&NCOMB_aby, &&NOPN_abx,  &&ADC_abx,   &&RORN_abx,  &&NCOMB_abx,
        /*8x*/ &&NOPN_imm,  &&STA_izx,   &&NOPN_imm,  &&SAX_izx,   &&STY_zp,    &&STA_zp,    &&STX_zp,    &&SAX_zp,
        /*8x*/ &&DEY,       &&NOPN_imm,  &&TXA,       &&ANE,       &&STY_abs,   &&STA_abs,   &&STX_abs,   &&SAX_abs,
        /*9x*/ &&BCC,       &&STA_izy,   &&STOP,      &&SHA_izy,   &&STY_zpx,   &&STA_zpx,   &&STX_zpy,   &&SAX_zpy,
        /*9x*/ &&TYA,       &&STA_aby,   &&TXS,       &&TAS,       &&SHY,       &&STA_abx,   &&SHX,       &&SHA_aby,
        /*Ax*/ &&LDY_imm,   &&LDA_izx,   &&LDX_imm,   &&LAX_izx,   &&LDY_zp,    &&LDA_zp,    &&LDX_zp,    &&LAX_zp,
        /*Ax*/ &&TAY,       &&LDA_imm,   &&TAX,       &&LXA,       &&LDY_abs,   &&LDA_abs,   &&LDX_abs,   &&LAX_abs,
        /*Bx*/ &&BCS,       &&LDA_izy,   &&STOP,      &&LAX_izy,   &&LDY_zpx,   &&LDA_zpx,   &&LDX_zpy,   &&LAX_zpy,
        /*Bx*/ &&CLV,       &&LDA_aby,   &&TSX,       &&LAS,       &&LDY_abx,   &&LDA_abx,   &&LDX_aby,   &&LAX_aby,
        /*Cx*/ &&CPY_imm,   &&CMP_izx,   &&NOPN_imm,  &&NCOMB_izx, &&CPY_zp,    &&CMP_zp,    &&DEC_zp,    &&NCOMB_zp,
        /*Cx*/ &&INY,       &&CMP_imm,   &&DEX,       &&SBX,       &&CPY_abs,   &&CMP_abs,   &&DECN_abs,  &&NCOMB_abs,
        /*Dx*/ &&BNE,       &&CMP_izy,   &&STOP,      &&NCOMB_izy, &&NOPN_zpx,  &&CMP_zpx,   &&DEC_zpx,   &&NCOMB_zpx,
        /*Dx*/ &&CLD,       &&CMP_aby,   &&NOP,       &&NCOMB_aby, &&NOPN_abx,  &&CMP_abx,   &&DECN_abx,  &&NCOMB_abx,
        /*Ex*/ &&CPX_imm,   &&SBC_izx,   &&NOPN_imm,  &&NCOMB_izx, &&CPX_zp,    &&SBC_zp,    &&INC_zp,    &&NCOMB_zp,
        /*Ex*/ &&INX,       &&SBC_imm,   &&NOP,       &&SBC_imm,   &&CPX_abs,   &&SBC_abs,   &&INCN_abs,  &&NCOMB_abs,
        /*Fx*/ &&BEQ,       &&SBC_izy,   &&STOP,      &&NCOMB_izy, &&NOPN_zpx,  &&SBC_zpx,   &&INC_zpx,   &&NCOMB_zpx,
        /*Fx*/ &&SED,       &&SBC_aby,   &&NOP,       &&NCOMB_aby, &&NOPN_abx,  &&SBC_abx,   &&INCN_abx,  &&NCOMB_abx,
    };

    std::copy(std::begin(Nmos6502Table), std::end(Nmos6502Table), chipTable);
    if (m.run.cpuTypeMixed) chipTable[0x42] = &&HOST;
    dispatch = chipTable;
    }
    CpuState& cpu = m.cpu;
    uint8_t* const mem = m.Ram();
    constexpr const DecimalTables& decimal = kDecimalTables[static_cast<int>(kChip)];
    // The table's address held in a register: left to itself the compiler builds
    // it again in every routine's tail.
    asm("" : "+r"(dispatch));

    // The live registers; P is split up in `f`. The attention bit lives in `attention`.
    uint8_t a, x, s;
    unsigned y;  // 0-255; wider only to help the register allocator
    LiveFlags f;
    // Wider than 16 bits: running on past $FFFF it reads through the second
    // mapping of memory, and it is cut to 16 bits when stored, pushed or taken
    // apart. Between two stores it grows by no more than a byte a cycle, and the
    // deadline is never more than a tick away.
    size_t pc;
    int64_t budget;  // cycles left before the deadline
    auto loadRegisters = [&]() A2_LAMBDA_INLINE {
        a = cpu.a, x = cpu.x, y = cpu.y, s = cpu.s, pc = cpu.pc;
        f.Unpack(cpu.p);
        budget = cpu.budget;
    };
    auto storeRegisters = [&]() A2_LAMBDA_INLINE {
        cpu.a = a, cpu.x = x, cpu.y = y, cpu.s = s, cpu.pc = static_cast<uint16_t>(pc);
        cpu.p = f.Pack();
        cpu.budget = budget;
    };

    // The data watch (kLoopWatch). An access to a page of dataWatch, or a jump
    // there, that the breakpoint check has not seen yet stops the instruction
    // before it has made a change: the registers as they stand, the budget as
    // the instruction began, are stored, and the attention pass is asked for.
    // An access stopped so is left undone and the rest of the instruction runs
    // on values of no use, which watchRewind throws away; it then has the check
    // made, and the instruction runs again, through.
    int64_t startBudget = 0;
    bool trapped = false;
    uint64_t trapCycles = 0;
#define WATCH_TRAP()                  \
    do {                              \
        trapped = true;               \
        storeRegisters();             \
        cpu.budget = startBudget;     \
        trapCycles = cpu.Cycles();    \
        cpu.SetAttention();           \
        budget = cpu.budget;          \
    } while (false)
    // A page the check must see first; once the instruction stopped, every
    // further access of it is left undone too.
    auto watchStops = [&](size_t address) A2_LAMBDA_INLINE -> bool {
        if constexpr (kFeatures & kLoopWatch) {
            if (m.memory.dataWatch[address >> 8] && !cpu.watchPassed) [[unlikely]] {
                if (!trapped) WATCH_TRAP();
                return true;
            }
        }
        return false;
    };
    // Jumps take their target without an access, the combined read-modify-write
    // instructions reach theirs out of line: their check is made alike, first.
#define WATCH_AT(target)                                                          \
    do {                                                                           \
        if constexpr (kFeatures & kLoopWatch) {                                    \
            if (m.memory.dataWatch[(target) >> 8] && !cpu.watchPassed) [[unlikely]] { \
                WATCH_TRAP();                                                      \
                goto watchRewind;                                                  \
            }                                                                      \
        }                                                                          \
    } while (false)

    // The registers as the instruction that ran left them, then the start of the
    // one at `at`.
    auto logBoundary = [&](size_t at) A2_LAMBDA_INLINE {
        LoggedInstruction* r = m.log.next;
        r->a = a, r->x = x, r->y = static_cast<uint8_t>(y), r->s = s;
        r->nz = static_cast<uint16_t>(f.nz), r->carry = static_cast<uint8_t>(f.carry), r->overflow = f.overflow,
        r->modes = f.modes;
        if (++r == m.log.end) [[unlikely]] {
            m.log.full(m);
            r = m.log.next;
        }
        r->cycle = cpu.deadline - 1 - static_cast<uint64_t>(budget);
        r->address = static_cast<uint16_t>(at);
        r->bytes[0] = mem[at], r->bytes[1] = mem[at + 1], r->bytes[2] = mem[at + 2];
        m.log.next = r;
    };

    // Dispatched data accesses. Plain pages are served inline: the result is the
    // same as calling PlainRead or PlainWrite, and the check always follows the
    // tables as they are. A page routine sees the cycle count at the start of the
    // instruction (a page crossing already counted), and may ask for attention.
    auto read = [&](uint16_t address16) A2_LAMBDA_INLINE -> uint8_t {
        size_t address = address16;
        if (watchStops(address)) return 0;
        PageReadRoutine routine = m.memory.pageRead[address >> 8];
        if (routine == PlainRead) [[likely]]
            return mem[address];
        cpu.budget = budget;
        uint8_t value = routine(m, address);
        budget = cpu.budget;
        return value;
    };
    auto write = [&](uint16_t address16, uint8_t value) A2_LAMBDA_INLINE {
        size_t address = address16;
        if (watchStops(address)) return;
        PageWriteRoutine routine = m.memory.pageWrite[address >> 8];
        if (routine == PlainWrite) [[likely]] {
            mem[address] = value;
        } else {
            cpu.budget = budget;
            routine(m, address, value);
            budget = cpu.budget;
        }
    };

    // Operand fetch and the addressing modes, each yielding the data address. No
    // helper calls another helper: the compiler keeps the registers in host
    // registers only while no closure holds the address of another. Operands are
    // read where they stand; the tail steps over them.
    auto fetch = [&]() A2_LAMBDA_INLINE -> uint8_t { return mem[pc]; };
    auto fetchWord = [&]() A2_LAMBDA_INLINE -> uint16_t { return static_cast<uint16_t>(mem[pc] | (mem[pc + 1] << 8)); };
    const auto& zp = fetch;
    auto zpx = [&]() A2_LAMBDA_INLINE -> uint8_t { return static_cast<uint8_t>(mem[pc] + x); };
    auto zpy = [&]() A2_LAMBDA_INLINE -> uint8_t { return static_cast<uint8_t>(mem[pc] + y); };
    const auto& abs = fetchWord;
    // Indexed reads (and shifts and rotates by abs,X) take a cycle more when the
    // index carries into the high byte; stores and INC, DEC always take it, so
    // their base count holds it and they use the ...Store forms.
    auto abx = [&]() A2_LAMBDA_INLINE -> uint16_t {
        uint8_t low = mem[pc];
        budget -= (low + x) >> 8;
        return static_cast<uint16_t>((low | (mem[pc + 1] << 8)) + x);
    };
    auto aby = [&]() A2_LAMBDA_INLINE -> uint16_t {
        uint8_t low = mem[pc];
        budget -= (low + y) >> 8;
        return static_cast<uint16_t>((low | (mem[pc + 1] << 8)) + y);
    };
    auto izy = [&]() A2_LAMBDA_INLINE -> uint16_t {
        uint16_t pointer = ZeroPagePointer(mem, mem[pc]);
        budget -= ((pointer & 0xFF) + y) >> 8;
        return static_cast<uint16_t>(pointer + y);
    };
    auto abxStore = [&]() A2_LAMBDA_INLINE -> uint16_t { return static_cast<uint16_t>(fetchWord() + x); };
    auto abyStore = [&]() A2_LAMBDA_INLINE -> uint16_t { return static_cast<uint16_t>(fetchWord() + y); };
    auto izyStore = [&]() A2_LAMBDA_INLINE -> uint16_t { return static_cast<uint16_t>(ZeroPagePointer(mem, mem[pc]) + y); };
    auto izx = [&]() A2_LAMBDA_INLINE -> uint16_t { return ZeroPagePointer(mem, static_cast<uint8_t>(mem[pc] + x)); };
    auto izp = [&]() A2_LAMBDA_INLINE -> uint16_t { return ZeroPagePointer(mem, mem[pc]); };

    // The stack. A 16-bit value keeps its high byte right above its low byte, even
    // when that is $0200. Indexes are unsigned, so that the host needs no sign
    // extension and folds $100 into the address.
    auto push = [&](uint8_t value) A2_LAMBDA_INLINE {
        mem[0x100 + size_t{s}] = value;
        --s;
    };
    auto pull = [&]() A2_LAMBDA_INLINE -> uint8_t {
        ++s;
        return mem[0x100 + size_t{s}];
    };
    auto pushWord = [&](uint16_t value) A2_LAMBDA_INLINE {
        --s;
        mem[0x100 + size_t{s}] = static_cast<uint8_t>(value);
        mem[0x101 + size_t{s}] = static_cast<uint8_t>(value >> 8);
        --s;
    };
    auto pullWord = [&]() A2_LAMBDA_INLINE -> uint16_t {
        ++s;
        auto value = static_cast<uint16_t>(mem[0x100 + size_t{s}] | (mem[0x101 + size_t{s}] << 8));
        ++s;
        return value;
    };
    // PLP and RTI: every flag from the pulled byte; the attention bit is held apart
    // and so keeps its value.
    auto pullStatus = [&]() A2_LAMBDA_INLINE {
        ++s;
        f.Unpack(StatusInTable[mem[0x100 + size_t{s}]]);
    };

    // A taken branch takes another cycle when it lands in another page than the
    // instruction after it; moving less than a page, it does exactly when bit 8
    // of the address changes.
    auto jumpRelative = [&]() A2_LAMBDA_INLINE {
        auto offset = static_cast<int8_t>(mem[pc++]);
        size_t target = pc + offset;
        budget -= ((target ^ pc) >> 8) & 1;
        pc = static_cast<uint16_t>(target);
    };
    // ADC and SBC take a cycle more in decimal mode, but on the NMOS 6502.
    auto decimalCycle = [&]() A2_LAMBDA_INLINE {
        if constexpr (kChip != CpuChip::Nmos6502)
            if (f.modes & kFlagD) [[unlikely]]
                --budget;
    };
    // CLI, PLP and RTI may unmask a line that is held low: it is looked at
    // after them. Nothing happens while no card holds it.
    auto irqMaskMayChange = [&](uint8_t opcode) A2_LAMBDA_INLINE {
        if (m.irq.earliest != IrqLine::kNever) [[unlikely]] {
            cpu.budget = budget;
            IrqMaskChanged(m, opcode, f.Pack(), cpu.Cycles());
            budget = cpu.budget;
        }
    };
    auto skip = [&](int bytes) A2_LAMBDA_INLINE { pc += bytes; };

    // No routine needs the opcode it was dispatched for, so no register holds it.
    loadRegisters();
    if constexpr (kFeatures & kLoopRecord) BeginLoggedInstruction(m);
    goto* dispatch[cpu.opcode];

    // The tail of a routine with operands comes here with pc still on them.
attentionPassPastTwo:
    ++pc;
attentionPassPastOne:
    ++pc;
attentionPass:
    if constexpr (kFeatures & kLoopWatch)
        if (trapped) [[unlikely]]
            goto watchRewind;
    // The tail comes here before its fetch, so that no copy of the next opcode
    // has to be kept on its way.
    cpu.opcode = mem[pc++];
    storeRegisters();
    if constexpr (kFeatures & kLoopRecord) CompleteLoggedInstruction(m);
    if constexpr (kFeatures & kLoopWatch) cpu.watchPassed = false;
    AttentionDispatcher(m);
    loadRegisters();
    if constexpr (kFeatures & kLoopWatch) startBudget = budget;
    if (m.host.quitRequested.load() || cpu.loopFeatures != kFeatures) return;
    if constexpr (kFeatures & kLoopRecord) BeginLoggedInstruction(m);
    goto* dispatch[cpu.opcode];

    // The instruction stopped by the data watch, as it stood before it ran (its
    // log record, begun, stays so): the check is made for it, and then it runs
    // through its watch; the attention pass after it watches again.
watchRewind:
    trapped = false;
    cpu.budget = static_cast<int64_t>(cpu.deadline - 1 - trapCycles);
    cpu.opcode = mem[static_cast<uint16_t>(cpu.pc - 1)];
    cpu.SetAttention();
    AttentionDispatcher(m);
    cpu.watchPassed = true;
    cpu.SetDeadline(cpu.Cycles());
    loadRegisters();
    startBudget = budget;
    if (m.host.quitRequested.load() || cpu.loopFeatures != kFeatures) return;
    if constexpr (kFeatures & kLoopRecord) BeginLoggedInstruction(m);
    goto* dispatch[cpu.opcode];

    // Loads.
LDA_imm: a = fetch(); f.SetNZ(a); NextInstruction(0xA9);
LDA_zp:  a = mem[zp()]; f.SetNZ(a); NextInstruction(0xA5);
LDA_zpx: a = mem[zpx()]; f.SetNZ(a); NextInstruction(0xB5);
LDA_abs: a = read(abs()); f.SetNZ(a); NextInstruction(0xAD);
LDA_abx: a = read(abx()); f.SetNZ(a); NextInstruction(0xBD);
LDA_aby: a = read(aby()); f.SetNZ(a); NextInstruction(0xB9);
LDA_izx: a = read(izx()); f.SetNZ(a); NextInstruction(0xA1);
LDA_izy: a = read(izy()); f.SetNZ(a); NextInstruction(0xB1);
LDA_izp: a = read(izp()); f.SetNZ(a); NextInstruction(0xB2);
LDX_imm: x = fetch(); f.SetNZ(x); NextInstruction(0xA2);
LDX_zp:  x = mem[zp()]; f.SetNZ(x); NextInstruction(0xA6);
LDX_zpy: x = mem[zpy()]; f.SetNZ(x); NextInstruction(0xB6);
LDX_abs: x = read(abs()); f.SetNZ(x); NextInstruction(0xAE);
LDX_aby: x = read(aby()); f.SetNZ(x); NextInstruction(0xBE);
LDY_imm: y = fetch(); f.SetNZ(y); NextInstruction(0xA0);
LDY_zp:  y = mem[zp()]; f.SetNZ(y); NextInstruction(0xA4);
LDY_zpx: y = mem[zpx()]; f.SetNZ(y); NextInstruction(0xB4);
LDY_abs: y = read(abs()); f.SetNZ(y); NextInstruction(0xAC);
LDY_abx: y = read(abx()); f.SetNZ(y); NextInstruction(0xBC);

    // Stores.
STA_zp:  mem[zp()] = a; NextInstruction(0x85);
STA_zpx: mem[zpx()] = a; NextInstruction(0x95);
STA_abs: write(abs(), a); NextInstruction(0x8D);
STA_abx: write(abxStore(), a); NextInstruction(0x9D);
STA_aby: write(abyStore(), a); NextInstruction(0x99);
STA_izx: write(izx(), a); NextInstruction(0x81);
STA_izy: write(izyStore(), a); NextInstruction(0x91);
STA_izp: write(izp(), a); NextInstruction(0x92);
STX_zp:  mem[zp()] = x; NextInstruction(0x86);
STX_zpy: mem[zpy()] = x; NextInstruction(0x96);
STX_abs: write(abs(), x); NextInstruction(0x8E);
STY_zp:  mem[zp()] = y; NextInstruction(0x84);
STY_zpx: mem[zpx()] = y; NextInstruction(0x94);
STY_abs: write(abs(), y); NextInstruction(0x8C);
STZ_zp:  mem[zp()] = 0; NextInstruction(0x64);
STZ_zpx: mem[zpx()] = 0; NextInstruction(0x74);
STZ_abs: write(abs(), 0); NextInstruction(0x9C);
STZ_abx: write(abxStore(), 0); NextInstruction(0x9E);

    // Logic.
ORA_imm: a |= fetch(); f.SetNZ(a); NextInstruction(0x09);
ORA_zp:  a |= mem[zp()]; f.SetNZ(a); NextInstruction(0x05);
ORA_zpx: a |= mem[zpx()]; f.SetNZ(a); NextInstruction(0x15);
ORA_abs: a |= read(abs()); f.SetNZ(a); NextInstruction(0x0D);
ORA_abx: a |= read(abx()); f.SetNZ(a); NextInstruction(0x1D);
ORA_aby: a |= read(aby()); f.SetNZ(a); NextInstruction(0x19);
ORA_izx: a |= read(izx()); f.SetNZ(a); NextInstruction(0x01);
ORA_izy: a |= read(izy()); f.SetNZ(a); NextInstruction(0x11);
ORA_izp: a |= read(izp()); f.SetNZ(a); NextInstruction(0x12);
AND_imm: a &= fetch(); f.SetNZ(a); NextInstruction(0x29);
AND_zp:  a &= mem[zp()]; f.SetNZ(a); NextInstruction(0x25);
AND_zpx: a &= mem[zpx()]; f.SetNZ(a); NextInstruction(0x35);
AND_abs: a &= read(abs()); f.SetNZ(a); NextInstruction(0x2D);
AND_abx: a &= read(abx()); f.SetNZ(a); NextInstruction(0x3D);
AND_aby: a &= read(aby()); f.SetNZ(a); NextInstruction(0x39);
AND_izx: a &= read(izx()); f.SetNZ(a); NextInstruction(0x21);
AND_izy: a &= read(izy()); f.SetNZ(a); NextInstruction(0x31);
AND_izp: a &= read(izp()); f.SetNZ(a); NextInstruction(0x32);
EOR_imm: a ^= fetch(); f.SetNZ(a); NextInstruction(0x49);
EOR_zp:  a ^= mem[zp()]; f.SetNZ(a); NextInstruction(0x45);
EOR_zpx: a ^= mem[zpx()]; f.SetNZ(a); NextInstruction(0x55);
EOR_abs: a ^= read(abs()); f.SetNZ(a); NextInstruction(0x4D);
EOR_abx: a ^= read(abx()); f.SetNZ(a); NextInstruction(0x5D);
EOR_aby: a ^= read(aby()); f.SetNZ(a); NextInstruction(0x59);
EOR_izx: a ^= read(izx()); f.SetNZ(a); NextInstruction(0x41);
EOR_izy: a ^= read(izy()); f.SetNZ(a); NextInstruction(0x51);
EOR_izp: a ^= read(izp()); f.SetNZ(a); NextInstruction(0x52);

    // Arithmetic.
ADC_imm: a = AddWithCarry(f, a, fetch(), decimal); decimalCycle(); NextInstruction(0x69);
ADC_zp:  a = AddWithCarry(f, a, mem[zp()], decimal); decimalCycle(); NextInstruction(0x65);
ADC_zpx: a = AddWithCarry(f, a, mem[zpx()], decimal); decimalCycle(); NextInstruction(0x75);
ADC_abs: a = AddWithCarry(f, a, read(abs()), decimal); decimalCycle(); NextInstruction(0x6D);
ADC_abx: a = AddWithCarry(f, a, read(abx()), decimal); decimalCycle(); NextInstruction(0x7D);
ADC_aby: a = AddWithCarry(f, a, read(aby()), decimal); decimalCycle(); NextInstruction(0x79);
ADC_izx: a = AddWithCarry(f, a, read(izx()), decimal); decimalCycle(); NextInstruction(0x61);
ADC_izy: a = AddWithCarry(f, a, read(izy()), decimal); decimalCycle(); NextInstruction(0x71);
ADC_izp: a = AddWithCarry(f, a, read(izp()), decimal); decimalCycle(); NextInstruction(0x72);
SBC_imm: a = SubtractWithBorrow(f, a, fetch(), decimal); decimalCycle(); NextInstruction(0xE9);
SBC_zp:  a = SubtractWithBorrow(f, a, mem[zp()], decimal); decimalCycle(); NextInstruction(0xE5);
SBC_zpx: a = SubtractWithBorrow(f, a, mem[zpx()], decimal); decimalCycle(); NextInstruction(0xF5);
SBC_abs: a = SubtractWithBorrow(f, a, read(abs()), decimal); decimalCycle(); NextInstruction(0xED);
SBC_abx: a = SubtractWithBorrow(f, a, read(abx()), decimal); decimalCycle(); NextInstruction(0xFD);
SBC_aby: a = SubtractWithBorrow(f, a, read(aby()), decimal); decimalCycle(); NextInstruction(0xF9);
SBC_izx: a = SubtractWithBorrow(f, a, read(izx()), decimal); decimalCycle(); NextInstruction(0xE1);
SBC_izy: a = SubtractWithBorrow(f, a, read(izy()), decimal); decimalCycle(); NextInstruction(0xF1);
SBC_izp: a = SubtractWithBorrow(f, a, read(izp()), decimal); decimalCycle(); NextInstruction(0xF2);

    // Compares.
CMP_imm: Compare(f, a, fetch()); NextInstruction(0xC9);
CMP_zp:  Compare(f, a, mem[zp()]); NextInstruction(0xC5);
CMP_zpx: Compare(f, a, mem[zpx()]); NextInstruction(0xD5);
CMP_abs: Compare(f, a, read(abs())); NextInstruction(0xCD);
CMP_abx: Compare(f, a, read(abx())); NextInstruction(0xDD);
CMP_aby: Compare(f, a, read(aby())); NextInstruction(0xD9);
CMP_izx: Compare(f, a, read(izx())); NextInstruction(0xC1);
CMP_izy: Compare(f, a, read(izy())); NextInstruction(0xD1);
CMP_izp: Compare(f, a, read(izp())); NextInstruction(0xD2);
CPX_imm: Compare(f, x, fetch()); NextInstruction(0xE0);
CPX_zp:  Compare(f, x, mem[zp()]); NextInstruction(0xE4);
CPX_abs: Compare(f, x, read(abs())); NextInstruction(0xEC);
CPY_imm: Compare(f, y, fetch()); NextInstruction(0xC0);
CPY_zp:  Compare(f, y, mem[zp()]); NextInstruction(0xC4);
CPY_abs: Compare(f, y, read(abs())); NextInstruction(0xCC);

    // Bit tests.
BIT_imm: TestZero(f, a, fetch()); NextInstruction(0x89);
BIT_zp:  BitTest(f, a, mem[zp()]); NextInstruction(0x24);
BIT_zpx: BitTest(f, a, mem[zpx()]); NextInstruction(0x34);
BIT_abs: BitTest(f, a, read(abs())); NextInstruction(0x2C);
BIT_abx: BitTest(f, a, read(abx())); NextInstruction(0x3C);
TSB_zp:  { uint8_t at = zp(); mem[at] = TestAndSet(f, a, mem[at]); } NextInstruction(0x04);
TSB_abs: { uint16_t at = abs(); write(at, TestAndSet(f, a, read(at))); } NextInstruction(0x0C);
TRB_zp:  { uint8_t at = zp(); mem[at] = TestAndReset(f, a, mem[at]); } NextInstruction(0x14);
TRB_abs: { uint16_t at = abs(); write(at, TestAndReset(f, a, read(at))); } NextInstruction(0x1C);

    // Read-modify-write: one read, then one write of the new value.
INC_acc: a = Increment(f, a); NextInstruction(0x1A);
INC_zp:  { uint8_t at = zp(); mem[at] = Increment(f, mem[at]); } NextInstruction(0xE6);
INC_zpx: { uint8_t at = zpx(); mem[at] = Increment(f, mem[at]); } NextInstruction(0xF6);
INC_abs: { uint16_t at = abs(); write(at, Increment(f, read(at))); } NextInstruction(0xEE);
INC_abx: { uint16_t at = abxStore(); write(at, Increment(f, read(at))); } NextInstruction(0xFE);
DEC_acc: a = Decrement(f, a); NextInstruction(0x3A);
DEC_zp:  { uint8_t at = zp(); mem[at] = Decrement(f, mem[at]); } NextInstruction(0xC6);
DEC_zpx: { uint8_t at = zpx(); mem[at] = Decrement(f, mem[at]); } NextInstruction(0xD6);
DEC_abs: { uint16_t at = abs(); write(at, Decrement(f, read(at))); } NextInstruction(0xCE);
DEC_abx: { uint16_t at = abxStore(); write(at, Decrement(f, read(at))); } NextInstruction(0xDE);
ASL_acc: a = ShiftLeft(f, a); NextInstruction(0x0A);
ASL_zp:  { uint8_t at = zp(); mem[at] = ShiftLeft(f, mem[at]); } NextInstruction(0x06);
ASL_zpx: { uint8_t at = zpx(); mem[at] = ShiftLeft(f, mem[at]); } NextInstruction(0x16);
ASL_abs: { uint16_t at = abs(); write(at, ShiftLeft(f, read(at))); } NextInstruction(0x0E);
ASL_abx: { uint16_t at = abx(); write(at, ShiftLeft(f, read(at))); } NextInstruction(0x1E);
LSR_acc: a = ShiftRight(f, a); NextInstruction(0x4A);
LSR_zp:  { uint8_t at = zp(); mem[at] = ShiftRight(f, mem[at]); } NextInstruction(0x46);
LSR_zpx: { uint8_t at = zpx(); mem[at] = ShiftRight(f, mem[at]); } NextInstruction(0x56);
LSR_abs: { uint16_t at = abs(); write(at, ShiftRight(f, read(at))); } NextInstruction(0x4E);
LSR_abx: { uint16_t at = abx(); write(at, ShiftRight(f, read(at))); } NextInstruction(0x5E);
ROL_acc: a = RotateLeft(f, a); NextInstruction(0x2A);
ROL_zp:  { uint8_t at = zp(); mem[at] = RotateLeft(f, mem[at]); } NextInstruction(0x26);
ROL_zpx: { uint8_t at = zpx(); mem[at] = RotateLeft(f, mem[at]); } NextInstruction(0x36);
ROL_abs: { uint16_t at = abs(); write(at, RotateLeft(f, read(at))); } NextInstruction(0x2E);
ROL_abx: { uint16_t at = abx(); write(at, RotateLeft(f, read(at))); } NextInstruction(0x3E);
ROR_acc: a = RotateRight(f, a); NextInstruction(0x6A);
ROR_zp:  { uint8_t at = zp(); mem[at] = RotateRight(f, mem[at]); } NextInstruction(0x66);
ROR_zpx: { uint8_t at = zpx(); mem[at] = RotateRight(f, mem[at]); } NextInstruction(0x76);
ROR_abs: { uint16_t at = abs(); write(at, RotateRight(f, read(at))); } NextInstruction(0x6E);
ROR_abx: { uint16_t at = abx(); write(at, RotateRight(f, read(at))); } NextInstruction(0x7E);

    // Register increments, decrements and transfers.
INX: x = Increment(f, x); NextInstruction(0xE8);
INY: y = Increment(f, y); NextInstruction(0xC8);
DEX: x = Decrement(f, x); NextInstruction(0xCA);
DEY: y = Decrement(f, y); NextInstruction(0x88);
TAX: x = a; f.SetNZ(x); NextInstruction(0xAA);
TAY: y = a; f.SetNZ(y); NextInstruction(0xA8);
TXA: a = x; f.SetNZ(a); NextInstruction(0x8A);
TYA: a = y; f.SetNZ(a); NextInstruction(0x98);
TSX: x = s; f.SetNZ(x); NextInstruction(0xBA);
TXS: s = x; NextInstruction(0x9A);

    // Flags.
CLC: f.carry = 0; NextInstruction(0x18);
SEC: f.carry = 1; NextInstruction(0x38);
CLI: irqMaskMayChange(0x58); f.modes &= ~kFlagI; NextInstruction(0x58);
SEI: f.modes |= kFlagI; NextInstruction(0x78);
CLV: f.overflow = 0; NextInstruction(0xB8);
CLD: f.modes &= ~kFlagD; NextInstruction(0xD8);
SED: f.modes |= kFlagD; NextInstruction(0xF8);
NOP: NextInstruction(0xEA);

    // Branches.
BPL: if (!f.Negative()) { jumpRelative(); NextAfterBranch(0x10); } NextSteppingOver(0x10, 1);
BMI: if (f.Negative()) { jumpRelative(); NextAfterBranch(0x30); } NextSteppingOver(0x30, 1);
BVC: if (!(f.overflow & 0x80)) { jumpRelative(); NextAfterBranch(0x50); } NextSteppingOver(0x50, 1);
BVS: if (f.overflow & 0x80) { jumpRelative(); NextAfterBranch(0x70); } NextSteppingOver(0x70, 1);
BCC: if (!f.carry) { jumpRelative(); NextAfterBranch(0x90); } NextSteppingOver(0x90, 1);
BCS: if (f.carry) { jumpRelative(); NextAfterBranch(0xB0); } NextSteppingOver(0xB0, 1);
BNE: if (f.NonZero()) { jumpRelative(); NextAfterBranch(0xD0); } NextSteppingOver(0xD0, 1);
BEQ: if (!f.NonZero()) { jumpRelative(); NextAfterBranch(0xF0); } NextSteppingOver(0xF0, 1);
BRA: jumpRelative(); NextFromProgramCounter(0x80);

    // Jumps and subroutines. The pointer words are read directly.
JMP_abs: { uint16_t target = fetchWord(); WATCH_AT(target); pc = target; } NextFromProgramCounter(0x4C);
JMP_ind: { uint16_t target = WordAt(mem, fetchWord()); WATCH_AT(target); pc = target; } NextFromProgramCounter(0x6C);
JMP_iax: {
    uint16_t target = WordAt(mem, static_cast<uint16_t>(fetchWord() + x));
    WATCH_AT(target);
    pc = target;
}
    NextFromProgramCounter(0x7C);
JSR: { uint16_t target = fetchWord(); WATCH_AT(target); pushWord(static_cast<uint16_t>(pc + 1)); pc = target; } NextFromProgramCounter(0x20);
// JSR pushed the address of its last byte, which the return steps over.
RTS: pc = pullWord(); NextAfterReturn(0x60);

    // Break and return. BRK keeps D and the held B bit; it pushes B as 1.
BRK:
    pushWord(static_cast<uint16_t>(pc + 1));
    push(StatusOutTable[f.Pack() | kAttentionBit | kFlagB]);
    f.modes |= kFlagI;
    pc = WordAt(mem, 0xFFFE);
    NextFromProgramCounter(0x00);
RTI: irqMaskMayChange(0x40); pullStatus(); pc = pullWord(); NextFromProgramCounter(0x40);

    // Stack.
PHA: push(a); NextInstruction(0x48);
PHX: push(x); NextInstruction(0xDA);
PHY: push(y); NextInstruction(0x5A);
PHP: push(StatusOutTable[f.Pack() | kAttentionBit]); NextInstruction(0x08);
PLA: a = pull(); f.SetNZ(a); NextInstruction(0x68);
PLX: x = pull(); f.SetNZ(x); NextInstruction(0xFA);
PLY: y = pull(); f.SetNZ(y); NextInstruction(0x7A);
PLP: irqMaskMayChange(0x28); pullStatus(); NextInstruction(0x28);

    // Zero-page bit instructions, or no-operations of 2 (RMB, SMB) and 4 bytes (BBR,
    // BBS) without CpuModeEnhanced; one routine for each bit, so that no routine
    // needs the opcode it was dispatched for.
#define BIT_ROUTINES(n)                                                 \
    static_assert(CycleTable[0x07 | n << 4] == CycleTable[0x07] &&      \
                  CycleTable[0x87 | n << 4] == CycleTable[0x87] &&      \
                  CycleTable[0x0F | n << 4] == CycleTable[0x0F] &&      \
                  CycleTable[0x8F | n << 4] == CycleTable[0x8F] &&      \
                  InstructionBytes[0x07 | n << 4] == InstructionBytes[0x07] && \
                  InstructionBytes[0x87 | n << 4] == InstructionBytes[0x87],   \
                  "bit n's routines count the cycles and bytes of bit 0's"); \
    RMB##n:                                                             \
    if (m.run.cpuModeEnhanced) {                                        \
        uint8_t at = zp();                                              \
        mem[at] = static_cast<uint8_t>(mem[at] & ~(1u << n));           \
    }                                                                   \
    NextInstruction(0x07);                                              \
    SMB##n:                                                             \
    if (m.run.cpuModeEnhanced) {                                        \
        uint8_t at = zp();                                              \
        mem[at] = static_cast<uint8_t>(mem[at] | (1u << n));            \
    }                                                                   \
    NextInstruction(0x87);                                              \
    BBR##n:                                                             \
    if (!m.run.cpuModeEnhanced) {                                       \
        skip(3);                                                        \
        NextFromProgramCounter(0x0F);                                   \
    }                                                                   \
    if (!(mem[zp()] & (1u << n))) {                                     \
        ++pc;                                                           \
        jumpRelative();                                                 \
        NextAfterBranch(0x0F);                                          \
    }                                                                   \
    NextSteppingOver(0x0F, 2);                                          \
    BBS##n:                                                             \
    if (!m.run.cpuModeEnhanced) {                                       \
        skip(3);                                                        \
        NextFromProgramCounter(0x8F);                                   \
    }                                                                   \
    if (mem[zp()] & (1u << n)) {                                        \
        ++pc;                                                           \
        jumpRelative();                                                 \
        NextAfterBranch(0x8F);                                          \
    }                                                                   \
    NextSteppingOver(0x8F, 2);
    BIT_ROUTINES(0)
    BIT_ROUTINES(1)
    BIT_ROUTINES(2)
    BIT_ROUTINES(3)
    BIT_ROUTINES(4)
    BIT_ROUTINES(5)
    BIT_ROUTINES(6)
    BIT_ROUTINES(7)
#undef BIT_ROUTINES

    // $42: a 2-byte no-operation, or with CpuTypeMixed the host routine numbered by
    // the byte after it.
HOST:
    if (m.run.cpuTypeMixed) {
        uint8_t number = fetch();
        ++pc;
        storeRegisters();
        RunHostRoutine(m, number);
        loadRegisters();
    } else {
        skip(1);
    }
    NextFromProgramCounter(0x42);

    // Undefined opcodes skip their operands and enter the debugger after them;
    // the opcode named stands for those of its length and cycle count.
#define UNDEFINED_ROUTINE(bytes, cycles, opcode)                                        \
    UND##bytes##_##cycles:                                                              \
    static_assert(InstructionBytes[opcode] == (bytes) && CycleTable[opcode] == (cycles), \
                  "the routine's name tells its opcode's length and cycles");           \
    skip(bytes - 1);                                                                    \
    cpu.budget = budget;                          \
    UndefinedOpcode(m);                           \
    budget = cpu.budget;                          \
    NextFromProgramCounter(opcode);
    UNDEFINED_ROUTINE(1, 1, 0x0B)
    UNDEFINED_ROUTINE(2, 1, 0x03)
    UNDEFINED_ROUTINE(2, 2, 0x02)
    UNDEFINED_ROUTINE(2, 4, 0xD4)
    UNDEFINED_ROUTINE(3, 2, 0x62)
    UNDEFINED_ROUTINE(3, 3, 0x44)
    UNDEFINED_ROUTINE(3, 4, 0x54)
    UNDEFINED_ROUTINE(4, 2, 0x22)
    UNDEFINED_ROUTINE(4, 8, 0x5C)
#undef UNDEFINED_ROUTINE

    // The chips' own routines. PHP and BRK push B as 1; B is no flag of theirs,
    // so PLP and RTI leave it clear.
PHP_chip: push(StatusOutTable[f.Pack() | kAttentionBit | kFlagB]); NextInstruction(0x08);
PLP_chip: irqMaskMayChange(0x28); pullStatus(); f.modes &= ~kFlagB; NextInstruction(0x28);
RTI_chip: irqMaskMayChange(0x40); pullStatus(); f.modes &= ~kFlagB; pc = pullWord(); NextFromProgramCounter(0x40);
    // The 65C02 clears D on BRK (and on every interrupt).
BRK_65C02:
    pushWord(static_cast<uint16_t>(pc + 1));
    push(StatusOutTable[f.Pack() | kAttentionBit | kFlagB]);
    f.modes = static_cast<uint8_t>((f.modes | kFlagI) & ~kFlagD);
    pc = WordAt(mem, 0xFFFE);
    NextFromProgramCounter(0x00);

    // The W65C02S's no-operations of b bytes and c cycles.
NOP1_1: NextAfter(1, 0, false);
NOP2_2: NextAfter(2, 1, false);
NOP2_3: NextAfter(3, 1, false);
NOP2_4: NextAfter(4, 1, false);
NOP3_4: NextAfter(4, 2, false);
NOP3_8: NextAfter(8, 2, false);

    // STP (65C02) and JAM (6502) stop the processor until a reset; WAI waits for
    // the interrupt line (core/cpu/cpu_escapes.h). Both stand on their opcode
    // while emulated time runs on, and run again after each attention pass.
STOP:
    storeRegisters();
    StopProcessor(m);
    loadRegisters();
    goto attentionPass;
WAI:
    storeRegisters();
    if (!WaitForInterrupt(m)) {
        // The line is low: on past the WAI, whose next boundary looks at it.
        loadRegisters();
        NextAfter(3, 0, false);
    }
    loadRegisters();
    goto attentionPass;

    // The NMOS 6502. Its read-modify-write instructions write the old value back
    // before the new one, which a soft switch sees as two accesses.
#define NMOS_MODIFY(label, opcode, address, operation) \
    label: {                                           \
        uint16_t at = address;                         \
        uint8_t v = read(at);                          \
        write(at, v);                                  \
        v = operation(f, v);                           \
        write(at, v);                                  \
    }                                                  \
    NextInstructionNmos(opcode);
    NMOS_MODIFY(ASLN_abs, 0x0E, abs(), ShiftLeft)
    NMOS_MODIFY(ASLN_abx, 0x1E, abxStore(), ShiftLeft)
    NMOS_MODIFY(ROLN_abs, 0x2E, abs(), RotateLeft)
    NMOS_MODIFY(ROLN_abx, 0x3E, abxStore(), RotateLeft)
    NMOS_MODIFY(LSRN_abs, 0x4E, abs(), ShiftRight)
    NMOS_MODIFY(LSRN_abx, 0x5E, abxStore(), ShiftRight)
    NMOS_MODIFY(RORN_abs, 0x6E, abs(), RotateRight)
    NMOS_MODIFY(RORN_abx, 0x7E, abxStore(), RotateRight)
    NMOS_MODIFY(DECN_abs, 0xCE, abs(), Decrement)
    NMOS_MODIFY(DECN_abx, 0xDE, abxStore(), Decrement)
    NMOS_MODIFY(INCN_abs, 0xEE, abs(), Increment)
    NMOS_MODIFY(INCN_abx, 0xFE, abxStore(), Increment)
#undef NMOS_MODIFY

    // The undocumented read-modify-write instructions (SLO, RLA, SRE, RRA, DCP,
    // ISC) run out of line on the stored registers, one routine per addressing
    // mode: so many routines inline would cost every other instruction its
    // registers.
#define NMOS_COMBINED(label, address, bytes)                                   \
    label: {                                                                   \
        uint16_t at = address;                                                 \
        WATCH_AT(at);                                                          \
        storeRegisters();                                                      \
        CombinedModify(m, mem[pc - 1], at);                                    \
        loadRegisters();                                                       \
    }                                                                          \
    NextAfter(NmosCycleTable[mem[pc - 1]], bytes - 1, false);
    NMOS_COMBINED(NCOMB_izx, izx(), 2)
    NMOS_COMBINED(NCOMB_zp, zp(), 2)
    NMOS_COMBINED(NCOMB_zpx, zpx(), 2)
    NMOS_COMBINED(NCOMB_abs, abs(), 3)
    NMOS_COMBINED(NCOMB_izy, izyStore(), 2)
    NMOS_COMBINED(NCOMB_aby, abyStore(), 3)
    NMOS_COMBINED(NCOMB_abx, abxStore(), 3)
#undef NMOS_COMBINED

    // LAX loads A and X at once; SAX stores A AND X.
LAX_zp:  a = x = mem[zp()]; f.SetNZ(a); NextInstructionNmos(0xA7);
LAX_zpy: a = x = mem[zpy()]; f.SetNZ(a); NextInstructionNmos(0xB7);
LAX_abs: a = x = read(abs()); f.SetNZ(a); NextInstructionNmos(0xAF);
LAX_aby: a = x = read(aby()); f.SetNZ(a); NextInstructionNmos(0xBF);
LAX_izx: a = x = read(izx()); f.SetNZ(a); NextInstructionNmos(0xA3);
LAX_izy: a = x = read(izy()); f.SetNZ(a); NextInstructionNmos(0xB3);
SAX_zp:  mem[zp()] = a & x; NextInstructionNmos(0x87);
SAX_zpy: mem[zpy()] = a & x; NextInstructionNmos(0x97);
SAX_abs: write(abs(), a & x); NextInstructionNmos(0x8F);
SAX_izx: write(izx(), a & x); NextInstructionNmos(0x83);

    // The undocumented immediate instructions.
ANC: a &= fetch(); f.SetNZ(a); f.carry = a >> 7; NextInstructionNmos(0x0B);
ALR: a = ShiftRight(f, a & fetch()); NextInstructionNmos(0x4B);
ARR: {
    // AND, then ROR A; C and V from bits 6 and 5 of the result. In decimal mode
    // each digit of the AND is adjusted as ADC would a sum of two halves.
    auto t = static_cast<uint8_t>(a & fetch());
    a = static_cast<uint8_t>((t >> 1) | (f.carry << 7));
    f.SetNZ(a);
    f.overflow = static_cast<uint8_t>((a ^ (a << 1)) << 1);
    if (f.modes & kFlagD) [[unlikely]] {
        if ((t & 0x0F) + (t & 0x01) > 5) a = static_cast<uint8_t>((a & 0xF0) | ((a + 6) & 0x0F));
        f.carry = (t & 0xF0) + (t & 0x10) > 0x50 ? 1 : 0;
        if (f.carry) a = static_cast<uint8_t>(a + 0x60);
    } else {
        f.carry = (a >> 6) & 1;
    }
}
    NextInstructionNmos(0x6B);
SBX: {
    // X = (A AND X) - operand, as a compare does it: no borrow in, C = no borrow out.
    unsigned difference = (a & x) + 0x100u - fetch();
    x = static_cast<uint8_t>(difference);
    f.carry = difference >> 8;
    f.SetNZ(x);
}
    NextInstructionNmos(0xCB);
    // ANE and LXA mix A with a value that differs between chips; $EE is the one
    // most references give.
ANE: a = static_cast<uint8_t>((a | 0xEE) & x & fetch()); f.SetNZ(a); NextInstructionNmos(0x8B);
LXA: a = x = static_cast<uint8_t>((a | 0xEE) & fetch()); f.SetNZ(a); NextInstructionNmos(0xAB);
LAS: a = x = s = static_cast<uint8_t>(read(aby()) & s); f.SetNZ(a); NextInstructionNmos(0xBB);

    // The stores that AND their value with the high byte of the base address
    // plus one; when the index carries into the high byte, that value becomes
    // the high byte of the address.
#define NMOS_HIGH_STORE(label, opcode, baseAddress, index, value, after)                  \
    label: {                                                                              \
        uint16_t base = baseAddress;                                                      \
        WATCH_AT(static_cast<uint16_t>(base + (index)));  /* the address it names */     \
        auto stored = static_cast<uint8_t>((value) & ((base >> 8) + 1));                  \
        auto at = static_cast<uint16_t>(base + (index));                                  \
        if ((at ^ base) & 0x100) at = static_cast<uint16_t>((at & 0xFF) | stored << 8);   \
        write(at, stored);                                                                \
        after;                                                                            \
    }                                                                                     \
    NextInstructionNmos(opcode);
    NMOS_HIGH_STORE(SHA_izy, 0x93, ZeroPagePointer(mem, mem[pc]), y, a & x, (void)0)
    NMOS_HIGH_STORE(SHA_aby, 0x9F, fetchWord(), y, a & x, (void)0)
    NMOS_HIGH_STORE(SHX, 0x9E, fetchWord(), y, x, (void)0)
    NMOS_HIGH_STORE(SHY, 0x9C, fetchWord(), x, y, (void)0)
    // TAS also sets S to A AND X, the value it stores from; set after the
    // store, which the data watch may stop before any change.
    NMOS_HIGH_STORE(TAS, 0x9B, fetchWord(), y, a & x, s = a & x)
#undef NMOS_HIGH_STORE

    // The undocumented no-operations read their operand as a load would.
NOPN_imm: NextInstructionNmos(0x80);
NOPN_zp:  NextInstructionNmos(0x04);
NOPN_zpx: NextInstructionNmos(0x14);
NOPN_abs: read(abs()); NextInstructionNmos(0x0C);
NOPN_abx: read(abx()); NextInstructionNmos(0x1C);

    // JMP ($xxFF) takes the high byte of its target from $xx00.
JMPN_ind: {
    uint16_t pointer = fetchWord();
    auto target = static_cast<uint16_t>(mem[pointer] | mem[(pointer & 0xFF00) | ((pointer + 1) & 0xFF)] << 8);
    WATCH_AT(target);
    pc = target;
}
    NextAfter(NmosCycleTable[0x6C], 0, true);
#undef WATCH_AT
#undef WATCH_TRAP
}
#pragma GCC diagnostic pop

}  // namespace

void BeginLoggedInstruction(Machine& m) {
    LoggedInstruction* r = m.log.next;
    uint16_t at = CurrentInstructionAddress(m.cpu.pc);
    r->cycle = m.cpu.Cycles();
    r->address = at;
    for (int i = 0; i < 3; ++i) r->bytes[i] = m.memory.apple[static_cast<uint16_t>(at + i)];
}

void CompleteLoggedInstruction(Machine& m) {
    const CpuState& c = m.cpu;
    LoggedInstruction* r = m.log.next;
    LiveFlags f;
    f.Unpack(c.p);
    r->a = c.a, r->x = c.x, r->y = c.y, r->s = c.s;
    r->nz = static_cast<uint16_t>(f.nz), r->carry = static_cast<uint8_t>(f.carry), r->overflow = f.overflow,
    r->modes = f.modes;
    if (++m.log.next == m.log.end) m.log.full(m);
}

namespace {

template <CpuChip kChip>
void RunChip(Machine& m) {
    switch (m.cpu.loopFeatures) {
        case 0: RunLoop<kChip, 0>(m); break;
        case kLoopWatch: RunLoop<kChip, kLoopWatch>(m); break;
        case kLoopRecord: RunLoop<kChip, kLoopRecord>(m); break;
        default: RunLoop<kChip, kLoopWatch | kLoopRecord>(m); break;
    }
}

}  // namespace

void RunInstructions(Machine& m) {
    for (;;) {
        switch (m.run.cpuChip) {
            case CpuChip::Debug: RunChip<CpuChip::Debug>(m); break;
            case CpuChip::W65C02: RunChip<CpuChip::W65C02>(m); break;
            case CpuChip::Nmos6502: RunChip<CpuChip::Nmos6502>(m); break;
        }
        if (m.host.quitRequested.load()) return;
    }
}

}  // namespace a2
