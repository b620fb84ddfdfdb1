/*
 * Reads words from the debugger's command line and pages its listings. Reading goes through
 * m.debugger.line: each read moves the shared position on and replaces the token buffer, so a word
 * must be used before the next one is read. Delimiter codes tell the handlers how a word ended.
 */
#include "debugger/commands/command_arguments.h"

#include "core/machine.h"
#include "debugger/debugger_output.h"
#include "io/keyboard.h"

namespace a2 {

// A digit's 0x81 contains kHandBack and the 0x41 of "=" contains kEqualsFollows. The zero entry
// closes the table, which is passed without a length.
const DelimiterEntry CommandLineDelimiters[] = {
    {' ', 0x01}, {',', 0x01}, {'+', 0x01}, {0x1A, 0x11}, {';', 0x02},
    {'[', 0x04}, {']', 0x04}, {'{', 0x04}, {'}', 0x04},
    {'\'', 0x20}, {'"', 0x20}, {'=', 0x41}, {'\r', 0x01}, {'\n', 0x09},
    {'0', 0x81}, {'1', 0x81}, {'2', 0x81}, {'3', 0x81}, {'4', 0x81},
    {'5', 0x81}, {'6', 0x81}, {'7', 0x81}, {'8', 0x81}, {'9', 0x81},
    {0, 0},
};

namespace {
constexpr uint8_t kEscape = 27;
}  // namespace

void StepBackOnDigit(Machine& m, uint8_t delimiterCode) {
    if (delimiterCode & kHandBack) --m.debugger.line.position;
}

CommandResult PrintUsage(Machine& m, CommandNumber command) {
    Print(m, CommandTable[static_cast<int>(command)].usage);
    return CommandResult::Stay;
}

Token ReadLineToken(Machine& m, const DelimiterEntry* delimiters) {
    CommandLine& line = m.debugger.line;
    return ReadToken(line.text.data(), line.position, '\r', delimiters, CommandLine::kTokenCapacity,
                     line.token.data());
}

// Only the length comes from word; the letters are taken from the token buffer, which must still
// hold them.
std::optional<CommandNumber> LookupCommandWord(Machine& m, const Token& word) {
    UppercaseToken(m.debugger.line.token.data(), word.length);
    return LookupCommand(m.debugger.line.token.data(), word.length);
}

Token ReadCommandWord(Machine& m) {
    Token t = ReadLineToken(m, CommandLineDelimiters);
    if (t.delimiterClass & kHandBack) --m.debugger.line.position;
    UppercaseToken(m.debugger.line.token.data(), t.length);
    return t;
}

int ListingLinesPerPage(const Machine& m) {
    const TextWindow& w = m.debugger.panes.command;
    return w.bottom - w.top;
}

bool PauseListing(Machine& m) {
    WindowColours c = GetColours(m.console);
    SetColours(m.console, c.background, c.foreground);
    Print(m, "Press any key to continue...\\r");
    uint8_t key = WaitHostKey(m);
    // Restored before the key is judged, so Escape leaves the normal colours too.
    SetColours(m.console, c.foreground, c.background);
    return key != kEscape;
}

void StartNextPage(Machine& m) {
    ClearWindow(m.console);
    SetCursor(m.console, 0, 0);
}

}  // namespace a2
