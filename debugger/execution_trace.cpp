#include "debugger/execution_trace.h"

#include <algorithm>
#include <cstdio>

#include "core/attention.h"
#include "core/machine.h"
#include "core/status_tables.h"
#include "debugger/unassembler.h"

namespace a2 {

namespace {

void Emit(Machine& m, const TraceRecord& record) {
    ExecutionTrace& t = m.debugger.trace;
    if (t.ringSize == 0) {
        t.output->WriteLine(TraceLine(record, m.debugger.symbols));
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
        t.output->WriteLine(TraceLine(t.ring[(t.ringNext + i) % t.ring.size()], m.debugger.symbols));
    t.ring.clear();
    t.ringNext = 0;
}

std::string TraceLine(const TraceRecord& r, const SymbolTable& symbols) {
    OpcodeEntry entry = OpcodeTable[r.bytes[0]];
    unsigned length = InstructionLength(entry.Mode());
    static constexpr const char* kByteFormats[] = {"%10llu  %04X  %02X", "%10llu  %04X  %02X %02X",
                                                   "%10llu  %04X  %02X %02X %02X"};
    char text[48];
    std::snprintf(text, sizeof text, kByteFormats[length - 1], static_cast<unsigned long long>(r.cycle), r.address,
                  r.bytes[0], r.bytes[1], r.bytes[2]);
    std::string line = text;
    line.resize(28, ' ');
    std::string mnemonic = MnemonicTable[entry.mnemonic];
    line += mnemonic.substr(0, mnemonic.find_last_not_of(' ') + 1);
    std::string operand = OperandText(r.address, r.bytes, symbols);
    if (!operand.empty()) line += " " + operand;
    line.resize(std::max<size_t>(line.size() + 2, 54), ' ');
    std::snprintf(text, sizeof text, "A=%02X X=%02X Y=%02X P=%02X S=%02X", r.a, r.x, r.y, r.p, r.s);
    return line + text;
}

}  // namespace a2
