// General text routines shared by the configuration reader and the debugger:
// the tokenizer, keyword tables, upper-casing and number parsing. They work on
// any text with its cursor, end character, delimiter table and capacity.
#pragma once
#include <cstdint>
#include <optional>

namespace a2 {

// One entry of a DelimiterTable; a table ends with an entry whose character is 0.
struct DelimiterEntry {
    uint8_t character;
    uint8_t classByte;
};

struct Token {
    unsigned length = 0;       // characters stored in the token buffer (NUL after them)
    uint8_t delimiterClass = 0;  // class of the delimiter that ended it; 0 when the end did
    bool endOfText = false;    // no token at all: the end character came first
    bool cut = false;          // characters were dropped for want of room
};

// Reads one token from text at cursor (advanced past what was consumed) into
// buffer, which holds capacity bytes including the NUL.
Token ReadToken(const uint8_t* text, uint16_t& cursor, uint8_t endCharacter, const DelimiterEntry* delimiters,
                unsigned capacity, char* buffer);

void UppercaseToken(char* token, unsigned length);

// A KeywordTable: byte 0 the entry size s; entries of s bytes (minimum length,
// then the keyword padded with blanks to s - 1); a 0 byte closes the table.
std::optional<int> LookupKeyword(const uint8_t* table, const char* token, unsigned length);

std::optional<uint16_t> ParseNumber(const char* text, unsigned radix);
std::optional<unsigned> DigitValue(char character, unsigned radix);
void CopyString(const char* source, char* destination);

}  // namespace a2
