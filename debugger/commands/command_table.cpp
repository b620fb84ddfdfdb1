/*
 * Holds one row per debugger command and finds the row that a typed word selects. A row's position
 * is its CommandNumber, so RunCommand and PrintUsage index the table directly and the rows must
 * stay in the order of the enumeration. Row order also settles which command wins when a word fits
 * several. The texts keep their escapes as a backslash and a letter, which Print turns into
 * control codes when a line is shown.
 */
#include "debugger/commands/command_table.h"

#include "config/tokenizer.h"
#include "debugger/keyword_table.h"

namespace a2 {

// clang-format off
constexpr std::array<Command, kCommandCount> CommandTable = {{
//   min  field  handler             help line                                   usage text
    {1,  "X ",  ExecuteCommand,     "X      Start Apple ][ execution     \\n",  "\\nX"},
    {1,  "GO",  GoCommand,          "G      Start Apple ][ execution     \\n",  "\\nGo <=address> <breakpoint>"},
    {1,  "? ",  EvaluateCommand,    "?      Evaluate the given expression\\n",  "\\n? expression"},
    {2,  "EV",  EvaluateCommand,    "EV     Evaluate the given expression\\n",  "\\nEvaluate expression[s]"},
    {1,  "DU",  DumpCommand,        "D      Dump data in current format  \\n",  "\\nDump <address>"},
    {2,  "DB",  DumpBytesCommand,   "DB     Dump data in byte format     \\n",  "\\nDByte <address>"},
    {2,  "DW",  DumpWordsCommand,   "DW     Dump data in word format     \\n",  "\\nDWord <address>"},
    {1,  "UN",  UnassembleCommand,  "U      Unassemble 65C02 code        \\n",  "\\nUnassemble <address>"},
    {1,  "RE",  RegisterCommand,    "R      Set register value           \\n",  "\\nRegister register value\\n     Where register is PC, A, X, or Y"},
    {2,  "RA",  RadixCommand,       "RA     Change default radix value   \\n",  "\\nRAdix <value>\\n     Where value is 2, 8, 10, or 16"},
    {1,  "HE",  HelpCommand,        "H      Help system usage            \\n",  "\\nHelp <command>"},
    {1,  "TR",  TraceCommand,       "T      Trace execution              \\n",  "\\nTrace <=address> <count>"},
    {1,  "EN",  EnterCommand,       "E      Enter data values            \\n",  "\\nEnter address value[s]"},
    {2,  "EB",  EnterBytesCommand,  "EB     Enter data in byte format    \\n",  "\\nEByte address value[s]"},
    {2,  "EW",  EnterWordsCommand,  "EW     Enter data in word format    \\n",  "\\nEWord address value[s]"},
    {1,  "FI",  FillCommand,        "F      Fill memory                  \\n",  "\\nFill range value[s]"},
    {1,  "MO",  MoveCommand,        "M      Move memory                  \\n",  "\\nMove range address"},
    {1,  "CO",  CompareCommand,     "C      Compare memory               \\n",  "\\nCompare range address"},
    {1,  "SE",  SearchCommand,      "S      Search for pattern           \\n",  "\\nSearch range value[s]"},
    {2,  "BP",  BreakpointCommand,  "BP     Set debug breakpoint         \\n",  "\\nBPoint<number> address <type>\\n     Where type is r, w, a, or e"},
    {2,  "BD",  DisableCommand,     "BD     Disable breakpoint           \\n",  "\\nBDisable breakpoint[s]"},
    {2,  "BE",  EnableCommand,      "BE     Enable breakpoint            \\n",  "\\nBEnable breakpoint[s]"},
    {2,  "BC",  ClearCommand,       "BC     Clear breakpoint             \\n",  "\\nBClear breakpoint[s]"},
    {2,  "BL",  ListCommand,        "BL     List breakpoint              \\n",  "\\nBlist <breakpoint[s]>"},
    {1,  "PR",  ProceedCommand,     "P      Proceed with execution       \\n",  "\\nProceed <=address>"},
    {2,  "FL",  FlipCommand,        "FL     Flip to Apple ][ screen      \\n",  "\\nFLip"},
    {2,  "LN",  LabelNameCommand,   "LN     Name the nearest label       \\n",  "\\nLName address"},
}};
// clang-format on

namespace {
// Built from CommandTable at compile time, so the table has to be constexpr and defined above this
// point. A new row reaches the lookup without a second list to maintain, but kCommandCount and
// CommandNumber must grow with it.
constexpr auto kCommandKeywords = BuildKeywordTable<2>(CommandTable);
}  // namespace

// The minimum keeps short words apart. E passes over EV, which needs two letters, and selects EN;
// EV typed in full selects its own row. R likewise gives RE, while RADIX is compared as RA. The
// word must already be in upper case, which LookupCommandWord sees to, and its callers turn away
// empty words first.
std::optional<CommandNumber> LookupCommand(const char* word, unsigned length) {
    std::optional<int> index = LookupKeyword(kCommandKeywords.data(), word, length);
    // RunCommand answers nullopt with the help hint, and HelpCommand falls back to its own usage
    // text.
    if (!index) return std::nullopt;
    return static_cast<CommandNumber>(*index);
}

}  // namespace a2
