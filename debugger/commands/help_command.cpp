// H: the help lines of every command, or the usage text of one.
#include "config/section_reader.h"
#include "core/machine.h"
#include "debugger/commands/command_arguments.h"
#include "debugger/commands/command_table.h"
#include "debugger/debugger_output.h"

namespace a2 {

namespace {

void ListHelpLines(Machine& m) {
    ClearWindow(m.console);
    int perPage = ListingLinesPerPage(m);
    int onPage = 0;
    for (const Command& c : CommandTable) {
        if (onPage == perPage) {
            StartNextPage(m);
            onPage = 0;
        }
        Print(m, c.helpLine);
        if (++onPage == perPage && !PauseListing(m)) return;
    }
    if (onPage != perPage) PauseListing(m);
}

}  // namespace

CommandResult HelpCommand(Machine& m, uint8_t delimiterCode) {
    if (delimiterCode & kHandBack) return PrintUsage(m, CommandNumber::Help);
    Token word;
    do {
        // Digits do not split the word here: H BP1 is the help of BP.
        word = ReadLineToken(m, ConfigDelimiters);
    } while (!word.endOfText && word.length == 0);
    if (word.endOfText) {
        ListHelpLines(m);
        return PrintUsage(m, CommandNumber::Help);
    }
    return PrintUsage(m, LookupCommandWord(m, word).value_or(CommandNumber::Help));
}

}  // namespace a2
