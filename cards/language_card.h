// The LANGUAGE device: 32 KB of RAM that can stand in for the system ROM at
// $D000-$FFFF. Reads there stay plain reads of AppleMemory: switching copies
// the chosen bank into AppleMemory, and writes go to the card (and to
// AppleMemory while the card's RAM is shown).
#pragma once
#include <cstdint>

#include "core/slots.h"

namespace a2 {

constexpr int kLanguageCardRamSize = 0x8000;
constexpr int kSystemRomCopySize = 0x3000;  // $D000-$FFFF
constexpr int kNoLanguageCard = -1;

enum LanguageCardFlags : uint8_t {
    kCardWriteEnabled = 0x01,
    kCardRamMapped = 0x80,
};

// LanguageCardState: one per LANGUAGE slot. RAM: per half of 16 KB, the $D000
// bank 1, the $D000 bank 2, then the $E000-$FFFF area.
struct LanguageCardState : CardState {
    uint8_t lastSwitch = 0;  // low nibble of the last switch address
    uint8_t flags = 0;
    uint8_t ram[kLanguageCardRamSize];
};

// Shared by all language cards.
struct LanguageCardShared : CardState {
    uint8_t romCopy[kSystemRomCopySize];  // $D000-$FFFF as the first card found it
    int mappedCard = kNoLanguageCard;     // the slot whose RAM AppleMemory shows
    int writeCard = kNoLanguageCard;      // the slot that receives writes
    uint16_t writeBankOffset = 0;         // RAM offset of the $D000 bank written
    uint16_t writeUpperOffset = 0;        // RAM offset of the $E000 area written
};

LanguageCardState& LanguageCard(Machine& m, int slot);
LanguageCardShared& LanguageCards(Machine& m);

// The switch of low nibble x, as a read or a write of $C080+16n+x performs it;
// returns x with bit 7 set when RAM is read afterwards.
uint8_t LanguageCardSwitch(Machine& m, int slot, int x);

// A power cycle: every card's RAM holds the system ROM again as at start, no
// card is switched in and AppleMemory shows the ROM. The reset that follows
// puts the cards in their reset state.
void PowerOnLanguageCards(Machine& m);

// PageWriteTable routines for $D0-$DF and $E0-$FF.
void WriteBankD000(Machine& m, uint16_t address, uint8_t value);
void WriteUpperE000(Machine& m, uint16_t address, uint8_t value);

}  // namespace a2
