#include "debugger/execution_trace.h"

#include <algorithm>
#include <cstdio>

#include "core/attention.h"
#include "core/machine.h"
#include "core/cpu/status_tables.h"
#include "debugger/unassembler.h"

namespace a2 {

namespace {

void Emit(Machine& m, const TraceRecord& record) {
    ExecutionTrace& t = m.debugger.trace;
    if (t.ringSize == 0) {
        t.output->WriteLine(TraceLine(record, m.debugger.symbols, OpcodeTableFor(m)));
        return;
    }
    if (t.ring.size() < t.ringSize) {
        t.ring.push_back(record);
        return;
    }
    t.ring[t.ringNext] = record;
    t.ringNext = (t.ringNext + 1) % t.ringSize;
}

}  // namespace

// The instruction taken last, with the registers as it left them, once it ran:
// every instruction takes cycles, so at the same count it has not run yet.
void CompleteTracedInstruction(Machine& m) {
    ExecutionTrace& t = m.debugger.trace;
    if (!t.recording) return;
    t.recording = false;
    if (m.cpu.Cycles() == t.running.cycle) return;
    const CpuState& c = m.cpu;
    TraceRecord& r = t.running;
    r.a = c.a;
    r.x = c.x;
    r.y = c.y;
    r.p = StatusOutTable[c.p | kAttentionBit];
    r.s = c.s;
    Emit(m, r);
}

namespace {

// The instruction about to run.
void Take(Machine& m) {
    ExecutionTrace& t = m.debugger.trace;
    TraceRecord& r = t.running;
    r.cycle = m.cpu.Cycles();
    r.address = static_cast<uint16_t>(m.cpu.pc - 1);
    for (int i = 0; i < 3; ++i) r.bytes[i] = m.Ram()[static_cast<uint16_t>(r.address + i)];
    t.recording = true;
}

}  // namespace

void StartExecutionTrace(Machine& m) {
    ExecutionTrace& t = m.debugger.trace;
    if (!t.output || t.on) return;
    t.on = true;
    RaiseEvent(m, kEventExecutionTrace);
    Take(m);
    // The debugger arms the handler itself when it gives the machine back.
    if (!m.run.debuggerActive) m.cpu.SetAttention();
}

void StopExecutionTrace(Machine& m) {
    ExecutionTrace& t = m.debugger.trace;
    CompleteTracedInstruction(m);
    t.on = false;
    ClearEvent(m, kEventExecutionTrace);
}

void ExecutionTraceStep(Machine& m) {
    ExecutionTrace& t = m.debugger.trace;
    CompleteTracedInstruction(m);
    if (!t.on) {
        ClearEvent(m, kEventExecutionTrace);
        return;
    }
    Take(m);
    m.cpu.SetAttention();  // back here before the next instruction
}

void FinishExecutionTrace(Machine& m) {
    ExecutionTrace& t = m.debugger.trace;
    if (!t.output) return;
    StopExecutionTrace(m);
    if (t.ringSize == 0) return;
    for (size_t i = 0; i < t.ring.size(); ++i)
        t.output->WriteLine(TraceLine(t.ring[(t.ringNext + i) % t.ring.size()], m.debugger.symbols, OpcodeTableFor(m)));
    t.ring.clear();
    t.ringNext = 0;
}

std::string TraceLine(const TraceRecord& r, const SymbolTable& symbols, const OpcodeTableArray& opcodes) {
    // The cycle count fills at least kTraceCycleWidth columns and widens the
    // column for a longer count rather than being cut; the fields after it keep
    // their distances from its end.
    char text[kTraceCycleDigits + 1];
    int digits = std::snprintf(text, sizeof text, "%*llu", static_cast<int>(kTraceCycleWidth), static_cast<unsigned long long>(r.cycle));
    std::string line(text, static_cast<size_t>(digits));
    size_t shift = line.size() - kTraceCycleWidth;
    OpcodeEntry entry = opcodes[r.bytes[0]];
    unsigned length = InstructionLength(entry.Mode());
    std::snprintf(text, sizeof text, "  %04X ", r.address);
    line += text;
    for (unsigned i = 0; i < length; ++i) {
        std::snprintf(text, sizeof text, " %02X", r.bytes[i]);
        line += text;
    }
    line.resize(shift + kTraceTextColumn, ' ');
    std::string mnemonic = MnemonicTable[entry.mnemonic];
    line += mnemonic.substr(0, mnemonic.find_last_not_of(' ') + 1);
    std::string operand = OperandText(r.address, r.bytes, symbols, std::string::npos, opcodes);
    if (!operand.empty()) line += " " + operand;
    line.resize(std::max(line.size() + kTraceFieldGap, shift + kTraceRegisterColumn), ' ');
    char registers[32];
    std::snprintf(registers, sizeof registers, "A=%02X X=%02X Y=%02X P=%02X S=%02X", r.a, r.x, r.y, r.p, r.s);
    return line + registers;
}

}  // namespace a2
