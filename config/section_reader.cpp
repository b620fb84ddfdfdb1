/*
 * Splits the configuration text into tokens and runs the key loop for a section, given its keyword
 * table and handlers. Reads go through ReadConfigurationToken, which moves the shared cursor and
 * overwrites the shared token buffer, so a token must be used before the next one is read. The
 * class of the delimiter that ended the last token decides what happens next, which is why key
 * handlers return it.
 */
#include "config/section_reader.h"

#include "core/machine.h"
#include "core/startup.h"

namespace a2 {

// The entry with character 0 closes the table, so new entries go before it. CR is a plain
// separator and only LF carries kLineEnd, so CR LF ends one line, not two.
const DelimiterEntry ConfigDelimiters[] = {
    {' ', kSeparator},
    {',', kSeparator},
    {'+', kSeparator},
    {kConfigEndCharacter, kEndOfText | kSeparator},
    {';', kCommentStart},
    {'[', kSectionBracket},
    {']', kSectionBracket},
    {'{', kSectionBracket},
    {'}', kSectionBracket},
    {'\'', kQuote},
    {'"', kQuote},
    {'=', kAssign | kSeparator},
    {'\r', kSeparator},
    {'\n', kLineEnd | kSeparator},
    {0, 0},
};

Token ReadConfigurationToken(Machine& m, unsigned capacity) {
    return ReadToken(m.config.text, m.config.cursor, kConfigEndCharacter, ConfigDelimiters, capacity, m.config.token);
}

void SkipLine(Machine& m) {
    for (;;) {
        Token token = ReadConfigurationToken(m);
        if (token.endOfText || (token.delimiterClass & kLineEnd)) return;
    }
}

// In TYPE=MIXED the '=' has already ended the key. In TYPE = MIXED a blank did, so the next token
// must be empty and end at '='.
void ExpectAssignment(Machine& m, uint8_t keyDelimiterClass) {
    if (keyDelimiterClass & kAssign) return;
    Token token = ReadConfigurationToken(m);
    if (token.endOfText || token.length > 0 || !(token.delimiterClass & kAssign)) FatalError(m, kParameterAssignment);
}

Token ReadFileNameValue(Machine& m) {
    Token token = ReadConfigurationToken(m, kFileNameCapacity);
    if (token.endOfText) FatalError(m, kMissingFileName);
    if (token.length > 0) return token;
    // An opening quote gives an empty token of class kQuote; the name is then the token after it.
    if (!(token.delimiterClass & kQuote)) FatalError(m, kMissingFileName);
    // The closing quote, if any, is just the delimiter that ends the name.
    token = ReadConfigurationToken(m, kFileNameCapacity);
    if (token.endOfText || token.length == 0) FatalError(m, kMissingFileName);
    return token;
}

void SectionKeyLoop(Machine& m, const uint8_t* keyTable, const KeyHandler* handlers, int unknownKeyError, int slot) {
    for (;;) {
        Token token = ReadConfigurationToken(m);
        if (token.endOfText) return;
        uint8_t delimiterClass = token.delimiterClass;
        if (token.length > 0) {
            UppercaseToken(m.config.token, token.length);
            std::optional<int> key = keyTable ? LookupKeyword(keyTable, m.config.token, token.length) : std::nullopt;
            if (!key) FatalError(m, unknownKeyError);
            ExpectAssignment(m, delimiterClass);
            // Handlers stand in the order of the keyTable entries, because the keyword's index
            // picks the handler.
            delimiterClass = handlers[*key](m, slot);
        }
        // The next section's header is read by the top level: leave its bracket there.
        if (delimiterClass & kSectionBracket) {
            // ReadToken has already passed the bracket. Without this step back, ReadSections would
            // meet the section's name first and report a parameter outside a section.
            --m.config.cursor;
            return;
        }
        if (delimiterClass & kCommentStart) SkipLine(m);
    }
}

ConfigCursor ReadDeviceKeys(Machine& m, ConfigCursor cursor, const uint8_t* keyTable, const KeyHandler* handlers,
                            int unknownKeyError, int slot) {
    if (!m.run.configurationInProgress) return cursor;
    m.config.cursor = cursor;
    SectionKeyLoop(m, keyTable, handlers, unknownKeyError, slot);
    return m.config.cursor;
}

}  // namespace a2
