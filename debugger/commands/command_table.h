// The debugger's 27 commands: keyword, handler, help line and usage text.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "debugger/commands/commands.h"

namespace a2 {

enum class CommandNumber : uint8_t {
    Execute, Go, Question, Evaluate, Dump, DumpBytes, DumpWords, Unassemble, Register, Radix, Help, Trace, Enter,
    EnterBytes, EnterWords, Fill, Move, Compare, Search, Breakpoint, Disable, Enable, Clear, List, Proceed, Flip,
    LabelName,
};

struct Command {
    uint8_t minimum;      // letters a word needs to select the command
    const char* keyword;  // two-character field
    CommandHandler handler;
    const char* helpLine;  // stored with the escapes of the formatting engine
    const char* usage;
};

inline constexpr int kCommandCount = 27;
extern const std::array<Command, kCommandCount> CommandTable;

// An upper-cased word, compared on min(length, 2) letters; the first match in
// table order wins.
std::optional<CommandNumber> LookupCommand(const char* word, unsigned length);

}  // namespace a2
