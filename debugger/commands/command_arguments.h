// What the command handlers share: the command-line delimiters, the digit
// rule, usage texts and the paged listings of H and BL.
#pragma once
#include <cstdint>

#include "config/tokenizer.h"
#include "debugger/commands/command_table.h"

namespace a2 {

struct Machine;

// Codes of the command-line delimiters: bit 7 marks a character that belongs
// to what follows (a digit), bit 6 the "=".
enum CommandDelimiterBits : uint8_t {
    kHandBack = 0x80,
    kEqualsFollows = 0x40,
};
extern const DelimiterEntry CommandLineDelimiters[];

// A digit right after the command word starts its first argument.
void StepBackOnDigit(Machine& m, uint8_t delimiterCode);

// Prints the command's usage text; a handler returns what this returns.
CommandResult PrintUsage(Machine& m, CommandNumber command);

// ReadToken on the command line at its shared position, into its token buffer;
// the carriage return ends the text.
Token ReadLineToken(Machine& m, const DelimiterEntry* delimiters);

// The command that the word just read names, the word upper-cased first.
std::optional<CommandNumber> LookupCommandWord(Machine& m, const Token& word);

// A word read with the command-line delimiters into the line's token buffer,
// upper-cased; a digit that ended it is handed back to the line.
Token ReadCommandWord(Machine& m);

// Lines of a listing page: the command area's rows less the prompt's.
int ListingLinesPerPage(const Machine& m);
// Shows the continue prompt in swapped colours and waits for a key; false when
// the key was Escape, which ends the listing.
bool PauseListing(Machine& m);
// A page that follows a pause starts on a cleared command area, so a page that
// is not full shows none of the lines before it.
void StartNextPage(Machine& m);

}  // namespace a2
