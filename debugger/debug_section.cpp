/*
 * Reads the debugger's colours from the configuration into m.debugger.colours. SectionKeyLoop is
 * given two arrays built from kDebugKeys, one for finding a key and one with its handler. A
 * handler reads its value from the configuration cursor, stores one or more colour slots and
 * returns the class of the delimiter that ended its last token. Handlers write straight into the
 * scheme, so one that runs later overwrites what an earlier one set; SCHEME replaces all the
 * slots. An unusable value goes to FatalError.
 */
#include "debugger/debug_section.h"

#include "config/section_reader.h"
#include "config/tokenizer.h"
#include "core/host_files.h"
#include "core/machine.h"
#include "core/startup.h"
#include "core/file_places.h"
#include "debugger/keyword_table.h"

namespace a2 {

namespace {

// Indexed by colour number; 9, 10, 11 and 15 are written as INTENS and a colour.
constexpr int kIntensity = 16;
constexpr KeywordEntry kColourWords[] = {
    {2, "BLACK"}, {1, "BLUE"},   {1, "GREEN"},  {1, "CYAN"},   {2, "RED"},    {2, "MAGENT"},
    {2, "BROWN"}, {2, "WHITE"},  {1, "GRAY"},   kNoKeyword,    kNoKeyword,    kNoKeyword,
    {1, "PINK"},  {2, "PURPLE"}, {2, "YELLOW"}, kNoKeyword,    {3, "INTENS"},
};
constexpr auto kColourTable = BuildKeywordTable<6>(kColourWords);

// One or more words on the line after the "=": INTENS flips the intensity
// that the colour word after it is taken with.
uint8_t ReadColourValue(Machine& m, uint16_t& colour) {
    uint8_t intensity = 0;
    for (;;) {
        Token token = ReadConfigurationToken(m);
        if (token.endOfText || token.length == 0) FatalError(m, kIllegalColor);
        UppercaseToken(m.config.token, token.length);
        std::optional<int> number = LookupKeyword(kColourTable.data(), m.config.token, token.length);
        if (!number) FatalError(m, kIllegalColor);
        // INTENS is number 16, so with or without the intensity bit it stays at 16 or above and
        // goes round again. "INTENS BLUE" sets intensity to 8, then gives 1 ^ 8 = 9. A second
        // INTENS cancels the first, and "INTENS GRAY" gives 8 ^ 8 = 0, black.
        int value = *number ^ intensity;
        if (value < kIntensity) {
            colour = static_cast<uint16_t>(value);
            return token.delimiterClass;
        }
        intensity ^= 8;
    }
}

// The slot is a template argument so that each key gets its own function of the plain KeyHandler
// type.
template <ColourSlot Slot>
uint8_t SetColour(Machine& m, int) {
    return ReadColourValue(m, m.debugger.colours[Slot]);
}

uint8_t SetMnemonicColours(Machine& m, int) {
    ColourScheme& c = m.debugger.colours;
    uint8_t delimiterClass = ReadColourValue(m, c[kColourMnemonic]);
    // No key sets the colour of the code bytes by itself; it follows the mnemonics unless a scheme
    // file sets it.
    c[kColourBytes] = c[kColourMnemonic];
    return delimiterClass;
}

uint8_t SetFlagColours(Machine& m, int) {
    ColourScheme& c = m.debugger.colours;
    uint8_t delimiterClass = ReadColourValue(m, c[kColourFlagClear]);
    // A set flag gets the same colour with the intensity flipped: 7 for clear gives 15 for set.
    c[kColourFlagSet] = c[kColourFlagClear] ^ 8;
    return delimiterClass;
}

// Fifteen little-endian words in slot order; bytes past the 30th are ignored.
uint8_t LoadSchemeFile(Machine& m, int) {
    Token token = ReadConfigurationToken(m);
    if (token.endOfText || token.length == 0) FatalError(m, kBadColorScheme);
    HostFile file = HostFile::OpenForReading(FileDirectory(m, m.config.token), m.config.token);
    if (!file.IsOpen()) FatalError(m, kBadColorScheme);
    uint8_t bytes[2 * kColourSlots];
    // A file shorter than 30 bytes is refused before any slot is changed.
    if (file.ReadFully(bytes, sizeof bytes) != static_cast<long>(sizeof bytes)) FatalError(m, kBadColorScheme);
    for (int slot = 0; slot < kColourSlots; ++slot)
        m.debugger.colours[slot] = static_cast<uint16_t>(bytes[2 * slot] | bytes[2 * slot + 1] << 8);
    return token.delimiterClass;
}

struct DebugKey {
    uint8_t minimum;
    const char* keyword;
    KeyHandler handler;
};
constexpr DebugKey kDebugKeys[] = {
    {4, "BACKGR", SetColour<kColourBackground>},
    {5, "TITLE", SetColour<kColourTitle>},
    {3, "COMMAN", SetColour<kColourCommand>},
    {4, "ADDRES", SetColour<kColourAddress>},
    {5, "VALUES", SetColour<kColourValue>},
    {3, "MNEMON", SetMnemonicColours},
    {4, "FLAGS", SetFlagColours},
    {4, "DATA", SetColour<kColourData>},
    {2, "STACK", SetColour<kColourStack>},
    {3, "REGIST", SetColour<kColourLabel>},
    {6, "SCHEME", LoadSchemeFile},
};
constexpr auto kDebugKeyTable = BuildKeywordTable<6>(kDebugKeys);

// Copies the handlers out in table order, so that a key's position in kDebugKeyTable also finds
// its handler.
template <size_t... I>
constexpr std::array<KeyHandler, sizeof...(I)> HandlersOf(std::index_sequence<I...>) {
    return {kDebugKeys[I].handler...};
}
constexpr auto kDebugKeyHandlers = HandlersOf(std::make_index_sequence<std::size(kDebugKeys)>());

}  // namespace

void ReadDebugSection(Machine& m) {
    SectionKeyLoop(m, kDebugKeyTable.data(), kDebugKeyHandlers.data(), kInvalidParameter, 0);
}

}  // namespace a2
