// ? and EV print values in four radixes; RA sets the radix of plain numbers.
#include "core/machine.h"
#include "debugger/commands/command_arguments.h"
#include "debugger/debugger_output.h"
#include "debugger/expression.h"

namespace a2 {

// Prints one line per value until the line ends, stepping over separators. A bad expression brings
// the usage text, but the values before it have already been shown; 65 ends its line with 0041h.
CommandResult EvaluateCommand(Machine& m, uint8_t delimiterCode) {
    StepBackOnDigit(m, delimiterCode);
    for (;;) {
        ExpressionResult e = EvaluateExpression(m);
        if (e.IsValue())
            Print(m, "\\n%016bz %6oo %6dt %04Xh", {&e.value, &e.value, &e.value, &e.value});
        else if (e.IsNoneAtEnd())
            return CommandResult::Stay;
        else if (!e.IsNoneAtSeparator())
            return PrintUsage(m, CommandNumber::Evaluate);
    }
}

// The argument is evaluated under the radix still in force: with 16 set, a plain 10 means 16 and
// changes nothing. Other values leave the radix as it was.
CommandResult RadixCommand(Machine& m, uint8_t delimiterCode) {
    StepBackOnDigit(m, delimiterCode);
    ExpressionResult e = EvaluateExpression(m);
    if (e.IsNoneAtEnd()) {
        Print(m, "\\nCurrent radix is%3ut", {&m.debugger.defaultRadix});
        return CommandResult::Stay;
    }
    if (!e.IsValue() || (e.value != 2 && e.value != 8 && e.value != 10 && e.value != 16))
        return PrintUsage(m, CommandNumber::Radix);
    m.debugger.defaultRadix = e.value;
    return CommandResult::Stay;
}

}  // namespace a2
