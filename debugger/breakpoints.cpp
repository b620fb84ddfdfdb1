#include "debugger/breakpoints.h"

#include <algorithm>
#include <iterator>

#include "core/attention.h"
#include "core/cpu/cpu.h"
#include "core/machine.h"
#include "debugger/debugger_entry.h"
#include "debugger/panes.h"
#include "debugger/register_snapshot.h"
#include "debugger/unassembler.h"
#include "io/keyboard.h"

namespace a2 {

namespace {

constexpr uint8_t kBreakpointOpcode = 0x0B;  // undefined: its routine raises the debugger event

bool Armed(const BreakpointRecord& r) {
    return (r.flags & (kBreakpointInUse | kBreakpointEnabled)) == (kBreakpointInUse | kBreakpointEnabled);
}
uint8_t KindOf(const BreakpointRecord& r) { return r.flags & kBreakpointKindMask; }

bool ExecuteBreakpointAt(const ExecuteList& list, uint16_t pc) {
    for (int i = 0; i < list.count; ++i)
        if (list.address[i] == pc) return true;
    return false;
}

bool MemoryBreakpointHit(Machine& m, uint16_t pc) {
    const MemoryList& list = m.debugger.memoryList;
    OpcodeEntry entry = OpcodeTableFor(m)[m.Ram()[pc]];
    std::optional<uint16_t> target =
        EffectiveAddress(m, entry.Mode(), static_cast<uint16_t>(pc + 1), m.cpu.x, m.cpu.y);
    if (!target) return false;
    for (int i = 0; i < list.count; ++i)
        if (list.entry[i].address == *target) return (list.entry[i].access & entry.Access()) != 0;
    return false;
}

bool MemoryBreakpointInZeroPage(const MemoryList& list) {
    for (int i = 0; i < list.count; ++i)
        if (list.entry[i].address < 0x100) return true;
    return false;
}

void EmptyLists(Machine& m) {
    m.debugger.executeList.count = 0;
    m.debugger.memoryList.count = 0;
    WatchListedPages(m);
}

}  // namespace

void WatchListedPages(Machine& m) {
    const DebuggerState& d = m.debugger;
    MemoryMap& memory = m.memory;
    std::fill(std::begin(memory.codeWatch), std::end(memory.codeWatch), 0);
    std::fill(std::begin(memory.dataWatch), std::end(memory.dataWatch), 0);
    for (int i = 0; i < d.executeList.count; ++i) memory.codeWatch[d.executeList.address[i] >> 8] = 1;
    for (int i = 0; i < d.memoryList.count; ++i) {
        unsigned page = d.memoryList.entry[i].address >> 8;
        memory.dataWatch[page] = 1;
        // An immediate operand there lies in the page or just after the page
        // before; a branch to it starts at most a page away.
        for (unsigned near : {page - 1, page, page + 1}) memory.codeWatch[near & 0xFF] = 1;
    }
    if (d.executeList.count != 0 || d.memoryList.count != 0)
        m.cpu.loopFeatures |= kLoopWatch;
    else
        m.cpu.loopFeatures &= static_cast<uint8_t>(~kLoopWatch);
}

void CheckBreakpoints(Machine& m) {
    DebuggerState& d = m.debugger;
    if (d.executeList.count != 0 && ExecuteBreakpointAt(d.executeList, CurrentInstructionAddress(m.cpu.pc)))
        EnterDebugger(m);
    // Runs also after a stop above that the user resumed, so one instruction can stop twice.
    if (d.memoryList.count != 0 && MemoryBreakpointHit(m, CurrentInstructionAddress(m.cpu.pc))) EnterDebugger(m);
    if (!(m.attention.flags.load() & kEventBreakpoints)) return;
    // Again before the next instruction while one can hit there: while the PC
    // stays in a page the loop watches (it asks again when it enters one), and
    // before every instruction for a memory breakpoint in zero page, which the
    // processor reaches without the page tables.
    if (MemoryBreakpointInZeroPage(d.memoryList) || m.memory.codeWatch[CurrentInstructionAddress(m.cpu.pc) >> 8])
        m.cpu.SetAttention();
    if (d.memoryList.count != 0) {
        // Checked: the loop's data watch lets this instruction through, and
        // watches again at the boundary after it.
        m.cpu.watchPassed = true;
        m.cpu.SetDeadline(m.cpu.Cycles());
    }
}

void TraceStep(Machine& m) {
    DebuggerState& d = m.debugger;
    if (HostKeyWaiting(m)) d.traceCount = 1;  // the key itself is dropped on entry
    --d.traceCount;
    if (d.traceCount == 0) {
        ClearEvent(m, kEventTrace);
        EnterDebugger(m);
        return;
    }
    TakeSnapshot(m);
    PlaceCodePage(m);
    DrawChangingPanes(m);
    m.cpu.SetAttention();
}

void DebuggerEvent(Machine& m) {
    ClearEvent(m, kEventDebugger);
    EnterDebugger(m);
}

void ArmBreakpoints(Machine& m) {
    DebuggerState& d = m.debugger;
    ClearEvent(m, kEventBreakpoints);
    d.executeList.count = 0;
    d.memoryList.count = 0;
    for (BreakpointRecord& r : d.breakpoints) {
        if (!Armed(r)) continue;
        switch (KindOf(r)) {
            case kSoftwareBreakpoint:
                if (m.run.cpuChip == CpuChip::Debug) {
                    // Straight into AppleMemory, so ROM can hold a breakpoint too.
                    r.savedOrAccess = m.Ram()[r.address];
                    m.Ram()[r.address] = kBreakpointOpcode;
                    break;
                }
                // On the chips $0B is an instruction: the breakpoint is checked as
                // an execute breakpoint is.
                [[fallthrough]];
            case kExecuteBreakpoint:
                d.executeList.address[d.executeList.count++] = r.address;
                RaiseEvent(m, kEventBreakpoints);
                break;
            case kMemoryBreakpoint:
                d.memoryList.entry[d.memoryList.count++] = {r.address, r.savedOrAccess};
                RaiseEvent(m, kEventBreakpoints);
                break;
        }
    }
    WatchListedPages(m);
    // The instruction the machine resumes at is not checked again; the
    // boundary after it is (EnterDebugger asks for it).
    m.cpu.watchPassed = true;
}

void DisarmBreakpoints(Machine& m) {
    DebuggerState& d = m.debugger;
    EmptyLists(m);
    // In the reverse order of arming: of two breakpoints at one address the
    // later saved the earlier's $0B, so the earlier's original byte goes back last.
    std::optional<uint16_t> ranPlanted;
    for (int i = kTemporaryBreakpoint; i >= 0; --i) {
        const BreakpointRecord& r = d.breakpoints[i];
        if (!Armed(r) || KindOf(r) != kSoftwareBreakpoint || m.run.cpuChip != CpuChip::Debug) continue;
        // A program loaded over the $0B, or memory banked in over it, stays.
        if (m.Ram()[r.address] != kBreakpointOpcode) continue;
        m.Ram()[r.address] = r.savedOrAccess;
        // The planted $0B ran and its routine fetched the next opcode.
        if (d.snapshot.fetchPosition == static_cast<uint16_t>(r.address + 2)) ranPlanted = r.address;
    }
    // Run the instruction it stood in for, fetched once every byte is back.
    if (ranPlanted) SetSnapshotPc(m, *ranPlanted);
    d.breakpoints[kTemporaryBreakpoint].flags = 0;
}

std::optional<BreakpointMark> FindBreakpointAt(const Machine& m, uint16_t address) {
    for (int i = 0; i < kUserBreakpoints; ++i) {
        const BreakpointRecord& r = m.debugger.breakpoints[i];
        uint8_t kind = KindOf(r);
        if ((r.flags & kBreakpointInUse) && (kind == kSoftwareBreakpoint || kind == kExecuteBreakpoint) &&
            r.address == address)
            return BreakpointMark{static_cast<uint8_t>(i), (r.flags & kBreakpointEnabled) != 0};
    }
    return std::nullopt;
}

}  // namespace a2
