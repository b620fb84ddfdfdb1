#include "debugger/execution_trace.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/cpu/cpu_state.h"
#include "core/machine.h"
#include "debugger/unassembler.h"

namespace a2 {

namespace {

// A block of lines written at once: large enough that formatting, not the
// switch in and out of the loop, is what a full trace costs.
constexpr size_t kBlockRecords = 1 << 16;

void WriteRecords(Machine& m, const LoggedInstruction* first, const LoggedInstruction* last) {
    ExecutionTrace& t = m.debugger.trace;
    std::string line;
    line.reserve(128);
    const OpcodeTableArray& opcodes = OpcodeTableFor(m);
    const SourceLines& sources = m.debugger.sources;
    for (const LoggedInstruction* r = first; r != last; ++r) {
        if (t.showSource) {
            // Code without a line (a library's) between two instructions of one
            // line does not name it again.
            int32_t id = sources.LineId(r->address);
            if (id >= 0 && id != t.lastSourceLine) {
                t.output->WriteLine(sources.LineText(r->address));
                t.lastSourceLine = id;
            }
        }
        FormatTraceLine(TraceRecordOf(*r), m.debugger.symbols, line, opcodes);
        t.output->WriteLine(line);
    }
}

// The loop has completed the last record of the buffer.
void BufferFull(Machine& m) {
    ExecutionTrace& t = m.debugger.trace;
    LoggedInstruction* begin = t.records.data();
    if (t.ringSize == 0) {
        WriteRecords(m, begin, begin + t.records.size());
    } else {
        t.wrapped = true;
    }
    m.log.next = begin;
}

char* Hex(char* out, unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i) out[digits - 1 - i] = kDigits[(value >> (4 * i)) & 0xF];
    return out + digits;
}

// The ring holds the record of the instruction running besides the last N.
size_t RecordCount(const ExecutionTrace& t) { return t.ringSize ? t.ringSize + 1 : kBlockRecords; }

}  // namespace

bool HoldExecutionTraceRecords(Machine& m) {
    ExecutionTrace& t = m.debugger.trace;
    try {
        t.records.assign(RecordCount(t), LoggedInstruction{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    t.position = 0;
    return true;
}

void StartExecutionTrace(Machine& m) {
    ExecutionTrace& t = m.debugger.trace;
    if (!t.output || t.on) return;
    t.on = true;
    t.lastSourceLine = -1;  // a trace that begins again names its first line
    size_t size = RecordCount(t);
    if (t.records.size() != size) {
        t.records.assign(size, LoggedInstruction{});
        t.position = 0;
    }
    m.log.next = t.records.data() + t.position;
    m.log.end = t.records.data() + t.records.size();
    m.log.full = BufferFull;
    // The loop begins the record of the instruction about to run as it takes
    // the new feature, at once or when the debugger gives the machine back.
    m.cpu.loopFeatures |= kLoopRecord;
}

void StopExecutionTrace(Machine& m) {
    ExecutionTrace& t = m.debugger.trace;
    if (!t.on) return;
    t.on = false;
    m.cpu.loopFeatures &= static_cast<uint8_t>(~kLoopRecord);
    LoggedInstruction* begin = t.records.data();
    if (t.ringSize == 0) {
        WriteRecords(m, begin, m.log.next);
        t.position = 0;
    } else {
        t.position = static_cast<size_t>(m.log.next - begin);
    }
}

void FinishExecutionTrace(Machine& m) {
    ExecutionTrace& t = m.debugger.trace;
    if (!t.output) return;
    StopExecutionTrace(m);
    if (t.ringSize == 0) return;
    const LoggedInstruction* begin = t.records.data();
    t.lastSourceLine = -1;
    if (t.wrapped) WriteRecords(m, begin + t.position + 1, begin + t.records.size());
    WriteRecords(m, begin, begin + t.position);
    t.records.clear();
    t.position = 0;
    t.wrapped = false;
}

TraceRecord TraceRecordOf(const LoggedInstruction& logged) {
    TraceRecord r;
    r.cycle = logged.cycle;
    r.address = logged.address;
    std::memcpy(r.bytes, logged.bytes, sizeof r.bytes);
    r.a = logged.a, r.x = logged.x, r.y = logged.y, r.p = logged.Status(), r.s = logged.s;
    return r;
}

std::string TraceLine(const TraceRecord& r, const SymbolTable& symbols, const OpcodeTableArray& opcodes) {
    std::string line;
    FormatTraceLine(r, symbols, line, opcodes);
    return line;
}

void FormatTraceLine(const TraceRecord& r, const SymbolTable& symbols, std::string& line,
                     const OpcodeTableArray& opcodes) {
    // The cycle count fills at least kTraceCycleWidth columns and widens the
    // column for a longer count rather than being cut; the fields after it keep
    // their distances from its end.
    char digits[kTraceCycleDigits];
    size_t count = 0;
    for (uint64_t v = r.cycle; count == 0 || v != 0; v /= 10) digits[kTraceCycleDigits - 1 - count++] = static_cast<char>('0' + v % 10);
    size_t width = std::max(count, kTraceCycleWidth);
    size_t shift = width - kTraceCycleWidth;
    line.assign(width - count, ' ');
    line.append(digits + kTraceCycleDigits - count, count);

    char text[32];
    char* out = text;
    *out++ = ' ', *out++ = ' ';
    out = Hex(out, r.address, 4);
    *out++ = ' ';
    OpcodeEntry entry = opcodes[r.bytes[0]];
    unsigned length = InstructionLength(entry.Mode());
    for (unsigned i = 0; i < length; ++i) {
        *out++ = ' ';
        out = Hex(out, r.bytes[i], 2);
    }
    line.append(text, static_cast<size_t>(out - text));
    line.resize(shift + kTraceTextColumn, ' ');
    const char* mnemonic = MnemonicTable[entry.mnemonic];
    line.append(mnemonic, strnlen(mnemonic, sizeof MnemonicTable[0]));
    while (line.back() == ' ') line.pop_back();
    std::string operand = OperandText(r.address, r.bytes, symbols, std::string::npos, opcodes);
    if (!operand.empty()) {
        line += ' ';
        line += operand;
    }
    line.resize(std::max(line.size() + kTraceFieldGap, shift + kTraceRegisterColumn), ' ');
    static constexpr char kRegisters[] = "AXYPS";
    const uint8_t values[] = {r.a, r.x, r.y, r.p, r.s};
    out = text;
    for (int i = 0; i < 5; ++i) {
        if (i) *out++ = ' ';
        *out++ = kRegisters[i];
        *out++ = '=';
        out = Hex(out, values[i], 2);
    }
    line.append(text, static_cast<size_t>(out - text));
}

}  // namespace a2
