// LN: the label at or nearest below an address, from the host's label and
// debug files, and the source line the code there comes from.
#include "core/machine.h"
#include "debugger/commands/command_arguments.h"
#include "debugger/debugger_output.h"
#include "debugger/expression.h"

namespace a2 {

CommandResult LabelNameCommand(Machine& m, uint8_t delimiterCode) {
    StepBackOnDigit(m, delimiterCode);
    ExpressionResult e = EvaluateExpression(m);
    if (!e.IsValue()) return PrintUsage(m, CommandNumber::LabelName);
    std::optional<SymbolTable::Nearest> label = m.debugger.symbols.NearestAtOrBelow(e.value);
    if (!label) {
        Print(m, "\\n%04Xh  no label at or below", {&e.value});
    } else {
        uint16_t offset = static_cast<uint16_t>(e.value - label->address);
        if (offset == 0)
            Print(m, "\\n%04Xh  %s", {&e.value, label->name->c_str()});
        else
            Print(m, "\\n%04Xh  %s+%Xh", {&e.value, label->name->c_str(), &offset});
    }
    std::string line = m.debugger.sources.LineText(e.value);
    if (!line.empty()) Print(m, "\\n%04Xh  %s", {&e.value, line.c_str()});
    return CommandResult::Stay;
}

}  // namespace a2
