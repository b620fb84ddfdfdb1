// D, DB, DW, E, EB, EW, F, M, C and S: looking at and changing memory through
// the machine's own read and write routines.
#include <optional>

#include "core/machine.h"
#include "debugger/commands/command_arguments.h"
#include "debugger/debugger_output.h"
#include "debugger/expression.h"
#include "debugger/panes.h"

namespace a2 {

namespace {

constexpr uint8_t kDoubleQuote = '"';
constexpr uint8_t kHighBit = 0x80;

struct Range {
    uint16_t start;
    uint32_t count;  // 1 to 65536
};

// start end, or start L length (length not 0).
std::optional<Range> ReadRange(Machine& m) {
    ExpressionResult start = EvaluateExpression(m);
    if (!start.IsValue()) return std::nullopt;
    ExpressionResult end = EvaluateExpression(m);
    if (end.IsValue()) {
        if (end.value < start.value) return std::nullopt;
        return Range{start.value, uint32_t{end.value} - start.value + 1};
    }
    if (!end.IsNoneAtClass(kClassLength)) return std::nullopt;
    ++m.debugger.line.position;
    ExpressionResult length = EvaluateExpression(m);
    if (!length.IsValue() || length.value == 0) return std::nullopt;
    return Range{start.value, length.value};
}

// The characters after the opening one up to the same character (consumed) or
// the end of the line; bit 7 set unless the string is in double quotes.
template <typename Emit>
void ReadString(Machine& m, Emit emit) {
    CommandLine& line = m.debugger.line;
    uint8_t open = line.text[line.position++];
    uint8_t mark = open == kDoubleQuote ? 0 : kHighBit;
    while (line.position < CommandLine::kCapacity && line.text[line.position] != '\r' &&
           line.text[line.position] != open)
        emit(static_cast<uint8_t>(line.text[line.position++] | mark));
    if (line.position < CommandLine::kCapacity && line.text[line.position] == open) ++line.position;
}

// Values and strings until the end of the line, each byte handed to emit,
// which answers false when it cannot take it.
template <typename Emit>
bool ReadValues(Machine& m, Emit emit) {
    for (;;) {
        ExpressionResult e = EvaluateExpression(m);
        if (e.IsValue()) {
            if (!emit(e.value)) return false;
        } else if (e.IsNoneAtEnd()) {
            return true;
        } else if (e.IsNoneAtClass(kClassQuote)) {
            bool taken = true;
            ReadString(m, [&](uint8_t c) { taken = taken && emit(c); });
            if (!taken) return false;
        } else if (!e.IsNoneAtSeparator()) {
            return false;
        }
    }
}

// Fills PatternBuffer; false on a bad list or one longer than the buffer.
bool ReadPattern(Machine& m) {
    PatternBuffer& p = m.debugger.pattern;
    p.length = 0;
    bool fits = ReadValues(m, [&](uint16_t value) {
        if (p.length == PatternBuffer::kCapacity) return false;
        p.bytes[p.length++] = static_cast<uint8_t>(value);
        return true;
    });
    return fits && p.length > 0;
}

uint16_t Offset(uint16_t address, uint32_t i) { return static_cast<uint16_t>(address + i); }

CommandResult Dump(Machine& m, uint8_t delimiterCode) {
    StepBackOnDigit(m, delimiterCode);
    ExpressionResult e = EvaluateExpression(m);
    if (e.IsError()) return PrintUsage(m, CommandNumber::Dump);
    if (e.IsValue())
        m.debugger.dumpAddress = e.value;
    else  // the last row shown becomes the first
        m.debugger.dumpAddress = static_cast<uint16_t>(m.debugger.dumpAddress + ListingLinesPerPage(m) * 8);
    DrawDataPane(m);
    return CommandResult::Stay;
}

CommandResult Enter(Machine& m, uint8_t delimiterCode) {
    StepBackOnDigit(m, delimiterCode);
    ExpressionResult start = EvaluateExpression(m);
    bool fine = start.IsValue();
    if (fine) {
        uint16_t a = start.value;
        bool words = m.debugger.enterFormat == DataFormat::Word;
        for (;;) {
            ExpressionResult e = EvaluateExpression(m);
            if (e.IsValue()) {
                WriteMemory(m, a++, static_cast<uint8_t>(e.value));
                if (words) WriteMemory(m, a++, static_cast<uint8_t>(e.value >> 8));
            } else if (e.IsNoneAtClass(kClassQuote)) {
                ReadString(m, [&](uint8_t c) { WriteMemory(m, a++, c); });
            } else if (e.IsNoneAtEnd()) {
                break;
            } else if (!e.IsNoneAtSeparator()) {
                fine = false;  // what was written stays written
                break;
            }
        }
    }
    if (!fine) PrintUsage(m, CommandNumber::Enter);
    RefreshMemoryPanes(m);
    return CommandResult::Stay;
}

}  // namespace

CommandResult DumpCommand(Machine& m, uint8_t delimiterCode) { return Dump(m, delimiterCode); }

CommandResult DumpBytesCommand(Machine& m, uint8_t delimiterCode) {
    m.debugger.dumpFormat = DataFormat::Byte;
    return Dump(m, delimiterCode);
}

CommandResult DumpWordsCommand(Machine& m, uint8_t delimiterCode) {
    m.debugger.dumpFormat = DataFormat::Word;
    return Dump(m, delimiterCode);
}

CommandResult EnterCommand(Machine& m, uint8_t delimiterCode) { return Enter(m, delimiterCode); }

CommandResult EnterBytesCommand(Machine& m, uint8_t delimiterCode) {
    m.debugger.enterFormat = DataFormat::Byte;
    return Enter(m, delimiterCode);
}

CommandResult EnterWordsCommand(Machine& m, uint8_t delimiterCode) {
    m.debugger.enterFormat = DataFormat::Word;
    return Enter(m, delimiterCode);
}

CommandResult FillCommand(Machine& m, uint8_t delimiterCode) {
    StepBackOnDigit(m, delimiterCode);
    std::optional<Range> range = ReadRange(m);
    if (range && ReadPattern(m)) {
        // The whole range, 65536 bytes included; the pattern repeats and its
        // last repetition may be cut short.
        const PatternBuffer& p = m.debugger.pattern;
        for (uint32_t i = 0; i < range->count; ++i) WriteMemory(m, Offset(range->start, i), p.bytes[i % p.length]);
    } else {
        PrintUsage(m, CommandNumber::Fill);
    }
    RefreshMemoryPanes(m);
    return CommandResult::Stay;
}

CommandResult MoveCommand(Machine& m, uint8_t delimiterCode) {
    StepBackOnDigit(m, delimiterCode);
    std::optional<Range> range = ReadRange(m);
    ExpressionResult destination = range ? EvaluateExpression(m) : ExpressionResult{};
    if (destination.IsValue()) {
        // Ascending, so a destination inside the range above its start repeats the first bytes.
        for (uint32_t i = 0; i < range->count; ++i)
            WriteMemory(m, Offset(destination.value, i), ReadMemory(m, Offset(range->start, i)));
    } else {
        PrintUsage(m, CommandNumber::Move);
    }
    RefreshMemoryPanes(m);
    return CommandResult::Stay;
}

CommandResult CompareCommand(Machine& m, uint8_t delimiterCode) {
    StepBackOnDigit(m, delimiterCode);
    std::optional<Range> range = ReadRange(m);
    ExpressionResult other = range ? EvaluateExpression(m) : ExpressionResult{};
    if (!other.IsValue()) return PrintUsage(m, CommandNumber::Compare);
    for (uint32_t i = 0; i < range->count; ++i) {
        uint16_t a = Offset(range->start, i), b = Offset(other.value, i);
        uint8_t x = ReadMemory(m, a);
        uint8_t y = ReadMemory(m, b);
        if (x != y) Print(m, "\\n%04Xh %02tX - %02tX %04Xh", {&a, &x, &y, &b});
    }
    return CommandResult::Stay;
}

CommandResult SearchCommand(Machine& m, uint8_t delimiterCode) {
    StepBackOnDigit(m, delimiterCode);
    std::optional<Range> range = ReadRange(m);
    const PatternBuffer& p = m.debugger.pattern;
    // The count is 16 bits wide: a range of 65536 bytes holds 0 and takes no pattern.
    uint16_t count = range ? static_cast<uint16_t>(range->count) : 0;
    if (!range || !ReadPattern(m) || p.length > count) return PrintUsage(m, CommandNumber::Search);
    for (uint32_t position = 0; position + p.length <= count; ++position) {
        uint16_t at = Offset(range->start, position);
        int j = 0;
        while (j < p.length && ReadMemory(m, Offset(at, j)) == p.bytes[j]) ++j;
        if (j == p.length) Print(m, "\\n%04Xh", {&at});
    }
    return CommandResult::Stay;
}

}  // namespace a2
