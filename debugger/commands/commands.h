// The command handlers of the debugger's command table. Each is given the code
// of the delimiter that ended the command word (0 at the end of the line) and
// reads its arguments from the shared position on the command line.
#pragma once
#include <cstdint>

namespace a2 {

struct Machine;

enum class CommandResult : uint8_t {
    Stay,    // prompt again
    Resume,  // give the machine back
    Step,    // run traced instructions with the debugger screen kept
};

using CommandHandler = CommandResult (*)(Machine& m, uint8_t delimiterCode);

CommandResult ExecuteCommand(Machine& m, uint8_t delimiterCode);     // X
CommandResult GoCommand(Machine& m, uint8_t delimiterCode);          // G
CommandResult EvaluateCommand(Machine& m, uint8_t delimiterCode);    // ? and EV
CommandResult DumpCommand(Machine& m, uint8_t delimiterCode);        // D
CommandResult DumpBytesCommand(Machine& m, uint8_t delimiterCode);   // DB
CommandResult DumpWordsCommand(Machine& m, uint8_t delimiterCode);   // DW
CommandResult UnassembleCommand(Machine& m, uint8_t delimiterCode);  // U
CommandResult RegisterCommand(Machine& m, uint8_t delimiterCode);    // R
CommandResult RadixCommand(Machine& m, uint8_t delimiterCode);       // RA
CommandResult HelpCommand(Machine& m, uint8_t delimiterCode);        // H
CommandResult TraceCommand(Machine& m, uint8_t delimiterCode);       // T
CommandResult EnterCommand(Machine& m, uint8_t delimiterCode);       // E
CommandResult EnterBytesCommand(Machine& m, uint8_t delimiterCode);  // EB
CommandResult EnterWordsCommand(Machine& m, uint8_t delimiterCode);  // EW
CommandResult FillCommand(Machine& m, uint8_t delimiterCode);        // F
CommandResult MoveCommand(Machine& m, uint8_t delimiterCode);        // M
CommandResult CompareCommand(Machine& m, uint8_t delimiterCode);     // C
CommandResult SearchCommand(Machine& m, uint8_t delimiterCode);      // S
CommandResult BreakpointCommand(Machine& m, uint8_t delimiterCode);  // BP
CommandResult DisableCommand(Machine& m, uint8_t delimiterCode);     // BD
CommandResult EnableCommand(Machine& m, uint8_t delimiterCode);      // BE
CommandResult ClearCommand(Machine& m, uint8_t delimiterCode);       // BC
CommandResult ListCommand(Machine& m, uint8_t delimiterCode);        // BL
CommandResult ProceedCommand(Machine& m, uint8_t delimiterCode);     // P
CommandResult FlipCommand(Machine& m, uint8_t delimiterCode);        // FL
CommandResult LabelNameCommand(Machine& m, uint8_t delimiterCode);   // LN

}  // namespace a2
