#include "config/slot_section.h"

#include "config/section_reader.h"
#include "core/machine.h"
#include "core/startup.h"

namespace a2 {

namespace {

constexpr uint8_t kSlotKeys[] =
    "\x05"
    "\x04" "TYPE";

// The index is the device type number.
constexpr uint8_t kDeviceTypeKeywords[] =
    "\x0A"
    "\x05" "EMPTY    "
    "\x08" "LANGUAGE "
    "\x06" "SERIAL   "
    "\x06" "FLOPPY   "
    "\x09" "CARTRIDGE"
    "\x08" "HARDDISK "
    "\x04" "MOCKINGBO";  // MOCKINGBOARD, compared on the field's nine letters

int ReadSlotNumber(Machine& m) {
    Token token = ReadConfigurationToken(m);
    // The empty token has to be refused here, because ParseNumber turns an empty string into 0,
    // which is a valid slot.
    if (token.endOfText || token.length == 0) FatalError(m, kInvalidSlotNumber);
    std::optional<uint16_t> slot = ParseNumber(m.config.token, 10);
    if (!slot || *slot >= 8) FatalError(m, kInvalidSlotNumber);
    // The rest of the header line; a number that ended the line leaves nothing to skip.
    if (!(token.delimiterClass & kLineEnd)) SkipLine(m);
    return *slot;
}

// The first word of the section must be TYPE.
void ExpectTypeKey(Machine& m) {
    Token token;
    for (;;) {
        token = ReadConfigurationToken(m);
        if (token.endOfText) FatalError(m, kSlotTypeMustBeDefined);
        if (token.length > 0) break;
        // Blank lines give empty tokens and are passed over; a comment must be skipped whole, or
        // its first word would be taken for the key.
        if (token.delimiterClass & kCommentStart) SkipLine(m);
    }
    UppercaseToken(m.config.token, token.length);
    if (!LookupKeyword(kSlotKeys, m.config.token, token.length)) FatalError(m, kSlotTypeMustBeDefined);
    ExpectAssignment(m, token.delimiterClass);
}

int ReadDeviceType(Machine& m) {
    Token token = ReadConfigurationToken(m);
    if (token.endOfText || token.length == 0) FatalError(m, kInvalidDeviceType);
    UppercaseToken(m.config.token, token.length);
    std::optional<int> type = LookupKeyword(kDeviceTypeKeywords, m.config.token, token.length);
    if (!type) FatalError(m, kInvalidDeviceType);
    // Moves the cursor past a trailing comment before the device is installed, so that its words
    // are not read as keys.
    if (token.delimiterClass & kCommentStart) SkipLine(m);
    return *type;
}

}  // namespace

void ReadSlotSection(Machine& m) {
    int slot = ReadSlotNumber(m);
    ExpectTypeKey(m);
    int type = ReadDeviceType(m);
    InstallDevice(m, slot, type);
}

}  // namespace a2
