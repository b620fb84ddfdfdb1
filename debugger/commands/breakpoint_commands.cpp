// BP, BD, BE, BC and BL: setting, switching, clearing and listing breakpoints.
#include "core/machine.h"
#include "debugger/commands/command_arguments.h"
#include "debugger/debugger_output.h"
#include "debugger/expression.h"
#include "debugger/keyword_table.h"
#include "debugger/unassembler.h"

namespace a2 {

namespace {

// One type word of BP and what it puts into a record: kind joins the flags, access goes into
// savedOrAccess. With a minimum of 1, a single letter such as R selects the type.
struct BreakpointType {
    uint8_t minimum;
    const char* keyword;
    uint8_t kind;
    uint8_t access;
};
// LookupKeyword's result is used as an index into this array, so the keyword table must be built
// from it in the same order. The first entry also serves BP when no type is typed.
constexpr BreakpointType kBreakpointTypes[] = {
    {1, "SO", kSoftwareBreakpoint, 0},
    {1, "RE", kMemoryBreakpoint, kAccessRead},
    {1, "WR", kMemoryBreakpoint, kAccessWrite},
    {1, "AC", kMemoryBreakpoint, kAccessBoth},
    {1, "EX", kExecuteBreakpoint, 0},
};
constexpr auto kBreakpointTypeTable = BuildKeywordTable<2>(kBreakpointTypes);

// The lowest record whose in-use bit is clear, or nullopt when the table is full.
std::optional<int> FreeUserBreakpoint(const Machine& m) {
    for (int i = 0; i < kUserBreakpoints; ++i)
        if (!(m.debugger.breakpoints[i].flags & kBreakpointInUse)) return i;
    return std::nullopt;
}

// Every text is padded to eight characters. The kind is tested first because savedOrAccess is read
// as an access code for memory breakpoints only.
const char* TypeText(const BreakpointRecord& r) {
    switch (r.flags & kBreakpointKindMask) {
        case kSoftwareBreakpoint: return "Software";
        case kExecuteBreakpoint: return "Execute ";
        default:
            switch (r.savedOrAccess) {
                case kAccessRead: return "Read    ";
                case kAccessWrite: return "Write   ";
                default: return "Access  ";
            }
    }
}

// One listing line; nothing when the record is not in use.
void ListBreakpoint(Machine& m, int number) {
    const BreakpointRecord& r = m.debugger.breakpoints[number];
    if (!(r.flags & kBreakpointInUse)) return;
    uint16_t shownNumber = static_cast<uint16_t>(number);
    const char* state = r.flags & kBreakpointEnabled ? "Enabled " : "Disabled";
    Print(m, "%2d) %s\\t%04Xh\\t%s\\n", {&shownNumber, state, &r.address, TypeText(r)});
}

// Counts printed lines rather than records, so unused records take no room on a page. Escape at
// the pause ends the listing.
void ListAllBreakpoints(Machine& m) {
    int perPage = ListingLinesPerPage(m);
    int lines = 0;
    for (int number = 0; number < kUserBreakpoints; ++number) {
        if (!(m.debugger.breakpoints[number].flags & kBreakpointInUse)) continue;
        ListBreakpoint(m, number);
        // The last record is never followed by a pause, since no line can come after it. With five
        // lines to a page, the fifth line printed pauses unless it belongs to that record.
        if (++lines < perPage || number + 1 == kUserBreakpoints) continue;
        lines = 0;
        if (!PauseListing(m)) return;
        StartNextPage(m);
    }
}

using RecordOperation = void (*)(BreakpointRecord&);

// BD, BE and BC: a list of record numbers, or the whole table without one.
CommandResult ChangeBreakpoints(Machine& m, uint8_t delimiterCode, CommandNumber command, RecordOperation change) {
    StepBackOnDigit(m, delimiterCode);
    ExpressionResult e = EvaluateExpression(m);
    if (e.IsNone()) {
        // Unused records are passed to change as well, so each callback has to cope with them.
        for (int i = 0; i < kUserBreakpoints; ++i) change(m.debugger.breakpoints[i]);
    } else {
        for (; !e.IsNone(); e = EvaluateExpression(m)) {
            // The numbers before a bad one stay done.
            if (e.IsError() || e.value >= kUserBreakpoints) return PrintUsage(m, command);
            change(m.debugger.breakpoints[e.value]);
        }
    }
    RedrawCodePane(m);
    return CommandResult::Stay;
}

}  // namespace

// In BP1 300 R the digit ended the command word, so delimiterCode carries kHandBack and record 1
// is rewritten. In BP 300 R the blank's code 0x01 lacks that bit, and the lowest free record is
// taken. Only the record changes here; ArmBreakpoints puts it into effect when the machine is
// given back.
CommandResult BreakpointCommand(Machine& m, uint8_t delimiterCode) {
    std::optional<int> number;
    if (delimiterCode & kHandBack) {
        StepBackOnDigit(m, delimiterCode);
        ExpressionResult e = EvaluateExpression(m);
        if (!e.IsValue() || e.value >= kUserBreakpoints) return PrintUsage(m, CommandNumber::Breakpoint);
        number = e.value;
        // The old breakpoint goes before the rest of the line is read, so a bad address or type
        // leaves this record free.
        m.debugger.breakpoints[*number].flags = 0;
    } else {
        number = FreeUserBreakpoint(m);
        if (!number) return PrintUsage(m, CommandNumber::Breakpoint);
    }
    ExpressionResult address = EvaluateExpression(m);
    if (!address.IsValue()) return PrintUsage(m, CommandNumber::Breakpoint);

    const BreakpointType* type = &kBreakpointTypes[0];
    Token word = ReadCommandWord(m);
    if (word.length != 0) {
        std::optional<int> index =
            LookupKeyword(kBreakpointTypeTable.data(), m.debugger.line.token.data(), word.length);
        if (!index) return PrintUsage(m, CommandNumber::Breakpoint);
        type = &kBreakpointTypes[*index];
    }
    BreakpointRecord& r = m.debugger.breakpoints[*number];
    r.address = address.value;
    r.savedOrAccess = type->access;
    // The flags are assigned whole, so a reused record keeps neither its old kind nor a disabled
    // state.
    r.flags = static_cast<uint8_t>(kBreakpointInUse | kBreakpointEnabled | type->kind);
    RedrawCodePane(m);
    return CommandResult::Stay;
}

// The in-use bit stays set, so BL still lists the record and BE can switch it on again.
CommandResult DisableCommand(Machine& m, uint8_t delimiterCode) {
    return ChangeBreakpoints(m, delimiterCode, CommandNumber::Disable, [](BreakpointRecord& r) {
        if (r.flags & kBreakpointInUse) r.flags &= static_cast<uint8_t>(~kBreakpointEnabled);
    });
}

// Free records are passed over, so BE without numbers sets no enabled bit in them.
CommandResult EnableCommand(Machine& m, uint8_t delimiterCode) {
    return ChangeBreakpoints(m, delimiterCode, CommandNumber::Enable, [](BreakpointRecord& r) {
        if (r.flags & kBreakpointInUse) r.flags |= kBreakpointEnabled;
    });
}

// Dropping the in-use bit is enough to let FreeUserBreakpoint hand the record out again; BP
// overwrites the other fields then.
CommandResult ClearCommand(Machine& m, uint8_t delimiterCode) {
    return ChangeBreakpoints(m, delimiterCode, CommandNumber::Clear,
                             [](BreakpointRecord& r) { r.flags &= static_cast<uint8_t>(~kBreakpointInUse); });
}

// Records asked for by number are listed without paging, and an unused one prints nothing. A bad
// number brings the usage text after the lines already shown.
CommandResult ListCommand(Machine& m, uint8_t delimiterCode) {
    StepBackOnDigit(m, delimiterCode);
    ExpressionResult e = EvaluateExpression(m);
    if (e.IsNone()) {
        ListAllBreakpoints(m);
        return CommandResult::Stay;
    }
    for (; !e.IsNone(); e = EvaluateExpression(m)) {
        if (e.IsError() || e.value >= kUserBreakpoints) return PrintUsage(m, CommandNumber::List);
        ListBreakpoint(m, e.value);
    }
    return CommandResult::Stay;
}

}  // namespace a2
