/*
 * Prompts for a debugger command, edits the typed line and dispatches it. CommandLoop repeats this
 * until a handler answers with something other than Stay. ReadCommandLine leaves the text, closed
 * by its carriage return, in m.debugger.line; RunCommand then rewinds the shared position there
 * and takes the first word, and the handler reads its arguments from where that word ended.
 */
#include "debugger/command_line.h"

#include "core/machine.h"
#include "debugger/commands/command_arguments.h"
#include "debugger/commands/command_table.h"
#include "debugger/debugger_output.h"
#include "io/keyboard.h"

namespace a2 {

namespace {
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kEscape = 27;

// Rubs out the last character shown. A window backspace stops at column 0, but
// a line longer than a row wrapped there, so the character sits at the end of
// the row above.
void RubOut(Machine& m) {
    CursorPosition at = GetCursor(m.console);
    // Inside a row, or on row 0 with no row above it, a plain backspace does.
    if (at.column != 0 || at.row == 0) {
        WindowPutChar(m.console, kBackspace);
        return;
    }
    const TextWindow& w = m.debugger.panes.command;
    auto row = static_cast<int16_t>(at.row - 1);
    auto lastColumn = static_cast<int16_t>(w.right - w.left);
    SetCursor(m.console, row, lastColumn);
    WindowPutChar(m.console, ' ');
    // Writing the blank moved the cursor on, so it is set back for the next key to land there.
    SetCursor(m.console, row, lastColumn);
}
}  // namespace

CommandResult CommandLoop(Machine& m) {
    TextWindow& area = m.debugger.panes.command;
    SelectWindow(m.console, area);
    SetColours(m.console, Colour(m, kColourCommand), Colour(m, kColourBackground));
    SetCursor(m.console, static_cast<int16_t>(area.bottom - area.top), 0);
    for (;;) {
        Print(m, "\\n:");
        if (ReadCommandLine(m) == 0) continue;
        CommandResult result = RunCommand(m);
        if (result != CommandResult::Stay) return result;
    }
}

CommandResult RunCommand(Machine& m) {
    m.debugger.line.position = 0;
    Token word = ReadLineToken(m, CommandLineDelimiters);
    if (word.endOfText || word.length == 0) return CommandResult::Stay;
    std::optional<CommandNumber> command = LookupCommandWord(m, word);
    if (!command) {
        Print(m, "\\nInvalid command - type help");
        return CommandResult::Stay;
    }
    return CommandTable[static_cast<int>(*command)].handler(m, word.delimiterClass);
}

unsigned ReadCommandLine(Machine& m) {
    CommandLine& line = m.debugger.line;
    ShowCursor(m.console);
    unsigned count = 0;
    for (;;) {
        CursorPosition at = GetCursor(m.console);
        PlaceHardwareCursor(m.console, static_cast<int16_t>(at.row), static_cast<int16_t>(at.column));
        uint8_t key = WaitHostKey(m);
        if (key == kBackspace) {
            // Nothing typed is left, so the prompt itself is not rubbed out.
            if (count == 0) continue;
            RubOut(m);
            --count;
            continue;
        }
        if (key == kEscape) {  // the whole line goes
            for (; count > 0; --count) RubOut(m);
            continue;
        }
        WindowPutChar(m.console, key);
        // Stored before the tests below, so the carriage return that ReadLineToken stops at is in
        // the buffer but not in the count: X and return leave X, 13 and a count of 1.
        line.text[count] = key;
        if (key == kCarriageReturn) break;
        // count stays at the limit, so the next key overwrites the refused one.
        if (count == CommandLine::kMaximumTyped)
            RubOut(m);  // shown for a moment, then refused
        else
            ++count;
    }
    HideCursor(m.console);
    return count;
}

}  // namespace a2
