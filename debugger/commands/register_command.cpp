// R: sets a register of the snapshot.
#include "core/machine.h"
#include "debugger/commands/command_arguments.h"
#include "debugger/expression.h"
#include "debugger/keyword_table.h"
#include "debugger/panes.h"
#include "debugger/register_snapshot.h"
#include "debugger/unassembler.h"

namespace a2 {

namespace {

// The order must match kRegisterNames below, because the position that LookupKeyword returns is
// compared with these constants.
enum RegisterName : int { kPc, kSp, kAccumulator, kX, kY, kFlags };
constexpr KeywordEntry kRegisterNames[] = {
    {2, "PC"}, {2, "SP"}, {1, "AC"}, {1, "X"}, {1, "Y"}, {1, "FL"},
};
constexpr auto kRegisterNameTable = BuildKeywordTable<2>(kRegisterNames);

}  // namespace

CommandResult RegisterCommand(Machine& m, uint8_t delimiterCode) {
    if (delimiterCode & kHandBack) return PrintUsage(m, CommandNumber::Register);
    Token word = ReadCommandWord(m);
    if (word.length == 0) return PrintUsage(m, CommandNumber::Register);
    std::optional<int> name = LookupKeyword(kRegisterNameTable.data(), m.debugger.line.token.data(), word.length);
    if (!name) return PrintUsage(m, CommandNumber::Register);
    ExpressionResult e = EvaluateExpression(m);
    if (!e.IsValue()) return PrintUsage(m, CommandNumber::Register);

    RegisterSnapshot& r = m.debugger.snapshot;
    // Every register but PC is eight bits wide and takes the low byte, so a value of $1234 puts
    // $34 in A.
    uint8_t low = static_cast<uint8_t>(e.value);
    switch (*name) {
        case kPc:
            // PC takes all 16 bits. The code page is placed after PC has changed and before the
            // code pane is drawn.
            SetSnapshotPc(m, e.value);
            PlaceCodePage(m);
            DrawPcLine(m);
            DrawCodePane(m);
            break;
        case kSp:
            r.s = low;  // the stack stays in page 1
            DrawPcLine(m);
            DrawStackPane(m);
            break;
        case kFlags:
            // The snapshot keeps the status in an internal layout that includes the attention bit,
            // so the typed byte is not stored directly.
            SetArchitecturalStatus(r, low);
            DrawRegisterLine(m);
            break;
        // Only A, X and Y are left here; all three are redrawn with the register line.
        default:
            (*name == kAccumulator ? r.a : *name == kX ? r.x : r.y) = low;
            DrawRegisterLine(m);
    }
    return CommandResult::Stay;
}

}  // namespace a2
