/*
 * Runs the emulated processor's instructions. RunInstructions copies the registers from the
 * machine's CpuState into locals, jumps from routine to routine through a table indexed by opcode,
 * and copies them back when other code needs to see or change them. Between two instructions it
 * looks at the shared attention word and, when that is not zero, hands over to
 * AttentionDispatcher. The small functions before it set up a start point. They share one rule
 * with the loop: at an instruction boundary the opcode is already fetched and pc stands one past
 * it.
 */
#include "core/cpu.h"

#include "core/attention.h"
#include "core/cpu_alu.h"
#include "core/cpu_escapes.h"
#include "core/machine.h"
#include "core/status_tables.h"

namespace a2 {

// Loads pc from the vector at $FFFC (low byte) and $FFFD (high byte) but does not fetch the opcode
// there. The caller has to run FetchNextInstruction next, as ResetEvent does, or the loop would go
// on with the opcode fetched before the reset.
void CpuReset(Machine& m) {
    auto& c = m.cpu;
    c.a = c.x = c.y = 0;
    // The first byte pushed after a reset lands at $01FF.
    c.s = 0xFF;
    c.p = 0;
    // Only the processor's own bit is dropped. The AND leaves the other bits of the word, such as
    // the host's, so ticks or scan codes that came in during the reset are still served.
    c.attention.fetch_and(static_cast<uint8_t>(~kCpuAttention));
    c.pc = static_cast<uint16_t>(m.memory.apple[0xFFFC] | (m.memory.apple[0xFFFD] << 8));
}

// Brings the state to the form RunInstructions expects: the opcode in cpu.opcode and pc one past
// it. With pc at $0300, the byte at $0300 becomes the opcode and pc becomes $0301. The cast makes
// an opcode at $FFFF leave pc at $0000.
void FetchNextInstruction(Machine& m) {
    m.cpu.opcode = m.memory.apple[m.cpu.pc];
    m.cpu.pc = static_cast<uint16_t>(m.cpu.pc + 1);
}

// Afterwards pc reads target + 1, not target, because the opcode at target is already taken. Code
// that wants the address of the instruction about to run must subtract one.
void SetProgramCounter(Machine& m, uint16_t target) {
    m.cpu.pc = target;
    FetchNextInstruction(m);
}

// The tail of every routine: fetch the next opcode straight from memory and jump to
// its routine, unless the attention word asks for a pass of the dispatcher first.
// Each routine carries its own copy of the jump, which lets the host predict each
// one from where it stands.
#define NextInstruction()                                                            \
    do {                                                                             \
        opcode = mem[pc++];                                                          \
        if (attention.load(std::memory_order_relaxed) != 0) [[unlikely]]             \
            goto attentionPass;                                                      \
        goto* InstructionTable[opcode];                                              \
    } while (false)

// Forces the helper lambdas below into each routine that uses them. They capture the registers by
// reference, so a real call would need those locals in memory and cost the loop its speed.
#define A2_LAMBDA_INLINE __attribute__((always_inline))

namespace {

// A zero-page pointer's high byte follows its low byte: $0100 for a pointer at $FF.
A2_ALWAYS_INLINE uint16_t ZeroPagePointer(const uint8_t* mem, uint8_t at) {
    // at + 1 is worked out as an int, so $FF + 1 is $100 and not $00. Casting it to a byte would
    // change which byte is read for a pointer at $FF.
    return static_cast<uint16_t>(mem[at] | (mem[at + 1] << 8));
}
// A pointer word anywhere: at $xxFF the high byte comes from the next page.
A2_ALWAYS_INLINE uint16_t WordAt(const uint8_t* mem, uint16_t at) {
    // Here the cast is needed: for a pointer at $FFFF it brings the high byte's address back to
    // $0000.
    return static_cast<uint16_t>(mem[at] | (mem[static_cast<uint16_t>(at + 1)] << 8));
}

}  // namespace

// Expects cpu.opcode to be fetched already and cpu.pc to stand one past it, and returns only when
// a quit request is seen after a pass of the dispatcher. On return CpuState holds an instruction
// that has not run yet, so a later call can carry on from it. The jump table holds addresses of
// labels, which exist only inside this function, so table and routines have to stay together.
void RunInstructions(Machine& m) {
    // One routine per opcode, laid out by the opcode's high nibble (rows) and low
    // nibble (columns). Mode suffixes: imm #nn, zp nn, zpx nn,X, zpy nn,Y, abs nnnn,
    // abx nnnn,X, aby nnnn,Y, izx (nn,X), izy (nn),Y, izp (nn), ind (nnnn),
    // iax (nnnn,X), acc A. UNDn: undefined opcode of n bytes.
    static const void* const InstructionTable[256] = {
        //    x0        x1        x2        x3        x4        x5        x6        x7
        //    x8        x9        xA        xB        xC        xD        xE        xF
        /*0x*/ &&BRK,     &&ORA_izx, &&UND2,    &&UND2,    &&TSB_zp,  &&ORA_zp,  &&ASL_zp,  &&RMB,
        /*0x*/ &&PHP,     &&ORA_imm, &&ASL_acc, &&UND1,    &&TSB_abs, &&ORA_abs, &&ASL_abs, &&BBR,
        /*1x*/ &&BPL,     &&ORA_izy, &&ORA_izp, &&UND2,    &&TRB_zp,  &&ORA_zpx, &&ASL_zpx, &&RMB,
        /*1x*/ &&CLC,     &&ORA_aby, &&INC_acc, &&UND1,    &&TRB_abs, &&ORA_abx, &&ASL_abx, &&BBR,
        /*2x*/ &&JSR,     &&AND_izx, &&UND4,    &&UND2,    &&BIT_zp,  &&AND_zp,  &&ROL_zp,  &&RMB,
        /*2x*/ &&PLP,     &&AND_imm, &&ROL_acc, &&UND1,    &&BIT_abs, &&AND_abs, &&ROL_abs, &&BBR,
        /*3x*/ &&BMI,     &&AND_izy, &&AND_izp, &&UND2,    &&BIT_zpx, &&AND_zpx, &&ROL_zpx, &&RMB,
        /*3x*/ &&SEC,     &&AND_aby, &&DEC_acc, &&UND1,    &&BIT_abx, &&AND_abx, &&ROL_abx, &&BBR,
        /*4x*/ &&RTI,     &&EOR_izx, &&HOST,    &&UND2,    &&UND3,    &&EOR_zp,  &&LSR_zp,  &&RMB,
        /*4x*/ &&PHA,     &&EOR_imm, &&LSR_acc, &&UND1,    &&JMP_abs, &&EOR_abs, &&LSR_abs, &&BBR,
        /*5x*/ &&BVC,     &&EOR_izy, &&EOR_izp, &&UND2,    &&UND3,    &&EOR_zpx, &&LSR_zpx, &&RMB,
        /*5x*/ &&CLI,     &&EOR_aby, &&PHY,     &&UND1,    &&UND4,    &&EOR_abx, &&LSR_abx, &&BBR,
        /*6x*/ &&RTS,     &&ADC_izx, &&UND3,    &&UND2,    &&STZ_zp,  &&ADC_zp,  &&ROR_zp,  &&RMB,
        /*6x*/ &&PLA,     &&ADC_imm, &&ROR_acc, &&UND1,    &&JMP_ind, &&ADC_abs, &&ROR_abs, &&BBR,
        /*7x*/ &&BVS,     &&ADC_izy, &&ADC_izp, &&UND2,    &&STZ_zpx, &&ADC_zpx, &&ROR_zpx, &&RMB,
        /*7x*/ &&SEI,     &&ADC_aby, &&PLY,     &&UND1,    &&JMP_iax, &&ADC_abx, &&ROR_abx, &&BBR,
        /*8x*/ &&BRA,     &&STA_izx, &&UND3,    &&UND2,    &&STY_zp,  &&STA_zp,  &&STX_zp,  &&SMB,
        /*8x*/ &&DEY,     &&BIT_imm, &&TXA,     &&UND1,    &&STY_abs, &&STA_abs, &&STX_abs, &&BBS,
        /*9x*/ &&BCC,     &&STA_izy, &&STA_izp, &&UND2,    &&STY_zpx, &&STA_zpx, &&STX_zpy, &&SMB,
        /*9x*/ &&TYA,     &&STA_aby, &&TXS,     &&UND1,    &&STZ_abs, &&STA_abx, &&STZ_abx, &&BBS,
        /*Ax*/ &&LDY_imm, &&LDA_izx, &&LDX_imm, &&UND2,    &&LDY_zp,  &&LDA_zp,  &&LDX_zp,  &&SMB,
        /*Ax*/ &&TAY,     &&LDA_imm, &&TAX,     &&UND1,    &&LDY_abs, &&LDA_abs, &&LDX_abs, &&BBS,
        /*Bx*/ &&BCS,     &&LDA_izy, &&LDA_izp, &&UND2,    &&LDY_zpx, &&LDA_zpx, &&LDX_zpy, &&SMB,
        /*Bx*/ &&CLV,     &&LDA_aby, &&TSX,     &&UND1,    &&LDY_abx, &&LDA_abx, &&LDX_aby, &&BBS,
        /*Cx*/ &&CPY_imm, &&CMP_izx, &&UND2,    &&UND2,    &&CPY_zp,  &&CMP_zp,  &&DEC_zp,  &&SMB,
        /*Cx*/ &&INY,     &&CMP_imm, &&DEX,     &&UND1,    &&CPY_abs, &&CMP_abs, &&DEC_abs, &&BBS,
        /*Dx*/ &&BNE,     &&CMP_izy, &&CMP_izp, &&UND2,    &&UND2,    &&CMP_zpx, &&DEC_zpx, &&SMB,
        /*Dx*/ &&CLD,     &&CMP_aby, &&PHX,     &&UND1,    &&UND3,    &&CMP_abx, &&DEC_abx, &&BBS,
        /*Ex*/ &&CPX_imm, &&SBC_izx, &&UND2,    &&UND2,    &&CPX_zp,  &&SBC_zp,  &&INC_zp,  &&SMB,
        /*Ex*/ &&INX,     &&SBC_imm, &&NOP,     &&UND1,    &&CPX_abs, &&SBC_abs, &&INC_abs, &&BBS,
        /*Fx*/ &&BEQ,     &&SBC_izy, &&SBC_izp, &&UND2,    &&UND3,    &&SBC_zpx, &&INC_zpx, &&SMB,
        /*Fx*/ &&SED,     &&SBC_aby, &&PLX,     &&UND1,    &&UND3,    &&SBC_abx, &&INC_abx, &&BBS,
    };

    // While routines run, the register fields in here are out of date; the locals below are the
    // real ones until storeRegisters.
    CpuState& cpu = m.cpu;
    // A reference, not a copy: the word can be changed from outside the loop, and each instruction
    // tail has to load it afresh.
    std::atomic<uint8_t>& attention = cpu.attention;
    // This pointer and the two table pointers are taken once for the whole run, so the memory and
    // the tables must stay where they are. The entries inside the tables may change at any time,
    // since they are looked up on each access.
    uint8_t* const mem = m.Ram();
    PageReadRoutine* const pageRead = m.memory.pageRead;
    PageWriteRoutine* const pageWrite = m.memory.pageWrite;

    // The live registers. P never holds the attention bit, which lives in `attention`.
    uint8_t a, x, y, s, p, opcode;
    // Sixteen bits wide, so pc++ at $FFFF goes on at $0000, also in the middle of an instruction's
    // operands.
    uint16_t pc;
    // The opcode travels with the registers because it is fetched ahead. A handler that moves pc
    // must replace the opcode too, or the old instruction would run at the new place.
    auto loadRegisters = [&]() A2_LAMBDA_INLINE {
        a = cpu.a, x = cpu.x, y = cpu.y, s = cpu.s, p = cpu.p, pc = cpu.pc, opcode = cpu.opcode;
    };
    // Has to run before any call that reads the registers from CpuState, with loadRegisters after
    // it if the call may change them; otherwise the next store overwrites those changes with the
    // old locals.
    auto storeRegisters = [&]() A2_LAMBDA_INLINE {
        cpu.a = a, cpu.x = x, cpu.y = y, cpu.s = s, cpu.p = p, cpu.pc = pc, cpu.opcode = opcode;
    };

    // Dispatched data accesses. Plain pages are served inline: the result is the
    // same as calling PlainRead or PlainWrite, and the check always follows the
    // tables as they are.
    auto read = [&](uint16_t address) A2_LAMBDA_INLINE -> uint8_t {
        // The high byte of the address picks the routine for its page: $C030 uses entry $C0. The
        // entry is read once, so the routine compared is also the one called.
        PageReadRoutine routine = pageRead[address >> 8];
        if (routine == PlainRead) [[likely]]
            return mem[address];
        // The registers are not stored first, so a page routine finds in m.cpu what the last
        // storeRegisters left there, and must work from the address alone.
        return routine(m, address);
    };
    // Pages have separate read and write routines, so a page can be plain for reading and still
    // have its writes intercepted.
    auto write = [&](uint16_t address, uint8_t value) A2_LAMBDA_INLINE {
        PageWriteRoutine routine = pageWrite[address >> 8];
        if (routine == PlainWrite) [[likely]]
            mem[address] = value;
        else
            routine(m, address, value);
    };

    // Operand fetch and the addressing modes, each yielding the data address. No
    // helper calls another helper: the compiler keeps the registers in host
    // registers only while no closure holds the address of another.
    auto fetch = [&]() A2_LAMBDA_INLINE -> uint8_t { return mem[pc++]; };
    // The low byte is taken in a statement of its own because C++ does not fix the order of two
    // pc++ within one expression, and the bytes could come out swapped.
    auto fetchWord = [&]() A2_LAMBDA_INLINE -> uint16_t {
        uint8_t low = mem[pc++];
        return static_cast<uint16_t>(low | (mem[pc++] << 8));
    };
    auto zp = [&]() A2_LAMBDA_INLINE -> uint8_t { return mem[pc++]; };
    // The sum is cut to a byte, so indexing stays in page zero: operand $F0 with X = $20 gives
    // $10, not $0110.
    auto zpx = [&]() A2_LAMBDA_INLINE -> uint8_t { return static_cast<uint8_t>(mem[pc++] + x); };
    auto zpy = [&]() A2_LAMBDA_INLINE -> uint8_t { return static_cast<uint8_t>(mem[pc++] + y); };
    auto abs = [&]() A2_LAMBDA_INLINE -> uint16_t {
        uint8_t low = mem[pc++];
        return static_cast<uint16_t>(low | (mem[pc++] << 8));
    };
    // The index is added before the page table is consulted, so the final address decides the
    // routine: $C0F0 with X = $20 is $C110 and uses entry $C1. A sum past $FFFF comes back round
    // to $0000.
    auto abx = [&]() A2_LAMBDA_INLINE -> uint16_t {
        uint8_t low = mem[pc++];
        return static_cast<uint16_t>((low | (mem[pc++] << 8)) + x);
    };
    auto aby = [&]() A2_LAMBDA_INLINE -> uint16_t {
        uint8_t low = mem[pc++];
        return static_cast<uint16_t>((low | (mem[pc++] << 8)) + y);
    };
    // X is added to the pointer's place, within page zero, before the pointer is read. Operand $F0
    // with X = $20 reads the pointer at $10 and $11.
    auto izx = [&]() A2_LAMBDA_INLINE -> uint16_t {
        return ZeroPagePointer(mem, static_cast<uint8_t>(mem[pc++] + x));
    };
    // Y is added after the pointer is read, to the full 16-bit address, so a carry reaches the
    // high byte: a pointer holding $20F0 with Y = $20 gives $2110.
    auto izy = [&]() A2_LAMBDA_INLINE -> uint16_t {
        return static_cast<uint16_t>(ZeroPagePointer(mem, mem[pc++]) + y);
    };
    auto izp = [&]() A2_LAMBDA_INLINE -> uint16_t { return ZeroPagePointer(mem, mem[pc++]); };

    auto setNZ = [&](uint8_t value) A2_LAMBDA_INLINE { p = WithNegativeZero(p, value); };

    // The stack. A 16-bit value keeps its high byte right above its low byte, even
    // when that is $0200.
    auto push = [&](uint8_t value) A2_LAMBDA_INLINE {
        // Stack accesses go straight to memory and skip the page tables. S names the next free
        // byte and is eight bits wide, so a push at S = $00 writes $0100 and leaves S = $FF.
        mem[0x100 + s] = value;
        --s;
    };
    auto pull = [&]() A2_LAMBDA_INLINE -> uint8_t {
        // S is moved first because it points below the last byte pushed. With S = $FF the pull
        // reads $0100.
        ++s;
        return mem[0x100 + s];
    };
    auto pushWord = [&](uint16_t value) A2_LAMBDA_INLINE {
        // With S = $FF the low byte goes to $01FE, the high byte to $01FF, and S ends at $FD. With
        // S = $00 the low byte goes to $01FF and the high byte to $0200, where two single pushes
        // would have put the high byte at $0100.
        --s;
        mem[0x100 + s] = static_cast<uint8_t>(value);
        mem[0x101 + s] = static_cast<uint8_t>(value >> 8);
        --s;
    };
    // Mirrors pushWord step by step, so a word comes back intact even when its two bytes straddle
    // the end of the stack page.
    auto pullWord = [&]() A2_LAMBDA_INLINE -> uint16_t {
        ++s;
        auto value = static_cast<uint16_t>(mem[0x100 + s] | (mem[0x101 + s] << 8));
        ++s;
        return value;
    };
    // PLP and RTI: every flag from the pulled byte; the attention bit is held apart
    // and so keeps its value.
    auto pullStatus = [&]() A2_LAMBDA_INLINE {
        ++s;
        p = static_cast<uint8_t>(StatusInTable[mem[0x100 + s]] & ~kAttentionBit);
    };

    auto branch = [&](bool taken) A2_LAMBDA_INLINE {
        // The offset is read even when the branch is not taken, so that pc moves past it. It
        // counts from the following instruction: at $0300 an offset of $FE is -2, and $0302 - 2
        // leads back to $0300.
        auto offset = static_cast<int8_t>(mem[pc++]);
        if (taken) pc = static_cast<uint16_t>(pc + offset);
    };
    // RMB, SMB, BBR, BBS: bit number = high nibble AND 7.
    auto opcodeBit = [&]() A2_LAMBDA_INLINE -> uint8_t { return static_cast<uint8_t>(1u << ((opcode >> 4) & 7)); };
    // Passes over operand bytes without reading them, with the same 16-bit wrap as pc++.
    auto skip = [&](int bytes) A2_LAMBDA_INLINE { pc = static_cast<uint16_t>(pc + bytes); };

    loadRegisters();
    // The first instruction starts without a look at the attention word; from then on each tail
    // checks it.
    goto* InstructionTable[opcode];

attentionPass:
    // The tail has already fetched the next opcode, so the handlers see an instruction that is
    // about to run, with pc one past it.
    storeRegisters();
    AttentionDispatcher(m);
    // A handler may have changed everything: after a reset event, pc and opcode belong to the
    // reset code, and execution goes on there.
    loadRegisters();
    // The quit request is looked at only here, so it takes effect only once something sets the
    // attention word. Returning loses nothing, because the state was stored before the dispatcher
    // ran.
    if (m.host.quitRequested.load()) return;
    // Jumps directly instead of through NextInstruction, which would fetch again and drop the
    // waiting opcode. The attention word is not tested either, so at least one instruction runs
    // between two passes even if a handler set the bit again.
    goto* InstructionTable[opcode];

    // Loads.
LDA_imm: a = fetch(); setNZ(a); NextInstruction();
// The zero-page modes use mem directly, so a routine installed for page zero is not called for
// them. The same address reached through an absolute or indirect mode does go through the table.
LDA_zp:  a = mem[zp()]; setNZ(a); NextInstruction();
LDA_zpx: a = mem[zpx()]; setNZ(a); NextInstruction();
LDA_abs: a = read(abs()); setNZ(a); NextInstruction();
LDA_abx: a = read(abx()); setNZ(a); NextInstruction();
LDA_aby: a = read(aby()); setNZ(a); NextInstruction();
LDA_izx: a = read(izx()); setNZ(a); NextInstruction();
LDA_izy: a = read(izy()); setNZ(a); NextInstruction();
LDA_izp: a = read(izp()); setNZ(a); NextInstruction();
LDX_imm: x = fetch(); setNZ(x); NextInstruction();
LDX_zp:  x = mem[zp()]; setNZ(x); NextInstruction();
LDX_zpy: x = mem[zpy()]; setNZ(x); NextInstruction();
LDX_abs: x = read(abs()); setNZ(x); NextInstruction();
LDX_aby: x = read(aby()); setNZ(x); NextInstruction();
LDY_imm: y = fetch(); setNZ(y); NextInstruction();
LDY_zp:  y = mem[zp()]; setNZ(y); NextInstruction();
LDY_zpx: y = mem[zpx()]; setNZ(y); NextInstruction();
LDY_abs: y = read(abs()); setNZ(y); NextInstruction();
LDY_abx: y = read(abx()); setNZ(y); NextInstruction();

    // Stores.
STA_zp:  mem[zp()] = a; NextInstruction();
// Stores leave the flags as they are, so no setNZ appears in this group.
STA_zpx: mem[zpx()] = a; NextInstruction();
STA_abs: write(abs(), a); NextInstruction();
STA_abx: write(abx(), a); NextInstruction();
STA_aby: write(aby(), a); NextInstruction();
STA_izx: write(izx(), a); NextInstruction();
STA_izy: write(izy(), a); NextInstruction();
STA_izp: write(izp(), a); NextInstruction();
STX_zp:  mem[zp()] = x; NextInstruction();
STX_zpy: mem[zpy()] = x; NextInstruction();
STX_abs: write(abs(), x); NextInstruction();
STY_zp:  mem[zp()] = y; NextInstruction();
STY_zpx: mem[zpx()] = y; NextInstruction();
STY_abs: write(abs(), y); NextInstruction();
STZ_zp:  mem[zp()] = 0; NextInstruction();
STZ_zpx: mem[zpx()] = 0; NextInstruction();
STZ_abs: write(abs(), 0); NextInstruction();
STZ_abx: write(abx(), 0); NextInstruction();

    // Logic.
ORA_imm: a |= fetch(); setNZ(a); NextInstruction();
ORA_zp:  a |= mem[zp()]; setNZ(a); NextInstruction();
ORA_zpx: a |= mem[zpx()]; setNZ(a); NextInstruction();
// The operand is read once, and the flags follow the combined value in A rather than the operand.
ORA_abs: a |= read(abs()); setNZ(a); NextInstruction();
ORA_abx: a |= read(abx()); setNZ(a); NextInstruction();
ORA_aby: a |= read(aby()); setNZ(a); NextInstruction();
ORA_izx: a |= read(izx()); setNZ(a); NextInstruction();
ORA_izy: a |= read(izy()); setNZ(a); NextInstruction();
ORA_izp: a |= read(izp()); setNZ(a); NextInstruction();
AND_imm: a &= fetch(); setNZ(a); NextInstruction();
AND_zp:  a &= mem[zp()]; setNZ(a); NextInstruction();
AND_zpx: a &= mem[zpx()]; setNZ(a); NextInstruction();
AND_abs: a &= read(abs()); setNZ(a); NextInstruction();
AND_abx: a &= read(abx()); setNZ(a); NextInstruction();
AND_aby: a &= read(aby()); setNZ(a); NextInstruction();
AND_izx: a &= read(izx()); setNZ(a); NextInstruction();
AND_izy: a &= read(izy()); setNZ(a); NextInstruction();
AND_izp: a &= read(izp()); setNZ(a); NextInstruction();
EOR_imm: a ^= fetch(); setNZ(a); NextInstruction();
EOR_zp:  a ^= mem[zp()]; setNZ(a); NextInstruction();
EOR_zpx: a ^= mem[zpx()]; setNZ(a); NextInstruction();
EOR_abs: a ^= read(abs()); setNZ(a); NextInstruction();
EOR_abx: a ^= read(abx()); setNZ(a); NextInstruction();
EOR_aby: a ^= read(aby()); setNZ(a); NextInstruction();
EOR_izx: a ^= read(izx()); setNZ(a); NextInstruction();
EOR_izy: a ^= read(izy()); setNZ(a); NextInstruction();
EOR_izp: a ^= read(izp()); setNZ(a); NextInstruction();

    // Arithmetic.
ADC_imm: a = AddWithCarry(p, a, fetch()); NextInstruction();
// No setNZ here: the helper gets p itself and accounts for all the flags, taking the incoming
// carry from it as well. Adding setNZ would overrule its N and Z.
ADC_zp:  a = AddWithCarry(p, a, mem[zp()]); NextInstruction();
ADC_zpx: a = AddWithCarry(p, a, mem[zpx()]); NextInstruction();
ADC_abs: a = AddWithCarry(p, a, read(abs())); NextInstruction();
ADC_abx: a = AddWithCarry(p, a, read(abx())); NextInstruction();
ADC_aby: a = AddWithCarry(p, a, read(aby())); NextInstruction();
ADC_izx: a = AddWithCarry(p, a, read(izx())); NextInstruction();
ADC_izy: a = AddWithCarry(p, a, read(izy())); NextInstruction();
ADC_izp: a = AddWithCarry(p, a, read(izp())); NextInstruction();
SBC_imm: a = SubtractWithBorrow(p, a, fetch()); NextInstruction();
// Works like the additions, with C = 1 meaning that no borrow comes in.
SBC_zp:  a = SubtractWithBorrow(p, a, mem[zp()]); NextInstruction();
SBC_zpx: a = SubtractWithBorrow(p, a, mem[zpx()]); NextInstruction();
SBC_abs: a = SubtractWithBorrow(p, a, read(abs())); NextInstruction();
SBC_abx: a = SubtractWithBorrow(p, a, read(abx())); NextInstruction();
SBC_aby: a = SubtractWithBorrow(p, a, read(aby())); NextInstruction();
SBC_izx: a = SubtractWithBorrow(p, a, read(izx())); NextInstruction();
SBC_izy: a = SubtractWithBorrow(p, a, read(izy())); NextInstruction();
SBC_izp: a = SubtractWithBorrow(p, a, read(izp())); NextInstruction();

    // Compares.
CMP_imm: Compare(p, a, fetch()); NextInstruction();
// Only p changes; the register compared keeps its value, which is why the result is not assigned.
CMP_zp:  Compare(p, a, mem[zp()]); NextInstruction();
CMP_zpx: Compare(p, a, mem[zpx()]); NextInstruction();
CMP_abs: Compare(p, a, read(abs())); NextInstruction();
CMP_abx: Compare(p, a, read(abx())); NextInstruction();
CMP_aby: Compare(p, a, read(aby())); NextInstruction();
CMP_izx: Compare(p, a, read(izx())); NextInstruction();
CMP_izy: Compare(p, a, read(izy())); NextInstruction();
CMP_izp: Compare(p, a, read(izp())); NextInstruction();
CPX_imm: Compare(p, x, fetch()); NextInstruction();
CPX_zp:  Compare(p, x, mem[zp()]); NextInstruction();
CPX_abs: Compare(p, x, read(abs())); NextInstruction();
CPY_imm: Compare(p, y, fetch()); NextInstruction();
CPY_zp:  Compare(p, y, mem[zp()]); NextInstruction();
CPY_abs: Compare(p, y, read(abs())); NextInstruction();

    // Bit tests.
BIT_imm: TestZero(p, a, fetch()); NextInstruction();
// The forms with an address use BitTest, which takes N and V from the memory byte. The immediate
// form above uses TestZero, which touches Z alone.
BIT_zp:  BitTest(p, a, mem[zp()]); NextInstruction();
BIT_zpx: BitTest(p, a, mem[zpx()]); NextInstruction();
BIT_abs: BitTest(p, a, read(abs())); NextInstruction();
BIT_abx: BitTest(p, a, read(abx())); NextInstruction();
TSB_zp:  { uint8_t at = zp(); mem[at] = TestAndSet(p, a, mem[at]); } NextInstruction();
// The address is worked out once and kept, because abs() consumes two operand bytes. Calling it
// again for the write would take the next instruction's bytes as an address. The other absolute
// read-modify-write routines keep it for the same reason.
TSB_abs: { uint16_t at = abs(); write(at, TestAndSet(p, a, read(at))); } NextInstruction();
TRB_zp:  { uint8_t at = zp(); mem[at] = TestAndReset(p, a, mem[at]); } NextInstruction();
TRB_abs: { uint16_t at = abs(); write(at, TestAndReset(p, a, read(at))); } NextInstruction();

    // Read-modify-write: one read, then one write of the new value.
INC_acc: a = Increment(p, a); NextInstruction();
INC_zp:  { uint8_t at = zp(); mem[at] = Increment(p, mem[at]); } NextInstruction();
INC_zpx: { uint8_t at = zpx(); mem[at] = Increment(p, mem[at]); } NextInstruction();
// The read and the write each look up their page's routine, so on an intercepted page both are
// called, read first.
INC_abs: { uint16_t at = abs(); write(at, Increment(p, read(at))); } NextInstruction();
INC_abx: { uint16_t at = abx(); write(at, Increment(p, read(at))); } NextInstruction();
DEC_acc: a = Decrement(p, a); NextInstruction();
DEC_zp:  { uint8_t at = zp(); mem[at] = Decrement(p, mem[at]); } NextInstruction();
DEC_zpx: { uint8_t at = zpx(); mem[at] = Decrement(p, mem[at]); } NextInstruction();
DEC_abs: { uint16_t at = abs(); write(at, Decrement(p, read(at))); } NextInstruction();
DEC_abx: { uint16_t at = abx(); write(at, Decrement(p, read(at))); } NextInstruction();
ASL_acc: a = ShiftLeft(p, a); NextInstruction();
ASL_zp:  { uint8_t at = zp(); mem[at] = ShiftLeft(p, mem[at]); } NextInstruction();
ASL_zpx: { uint8_t at = zpx(); mem[at] = ShiftLeft(p, mem[at]); } NextInstruction();
ASL_abs: { uint16_t at = abs(); write(at, ShiftLeft(p, read(at))); } NextInstruction();
ASL_abx: { uint16_t at = abx(); write(at, ShiftLeft(p, read(at))); } NextInstruction();
LSR_acc: a = ShiftRight(p, a); NextInstruction();
LSR_zp:  { uint8_t at = zp(); mem[at] = ShiftRight(p, mem[at]); } NextInstruction();
LSR_zpx: { uint8_t at = zpx(); mem[at] = ShiftRight(p, mem[at]); } NextInstruction();
LSR_abs: { uint16_t at = abs(); write(at, ShiftRight(p, read(at))); } NextInstruction();
LSR_abx: { uint16_t at = abx(); write(at, ShiftRight(p, read(at))); } NextInstruction();
ROL_acc: a = RotateLeft(p, a); NextInstruction();
// The old carry enters at one end of the byte and the bit shifted out becomes the new carry, so p
// is both input and output here.
ROL_zp:  { uint8_t at = zp(); mem[at] = RotateLeft(p, mem[at]); } NextInstruction();
ROL_zpx: { uint8_t at = zpx(); mem[at] = RotateLeft(p, mem[at]); } NextInstruction();
ROL_abs: { uint16_t at = abs(); write(at, RotateLeft(p, read(at))); } NextInstruction();
ROL_abx: { uint16_t at = abx(); write(at, RotateLeft(p, read(at))); } NextInstruction();
ROR_acc: a = RotateRight(p, a); NextInstruction();
ROR_zp:  { uint8_t at = zp(); mem[at] = RotateRight(p, mem[at]); } NextInstruction();
ROR_zpx: { uint8_t at = zpx(); mem[at] = RotateRight(p, mem[at]); } NextInstruction();
ROR_abs: { uint16_t at = abs(); write(at, RotateRight(p, read(at))); } NextInstruction();
ROR_abx: { uint16_t at = abx(); write(at, RotateRight(p, read(at))); } NextInstruction();

    // Register increments, decrements and transfers.
INX: x = Increment(p, x); NextInstruction();
INY: y = Increment(p, y); NextInstruction();
DEX: x = Decrement(p, x); NextInstruction();
DEY: y = Decrement(p, y); NextInstruction();
TAX: x = a; setNZ(x); NextInstruction();
TAY: y = a; setNZ(y); NextInstruction();
TXA: a = x; setNZ(a); NextInstruction();
TYA: a = y; setNZ(a); NextInstruction();
TSX: x = s; setNZ(x); NextInstruction();
// Unlike the other transfers, this one sets no flags.
TXS: s = x; NextInstruction();

    // Flags.
CLC: p &= ~kFlagC; NextInstruction();
SEC: p |= kFlagC; NextInstruction();
CLI: p &= ~kFlagI; NextInstruction();
SEI: p |= kFlagI; NextInstruction();
CLV: p &= ~kFlagV; NextInstruction();
CLD: p &= ~kFlagD; NextInstruction();
SED: p |= kFlagD; NextInstruction();
NOP: NextInstruction();

    // Branches.
BPL: branch(!(p & kFlagN)); NextInstruction();
// The masked bit is turned into a bool, so the flag's position does not matter.
BMI: branch(p & kFlagN); NextInstruction();
BVC: branch(!(p & kFlagV)); NextInstruction();
BVS: branch(p & kFlagV); NextInstruction();
BCC: branch(!(p & kFlagC)); NextInstruction();
BCS: branch(p & kFlagC); NextInstruction();
BNE: branch(!(p & kFlagZ)); NextInstruction();
BEQ: branch(p & kFlagZ); NextInstruction();
BRA: branch(true); NextInstruction();

    // Jumps and subroutines. The pointer words are read directly.
JMP_abs: pc = fetchWord(); NextInstruction();
// The operand is the address of the pointer. The pointer's two bytes come straight from memory, so
// jumping through a page with its own read routine does not call it.
JMP_ind: pc = WordAt(mem, fetchWord()); NextInstruction();
// X is added to the pointer's address and not to the target: operand $2000 with X = 4 jumps to the
// word stored at $2004.
JMP_iax: pc = WordAt(mem, static_cast<uint16_t>(fetchWord() + x)); NextInstruction();
// Pushes the address of its own last byte. A JSR at $0300 has pc at $0303 after the operand and
// pushes $0302; RTS adds the one back and resumes at $0303.
JSR: { uint16_t target = fetchWord(); pushWord(static_cast<uint16_t>(pc - 1)); pc = target; } NextInstruction();
RTS: pc = static_cast<uint16_t>(pullWord() + 1); NextInstruction();

    // Break and return. BRK keeps D and the held B bit; it pushes B as 1.
BRK:
    // pc is one past the opcode, so one more is added and the byte after BRK is passed over: a BRK
    // at $0300 pushes $0302. RTI returns there without adding one.
    pushWord(static_cast<uint16_t>(pc + 1));
    push(StatusOutTable[p | kAttentionBit | kFlagB]);
    p |= kFlagI;
    pc = WordAt(mem, 0xFFFE);
    NextInstruction();
// Pulls in the reverse of BRK's order, status first and then the address. Unlike RTS it uses the
// address as it stands.
RTI: pullStatus(); pc = pullWord(); NextInstruction();

    // Stack.
PHA: push(a); NextInstruction();
PHX: push(x); NextInstruction();
PHY: push(y); NextInstruction();
PHP: push(StatusOutTable[p | kAttentionBit]); NextInstruction();
PLA: a = pull(); setNZ(a); NextInstruction();
PLX: x = pull(); setNZ(x); NextInstruction();
PLY: y = pull(); setNZ(y); NextInstruction();
PLP: pullStatus(); NextInstruction();

    // Zero-page bit instructions, or no-operations of 2 (RMB, SMB) and 4 bytes (BBR,
    // BBS) without CpuModeEnhanced.
RMB:
    // The mode is tested each time the instruction runs, so a change applies from the next one on.
    if (m.run.cpuModeEnhanced) {
        uint8_t at = zp();
        // One routine serves eight opcodes, and the bit comes from the opcode still held from the
        // fetch: $27 has high nibble 2, so the mask is $04 and bit 2 is cleared.
        mem[at] = static_cast<uint8_t>(mem[at] & ~opcodeBit());
    } else {
        skip(1);
    }
    NextInstruction();
SMB:
    if (m.run.cpuModeEnhanced) {
        uint8_t at = zp();
        // The AND with 7 takes the 8 out of the high nibble: $A7 gives $A AND 7 = 2, the same mask
        // $04 as for $27.
        mem[at] = static_cast<uint8_t>(mem[at] | opcodeBit());
    } else {
        skip(1);
    }
    NextInstruction();
BBR:
    if (m.run.cpuModeEnhanced) {
        uint8_t value = mem[zp()];
        // Branches when the bit is clear. zp() took the first operand byte and branch takes the
        // second, so the instruction is three bytes long here but four in the other arm.
        branch(!(value & opcodeBit()));
    } else {
        skip(3);
    }
    NextInstruction();
BBS:
    if (m.run.cpuModeEnhanced) {
        uint8_t value = mem[zp()];
        // Branches when the bit is set, again measured from the end of the three bytes.
        branch(value & opcodeBit());
    } else {
        skip(3);
    }
    NextInstruction();

    // $42: a 2-byte no-operation, or with CpuTypeMixed the host routine numbered by
    // the byte after it.
HOST:
    if (m.run.cpuTypeMixed) {
        // The number is fetched before the registers are stored, so the routine finds pc already
        // at the following instruction. This differs from an attention pass: the next opcode is
        // not fetched yet, and the tail takes it from whatever pc the routine leaves.
        uint8_t number = fetch();
        storeRegisters();
        RunHostRoutine(m, number);
        loadRegisters();
    } else {
        // Both arms consume the same single operand byte, so the instruction's length does not
        // depend on the setting.
        skip(1);
    }
    NextInstruction();

    // Undefined opcodes skip their operands and enter the debugger after them.
UND4: skip(1);
// The labels fall through into one another, so each entry point skips one byte fewer: UND4 passes
// three operand bytes, UND3 two, UND2 one and UND1 none.
UND3: skip(1);
UND2: skip(1);
UND1: UndefinedOpcode(m); NextInstruction();
}

}  // namespace a2
