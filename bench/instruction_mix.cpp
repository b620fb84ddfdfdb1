#include "bench/instruction_mix.h"

#include <initializer_list>

#include "core/cpu/cpu.h"

namespace a2 {
namespace {

constexpr uint16_t kSubroutine = 0x1000;
constexpr uint16_t kProgram = 0x1100;
constexpr uint8_t kOuterLoops = 100;
// Its debugger event ends the run: undefined on the debugging processor, STP on
// the 65C02, JAM on the 6502.
uint8_t StopOpcode(CpuChip chip) { return chip == CpuChip::Nmos6502 ? 0x02 : 0xDB; }

// Writes 65C02 code into memory; data operands use the zero-page or the absolute
// form of the same instruction.
class Assembler {
public:
    Assembler(uint8_t* memory, uint16_t at, DataAccess access, uint8_t dataPage)
        : mem_(memory), pc_(at), absolute_(access != DataAccess::kZeroPage), dataPage_(dataPage) {}

    void Emit(std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) mem_[pc_++] = b;
    }
    // An instruction with a data operand: zpOpcode nn, or absOpcode nnnn in dataPage.
    void Data(uint8_t zpOpcode, uint8_t absOpcode, uint8_t address) {
        if (absolute_)
            Emit({absOpcode, address, dataPage_});
        else
            Emit({zpOpcode, address});
    }
    uint16_t Here() const { return pc_; }
    void Branch(uint8_t opcode, uint16_t target) {
        Emit({opcode, static_cast<uint8_t>(target - (pc_ + 2))});
    }
    uint16_t BranchForward(uint8_t opcode) {
        Emit({opcode, 0});
        return static_cast<uint16_t>(pc_ - 1);
    }
    void Land(uint16_t offsetAt) { mem_[offsetAt] = static_cast<uint8_t>(pc_ - (offsetAt + 1)); }

private:
    uint8_t* mem_;
    uint16_t pc_;
    bool absolute_;
    uint8_t dataPage_;
};

uint8_t DevicePageRead(Machine& m, uint16_t address) { return m.Ram()[address]; }
void DevicePageWrite(Machine& m, uint16_t address, uint8_t value) { m.Ram()[address] = value; }

void PlaceMix(Machine& m, DataAccess access) {
    // Variables at $10-$18 and a table at $80-$8F in the data page (zero, or $60
    // for the routine form); the pointers at $30 and $32 lead two pages above it.
    uint8_t dataPage = access == DataAccess::kAbsoluteRoutine ? 0x60 : 0x00;
    uint8_t* mem = m.Ram();
    mem[0x30] = 0x00, mem[0x31] = static_cast<uint8_t>(dataPage + 2);  // ($30),Y reads there
    mem[0x32] = 0x00, mem[0x33] = static_cast<uint8_t>(dataPage + 3);  // ($32),Y writes there

    Assembler sub(mem, kSubroutine, access, dataPage);
    sub.Data(0xE6, 0xEE, 0x17);  // INC v7
    sub.Data(0xA5, 0xAD, 0x18);  // LDA v8
    sub.Emit({0x2A});            // ROL A
    sub.Data(0x85, 0x8D, 0x18);  // STA v8
    sub.Emit({0x60});            // RTS

    Assembler a(mem, kProgram, access, dataPage);
    a.Emit({0xA9, kOuterLoops});  // LDA #loops
    a.Data(0x85, 0x8D, 0x50);     // STA counter
    a.Emit({0xA0, 0x00});         // LDY #0
    uint16_t loop = a.Here();
    a.Emit({0x98, 0x29, 0x0F, 0xAA});  // TYA, AND #$0F, TAX
    a.Data(0xA5, 0xAD, 0x10);          // LDA v0
    a.Emit({0x18, 0x69, 0x03});        // CLC, ADC #3
    a.Data(0x85, 0x8D, 0x11);          // STA v1
    a.Data(0xB5, 0xBD, 0x80);          // LDA table,X
    a.Data(0x45, 0x4D, 0x12);          // EOR v2
    a.Emit({0x29, 0x7F});              // AND #$7F
    a.Data(0x05, 0x0D, 0x13);          // ORA v3
    a.Data(0x95, 0x9D, 0x80);          // STA table,X
    a.Emit({0xB1, 0x30});              // LDA ($30),Y
    a.Emit({0xC9, 0x40});              // CMP #$40
    uint16_t skip = a.BranchForward(0x90);  // BCC
    a.Emit({0x4A});                    // LSR A
    a.Land(skip);
    a.Emit({0x91, 0x32});              // STA ($32),Y
    a.Emit({0xF8});                    // SED
    a.Data(0xA5, 0xAD, 0x14);          // LDA v4
    a.Emit({0x18, 0x69, 0x19});        // CLC, ADC #$19
    a.Data(0x85, 0x8D, 0x14);          // STA v4
    a.Emit({0x38, 0xE9, 0x07});        // SEC, SBC #$07
    a.Data(0x85, 0x8D, 0x15);          // STA v5
    a.Emit({0xD8});                    // CLD
    a.Emit({0x20, kSubroutine & 0xFF, kSubroutine >> 8});  // JSR
    a.Emit({0xC8});                    // INY
    a.Branch(0xD0, loop);              // BNE loop
    a.Data(0xC6, 0xCE, 0x50);          // DEC counter
    a.Branch(0xD0, loop);              // BNE loop
    a.Emit({StopOpcode(m.run.cpuChip)});
}

// Counts the instructions of one run by stopping at every boundary through the
// breakpoint-check event, which runs after each instruction while it is raised.
uint64_t g_counted = 0;

void RunFrom(Machine& m, uint16_t start) {
    m.host.quitRequested = false;
    m.cpu.stopped = false;
    SetProgramCounter(m, start);
    RunInstructions(m);
}

}  // namespace

uint64_t CountMixInstructions(Machine& m) {
    g_counted = 0;
    m.attention.handlers[0] = [](Machine& machine) {
        ++g_counted;
        machine.cpu.SetAttention();
    };
    RaiseEvent(m, kEventBreakpoints);
    m.cpu.SetAttention();
    RunFrom(m, kProgram);
    ClearEvent(m, kEventBreakpoints);
    return g_counted + 1;  // the first instruction runs before any boundary
}

void PrepareMix(Machine& m, DataAccess access) {
    m.memory.apple = MapAppleMemory();
    for (auto& routine : m.memory.pageWrite)
        if (routine == nullptr) routine = PlainWrite;  // the video pages
    for (int page = 0x60; page <= 0x63; ++page) {
        m.memory.pageRead[page] = DevicePageRead;
        m.memory.pageWrite[page] = DevicePageWrite;
    }
    m.attention.handlers[2] = [](Machine& machine) {
        ClearEvent(machine, kEventDebugger);
        machine.host.quitRequested = true;
    };
    PlaceMix(m, access);
}

void RunMix(Machine& m) { RunFrom(m, kProgram); }

}  // namespace a2
