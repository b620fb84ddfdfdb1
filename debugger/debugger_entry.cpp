#include "debugger/debugger_entry.h"

#include "core/attention.h"
#include "core/cpu/cpu_state.h"
#include "core/machine.h"
#include "debugger/breakpoints.h"
#include "debugger/command_line.h"
#include "debugger/commands/commands.h"
#include "debugger/debugger_output.h"
#include "debugger/panes.h"
#include "debugger/register_snapshot.h"
#include "io/keyboard.h"
#include "io/keyboard_state.h"
#include "video/display.h"

namespace a2 {

namespace {

// Requests made before or while the debugger has control are dropped.
constexpr uint8_t kDroppedEvents = kEventDebugger | kEventReset | kEventExit;

// The debugger's screen: blank, in the scheme's background.
void TakeScreen(Machine& m) {
    EnterDebuggerScreen(m);
    SetBackground(m.console, Colour(m, kColourBackground));
    ClearWindow(m.console);
}

// The Apple display drawn again from memory. The flip clears both hi-res
// screen pages, so the visible one is drawn as in single-page mode.
void GiveScreenToApple(Machine& m) {
    uint8_t remembered = m.keyboard.state.fetch_and(static_cast<uint8_t>(~kDualPageHires));
    LeaveDebuggerScreen(m);
    m.keyboard.state.store(remembered);
}

// STP or JAM: said on the command line, above the first prompt.
void TellStoppedProcessor(Machine& m) {
    TextWindow& area = m.debugger.panes.command;
    SelectWindow(m.console, area);
    SetColours(m.console, Colour(m, kColourCommand), Colour(m, kColourBackground));
    SetCursor(m.console, static_cast<int16_t>(area.bottom - area.top), 0);
    Print(m, "\\nSTP or JAM: stopped until a reset");
}

}  // namespace

void EnterDebugger(Machine& m) {
    TakeSnapshot(m);
    ClearEvent(m, kDroppedEvents);
    m.run.powerCyclePending = false;  // dropped with its reset
    // At the end of a trace the screen is still the debugger's.
    if (!m.run.debuggerActive) {
        m.run.debuggerActive = true;
        DisarmBreakpoints(m);
        TakeScreen(m);
    }
    ClearKeyStrobe(m);
    PlaceCodePage(m);
    DrawAllPanes(m);
    if (m.cpu.stopped.load()) TellStoppedProcessor(m);
    if (CommandLoop(m) == CommandResult::Resume) {
        // The machine runs freely now, also when an undefined opcode ended a
        // trace before its count ran out.
        ClearEvent(m, kEventTrace);
        GiveScreenToApple(m);
        ArmBreakpoints(m);
        // Checked from the first instruction on, not from the next timer tick:
        // a short loop would otherwise run past the breakpoint unchecked.
        if (m.attention.flags.load() & kEventBreakpoints) m.debugger.snapshot.status |= kAttentionBit;
        m.run.debuggerActive = false;
    }
    ClearKeyStrobe(m);
    ClearEvent(m, kDroppedEvents);
    m.run.powerCyclePending = false;  // dropped with its reset
    GiveBackSnapshot(m);
}

CommandResult FlipCommand(Machine& m, uint8_t) {
    TextWindow* remembered = CurrentWindowRecord(m.console);
    GiveScreenToApple(m);
    WaitHostKey(m);
    TakeScreen(m);
    RedrawCodePageInPlace(m);
    DrawAllPanes(m);
    if (remembered) SelectWindow(m.console, *remembered);
    return CommandResult::Stay;
}

}  // namespace a2
