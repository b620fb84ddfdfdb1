// Helpers for reading the keys of one section of Apple.INI. They read the
// machine's configuration text at its cursor (ConfigState) and raise the
// numbered fatal errors themselves.
#pragma once
#include <cstdint>

#include "config/tokenizer.h"
#include "core/slots.h"

namespace a2 {

struct Machine;

// Class bits of ConfigDelimiters.
enum ConfigClass : uint8_t {
    kSeparator = 0x01,
    kCommentStart = 0x02,
    kSectionBracket = 0x04,
    kLineEnd = 0x08,
    kEndOfText = 0x10,
    kQuote = 0x20,
    kAssign = 0x40,
};

extern const DelimiterEntry ConfigDelimiters[];

constexpr uint8_t kConfigEndCharacter = 0x1A;
constexpr unsigned kConfigTokenCapacity = 128;
constexpr unsigned kFileNameCapacity = 64;

// ReadToken on the configuration text at its cursor, into the token buffer.
Token ReadConfigurationToken(Machine& m, unsigned capacity = kConfigTokenCapacity);

// A key handler reads its value tokens and returns the class of the delimiter
// that ended its last token.
using KeyHandler = uint8_t (*)(Machine& m, int slot);

void SkipLine(Machine& m);
void ExpectAssignment(Machine& m, uint8_t keyDelimiterClass);
// Reads a file name of at most 63 characters into the token buffer; returns its
// token (with the class of the delimiter that ended it, and whether a longer
// name was cut). Raises error 16 when there is none.
Token ReadFileNameValue(Machine& m);
// keyTable may be null (a section without keys): any word then raises unknownKeyError.
void SectionKeyLoop(Machine& m, const uint8_t* keyTable, const KeyHandler* handlers, int unknownKeyError, int slot);

// A device's configure step for its keys: while the configuration is being read,
// runs SectionKeyLoop from cursor and returns where it stopped; otherwise returns
// cursor as it is.
ConfigCursor ReadDeviceKeys(Machine& m, ConfigCursor cursor, const uint8_t* keyTable, const KeyHandler* handlers,
                            int unknownKeyError, int slot);

}  // namespace a2
