/*
 * Saves the armed breakpoints to a machine state and loads them again. Both functions handle the
 * breakpoint records first, then the execute list, then the memory list, and must agree on the
 * order and width of every field. Loading has two steps: LoadBreakpoints reads into a copy, and
 * the function it returns puts that copy into the machine.
 */
#include "debugger/debugger_state.h"

#include "core/attention.h"
#include "core/machine.h"
#include "core/state_parts.h"
#include "debugger/breakpoints.h"

namespace a2 {

// The breakpoints as armed: their records (a planted one's byte is in memory,
// the byte it stands over here) and the lists the instruction stream checks.
void SaveBreakpoints(Machine& m, StateWriter& out) {
    const DebuggerState& d = m.debugger;
    for (const BreakpointRecord& r : d.breakpoints) {
        out.U8(r.flags);
        out.U16(r.address);
        out.U8(r.savedOrAccess);
    }
    // The count goes ahead of its entries so the reader knows how many follow; the record table
    // has a fixed size and needs none.
    out.U8(d.executeList.count);
    for (int i = 0; i < d.executeList.count; ++i) out.U16(d.executeList.address[i]);
    out.U8(d.memoryList.count);
    for (int i = 0; i < d.memoryList.count; ++i) {
        out.U16(d.memoryList.entry[i].address);
        out.U8(d.memoryList.entry[i].access);
    }
}

StateApply LoadBreakpoints(Machine&, StateReader& in) {
    struct Armed {
        BreakpointTable breakpoints{};
        ExecuteList executeList;
        MemoryList memoryList;
    } a;
    for (BreakpointRecord& r : a.breakpoints) {
        r.flags = in.U8();
        r.address = in.U16();
        r.savedOrAccess = in.U8();
    }
    a.executeList.count = static_cast<uint8_t>(in.Below(kUserBreakpoints + 1, "an execute list of"));
    for (int i = 0; i < a.executeList.count; ++i) a.executeList.address[i] = in.U16();
    a.memoryList.count = static_cast<uint8_t>(in.Below(kUserBreakpoints + 1, "a memory list of"));
    for (int i = 0; i < a.memoryList.count; ++i) {
        a.memoryList.entry[i].address = in.U16();
        a.memoryList.entry[i].access = in.U8();
    }
    // The copy is captured by value because this function runs after LoadBreakpoints has returned.
    return [a](Machine& m) {
        DebuggerState& d = m.debugger;
        d.breakpoints = a.breakpoints;
        d.executeList = a.executeList;
        d.memoryList = a.memoryList;
        WatchListedPages(m);
        // The event must match the loaded lists, so it is also cleared when both are empty.
        if (d.executeList.count > 0 || d.memoryList.count > 0) RaiseEvent(m, kEventBreakpoints);
        else ClearEvent(m, kEventBreakpoints);
    };
}

}  // namespace a2
