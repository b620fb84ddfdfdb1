#include "cards/language_card.h"

#include <cstring>
#include <new>

#include "cards/device_types.h"
#include "config/section_reader.h"
#include "core/machine.h"
#include "core/startup.h"

namespace a2 {

namespace {

constexpr uint16_t kBankSize = 0x1000;   // $D000-$DFFF
constexpr uint16_t kUpperSize = 0x2000;  // $E000-$FFFF

// Bit 3 of the switch: 0 bank 2, 1 bank 1. Bit 2: the half.
uint16_t HalfOffset(int x) { return (x & 4) ? 0x4000 : 0x0000; }
uint16_t BankOffset(int x) { return static_cast<uint16_t>(HalfOffset(x) + ((x & 8) ? 0x0000 : 0x1000)); }
uint16_t UpperOffset(int x) { return static_cast<uint16_t>(HalfOffset(x) + 0x2000); }
bool ReadsRam(int x) { return (x & 3) == 0 || (x & 3) == 3; }

void ShowBank(Machine& m, const LanguageCardState& card, int x) {
    std::memcpy(m.Ram() + 0xD000, card.ram + BankOffset(x), kBankSize);
}
void ShowUpper(Machine& m, const LanguageCardState& card, int x) {
    std::memcpy(m.Ram() + 0xE000, card.ram + UpperOffset(x), kUpperSize);
}

// The RAM starts as a copy of the system ROM in both banks and halves, as a
// card that the system has loaded with it: a program that shows the RAM finds
// the machine's vectors and routines there, and what it finds is repeatable.
void LoadRomImage(LanguageCardState& card, const LanguageCardShared& cards) {
    for (int x : {0x0, 0x8, 0x4, 0xC}) std::memcpy(card.ram + BankOffset(x), cards.romCopy, kBankSize);
    for (int x : {0x0, 0x4}) std::memcpy(card.ram + UpperOffset(x), cards.romCopy + kBankSize, kUpperSize);
}

ConfigCursor ConfigureLanguageCard(Machine& m, int slot, ConfigCursor cursor) {
    std::unique_ptr<CardState>& shared = m.slots.sharedByType[kDeviceLanguage];
    if (!shared) {
        auto* cards = new (std::nothrow) LanguageCardShared;
        if (!cards) FatalError(m, kNotEnoughMemory);
        std::memcpy(cards->romCopy, m.Ram() + 0xD000, kSystemRomCopySize);
        shared.reset(cards);
        for (int page = 0xD0; page <= 0xDF; ++page) m.memory.pageWrite[page] = WriteBankD000;
        for (int page = 0xE0; page <= 0xFF; ++page) m.memory.pageWrite[page] = WriteUpperE000;
    }
    auto* card = new (std::nothrow) LanguageCardState;
    if (!card) FatalError(m, kNotEnoughMemory);
    LoadRomImage(*card, LanguageCards(m));
    m.slots.card[slot].reset(card);
    return ReadDeviceKeys(m, cursor, nullptr, nullptr, kInvalidParameter, slot);
}

uint8_t SwitchRead(Machine& m, uint16_t address, int slot, uint8_t) { return LanguageCardSwitch(m, slot, address & 0x0F); }
void SwitchWrite(Machine& m, uint16_t address, uint8_t, int slot) { LanguageCardSwitch(m, slot, address & 0x0F); }

// The card's reset line acts as two reads of $C081: ROM for reading, bank 2
// write-enabled. The machine's reset runs this before the processor fetches its
// vector, so the vector comes from the ROM even when a program had the RAM
// shown.
void ResetLanguageCard(Machine& m, int slot) {
    LanguageCardSwitch(m, slot, 1);
    LanguageCardSwitch(m, slot, 1);
}

void WriteCardRam(Machine& m, uint16_t address, uint8_t value, uint16_t offset) {
    LanguageCardShared& cards = LanguageCards(m);
    if (cards.writeCard == kNoLanguageCard) return;
    LanguageCardState& card = LanguageCard(m, cards.writeCard);
    if (!(card.flags & kCardWriteEnabled)) return;
    if (cards.writeCard == cards.mappedCard) m.Ram()[address] = value;
    card.ram[offset] = value;
}

}  // namespace

LanguageCardState& LanguageCard(Machine& m, int slot) { return static_cast<LanguageCardState&>(*m.slots.card[slot]); }
LanguageCardShared& LanguageCards(Machine& m) {
    return static_cast<LanguageCardShared&>(*m.slots.sharedByType[kDeviceLanguage]);
}

uint8_t LanguageCardSwitch(Machine& m, int slot, int x) {
    LanguageCardState& card = LanguageCard(m, slot);
    LanguageCardShared& cards = LanguageCards(m);
    int prev = card.lastSwitch;
    card.lastSwitch = static_cast<uint8_t>(x);

    // Writing is enabled by two odd accesses in a row and disabled by any even one.
    if (x & 1) {
        if (prev & 1) {
            card.flags |= kCardWriteEnabled;
            cards.writeCard = slot;
            cards.writeBankOffset = BankOffset(x);
            cards.writeUpperOffset = UpperOffset(x);
        }
    } else {
        card.flags &= static_cast<uint8_t>(~kCardWriteEnabled);
    }

    if (ReadsRam(x)) {
        // Another card may have put its RAM on show since this card last did.
        bool shown = (card.flags & kCardRamMapped) && cards.mappedCard == slot;
        card.flags |= kCardRamMapped;
        cards.mappedCard = slot;
        if (!shown) {
            ShowBank(m, card, x);
            ShowUpper(m, card, x);
        } else {
            if ((x ^ prev) & 0xC) ShowBank(m, card, x);
            if ((x ^ prev) & 0x4) ShowUpper(m, card, x);
        }
        return static_cast<uint8_t>(x | 0x80);
    }
    if (card.flags & kCardRamMapped) {
        card.flags &= static_cast<uint8_t>(~kCardRamMapped);
        cards.mappedCard = kNoLanguageCard;
        std::memcpy(m.Ram() + 0xD000, cards.romCopy, kSystemRomCopySize);
    }
    return static_cast<uint8_t>(x);
}

void PowerOnLanguageCards(Machine& m) {
    if (!m.slots.sharedByType[kDeviceLanguage]) return;
    LanguageCardShared& cards = LanguageCards(m);
    for (int slot = 0; slot < 8; ++slot) {
        auto* card = dynamic_cast<LanguageCardState*>(m.slots.card[slot].get());
        if (!card) continue;
        LoadRomImage(*card, cards);
        card->flags = 0;
        card->lastSwitch = 0;
    }
    cards.mappedCard = kNoLanguageCard;
    cards.writeCard = kNoLanguageCard;
    std::memcpy(m.Ram() + 0xD000, cards.romCopy, kSystemRomCopySize);
}

void WriteBankD000(Machine& m, uint16_t address, uint8_t value) {
    WriteCardRam(m, address, value, static_cast<uint16_t>(LanguageCards(m).writeBankOffset + (address - 0xD000)));
}

void WriteUpperE000(Machine& m, uint16_t address, uint8_t value) {
    WriteCardRam(m, address, value, static_cast<uint16_t>(LanguageCards(m).writeUpperOffset + (address - 0xE000)));
}

const SlotDevice LanguageCardDevice = {
    "Langauge Card",
    ConfigureLanguageCard,
    NoSlotAction,     // reserved
    SwitchRead,       // ioRead
    SwitchWrite,      // ioWrite
    HeldByteRead,     // romRead
    StoreByteWrite,   // romWrite
    HeldByteRead,     // expRead
    IgnoreSlotWrite,  // expWrite
    ResetLanguageCard,
};

}  // namespace a2
