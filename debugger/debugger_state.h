// The debugger's variables, which live from one entry to the next.
#pragma once
#include <array>
#include <cstdint>

#include "console/text_window.h"
#include "debugger/execution_trace.h"
#include "debugger/source_lines.h"
#include "debugger/symbols.h"

namespace a2 {

// The registers as the instruction stream held them when the debugger was
// entered; commands change them and they become live again on return.
struct RegisterSnapshot {
    uint16_t fetchPosition = 0;  // one past the opcode of the next instruction
    uint8_t opcode = 0;          // the routine already selected for it
    uint8_t a = 0, x = 0, y = 0;
    uint8_t status = 0;  // internal layout, attention bit included
    uint8_t s = 0xFF;
};

enum class DataFormat : uint8_t { Byte, Word };

// ColourScheme slots.
enum ColourSlot : uint8_t {
    kColourBackground = 0,
    kColourCommand = 1,
    kColourTitle = 2,
    kColourAddress = 3,
    kColourLabel = 4,
    kColourValue = 5,
    kColourBytes = 6,
    kColourMnemonic = 7,
    kColourFlagSet = 8,
    kColourFlagClear = 9,
    kColourData = 10,
    kColourStack = 11,
    kColourUnused = 12,
    kColourEnabledMark = 13,
    kColourDisabledMark = 14,
};
inline constexpr int kColourSlots = 15;
using ColourScheme = std::array<uint16_t, kColourSlots>;
inline constexpr ColourScheme kDefaultColourScheme = {8, 15, 15, 3, 15, 4, 7, 7, 15, 7, 2, 1, 4, 2, 4};

// BreakpointRecord flags: bit 7 in use, bit 6 enabled, bits 0-1 the kind.
inline constexpr uint8_t kBreakpointInUse = 0x80;
inline constexpr uint8_t kBreakpointEnabled = 0x40;
inline constexpr uint8_t kBreakpointKindMask = 0x03;
inline constexpr uint8_t kSoftwareBreakpoint = 0;
inline constexpr uint8_t kMemoryBreakpoint = 1;
inline constexpr uint8_t kExecuteBreakpoint = 2;
// Access bits, in the positions of the unassembler's opcode table.
inline constexpr uint8_t kAccessWrite = 0x40;
inline constexpr uint8_t kAccessRead = 0x80;
inline constexpr uint8_t kAccessBoth = 0xC0;

struct BreakpointRecord {
    uint8_t flags = 0;
    uint16_t address = 0;
    uint8_t savedOrAccess = 0;  // software: the planted-over byte; memory: access bits
};

inline constexpr int kUserBreakpoints = 10;
inline constexpr int kTemporaryBreakpoint = 10;  // planted by G and P
using BreakpointTable = std::array<BreakpointRecord, kUserBreakpoints + 1>;

struct ExecuteList {
    // Every breakpoint, G's and P's too: on the chips the software ones are here.
    std::array<uint16_t, kUserBreakpoints + 1> address{};
    uint8_t count = 0;
};

struct MemoryList {
    struct Entry {
        uint16_t address = 0;
        uint8_t access = 0;
    };
    std::array<Entry, kUserBreakpoints> entry{};
    uint8_t count = 0;
};

// The seven panes of the 40 x 25 debugger screen.
struct PaneWindows {
    TextWindow title = MakeTextWindow(0, 0, 1, 39);
    TextWindow data = MakeTextWindow(2, 0, 6, 39);
    TextWindow pcLine = MakeTextWindow(7, 0, 7, 39);
    TextWindow code = MakeTextWindow(8, 0, 18, 32);
    TextWindow stack = MakeTextWindow(8, 33, 18, 39);
    TextWindow registerLine = MakeTextWindow(19, 0, 19, 39);
    TextWindow command = MakeTextWindow(20, 0, 24, 39);
};

// The typed line (at most 78 characters and the carriage return that ended
// it) and the one position that the command word reader and the argument
// readers move along it.
struct CommandLine {
    static constexpr int kCapacity = 80;
    static constexpr int kMaximumTyped = 78;
    std::array<uint8_t, kCapacity> text{};
    uint16_t position = 0;
    static constexpr unsigned kTokenCapacity = 128;
    std::array<char, kTokenCapacity> token{};  // the last word read
};

struct PatternBuffer {
    static constexpr int kCapacity = 64;
    std::array<uint8_t, kCapacity> bytes{};
    uint8_t length = 0;
};

struct DebuggerState {
    uint16_t dumpAddress = 0;
    DataFormat dumpFormat = DataFormat::Byte;
    DataFormat enterFormat = DataFormat::Byte;
    uint16_t unassembleAddress = 0;
    uint16_t firstShownAddress = 0xFFFF;
    uint16_t defaultRadix = 16;
    uint16_t traceCount = 0;

    RegisterSnapshot snapshot;
    ColourScheme colours = kDefaultColourScheme;
    BreakpointTable breakpoints{};
    ExecuteList executeList;
    MemoryList memoryList;
    PaneWindows panes;
    CommandLine line;
    PatternBuffer pattern;
    SymbolTable symbols;  // from the host's label and debug files
    SourceLines sources;  // from the host's debug files
    ExecutionTrace trace;
};

}  // namespace a2
