/*
 * Cuts text into tokens, matches them against keyword tables and converts digits to numbers. The
 * functions keep no state: the caller owns the cursor and the buffer. LookupKeyword compares bytes
 * exactly, so a token must go through UppercaseToken first if case is not to matter.
 */
#include "config/tokenizer.h"

#include <algorithm>
#include <cstring>

namespace a2 {

namespace {

constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kTab = 0x09;

const DelimiterEntry* FindDelimiter(const DelimiterEntry* delimiters, uint8_t c) {
    for (const DelimiterEntry* entry = delimiters; entry->character != 0; ++entry)
        if (entry->character == c) return entry;
    return nullptr;
}

}  // namespace

// Capacity must be at least 1, since the NUL is always written. The delimiter is consumed but the
// end character is not, so a token that runs up to the end is returned first and the next call
// reports endOfText.
Token ReadToken(const uint8_t* text, uint16_t& cursor, uint8_t endCharacter, const DelimiterEntry* delimiters,
                unsigned capacity, char* buffer) {
    Token token;
    while (text[cursor] == kBlank || text[cursor] == kTab) ++cursor;
    bool first = true;
    for (;; first = false) {
        uint8_t c = text[cursor];
        if (c == endCharacter) {
            token.endOfText = first;
            break;
        }
        ++cursor;
        if (const DelimiterEntry* entry = FindDelimiter(delimiters, c)) {
            token.delimiterClass = entry->classByte;
            break;
        }
        // Reached only when the table does not list the blank or tab as a delimiter; it is then
        // dropped and its neighbours join, so A, tab, B reads as AB.
        if (c == kBlank || c == kTab) continue;
        // A token longer than the buffer is cut, but all of it is consumed.
        if (token.length + 1 < capacity) buffer[token.length++] = static_cast<char>(c);
        else token.cut = true;
    }
    buffer[token.length] = '\0';
    return token;
}

void UppercaseToken(char* token, unsigned length) {
    for (unsigned i = 0; i < length; ++i)
        if (token[i] >= 'a' && token[i] <= 'z') token[i] = static_cast<char>(token[i] - 'a' + 'A');
}

// Only the token's own length is compared, up to the field width, so EMPTY matches its padded
// entry while EMPTYX fails against the first pad blank. An empty token never matches, because a
// minimum of 0 closes the table.
std::optional<int> LookupKeyword(const uint8_t* table, const char* token, unsigned length) {
    const unsigned entrySize = table[0];
    const unsigned fieldWidth = entrySize - 1;
    const unsigned compared = std::min(length, fieldWidth);
    int index = 0;
    for (const uint8_t* entry = table + 1; entry[0] != 0; entry += entrySize, ++index) {
        unsigned minimum = entry[0];
        if (compared >= minimum && std::memcmp(entry + 1, token, compared) == 0) return index;
    }
    return std::nullopt;
}

// Any character that is not a digit of the radix rejects the whole text. An empty text gives 0,
// and larger values are kept modulo 65536.
std::optional<uint16_t> ParseNumber(const char* text, unsigned radix) {
    unsigned value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        std::optional<unsigned> digit = DigitValue(*c, radix);
        if (!digit) return std::nullopt;
        value = (value * radix + *digit) & 0xFFFF;
    }
    return static_cast<uint16_t>(value);
}

std::optional<unsigned> DigitValue(char character, unsigned radix) {
    unsigned value;
    if (character >= '0' && character <= '9') {
        value = static_cast<unsigned>(character - '0');
    } else if (character >= 'A' && character <= 'Z') {
        value = static_cast<unsigned>(character - 'A' + 10);
    } else if (character >= 'a' && character <= 'z') {
        value = static_cast<unsigned>(character - 'a' + 10);
    } else {
        return std::nullopt;
    }
    if (value >= radix) return std::nullopt;
    return value;
}

// The destination must have room for the source and its NUL; no length is checked.
void CopyString(const char* source, char* destination) { std::strcpy(destination, source); }

}  // namespace a2
