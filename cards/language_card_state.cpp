/*
 * Saves and restores the language cards' state, each card on its own and then the record all cards
 * share. A loader reads and checks its whole part first and returns a function that changes the
 * machine later, so a damaged file throws before anything live is touched. Fields must be read in
 * the order they were saved.
 */
#include <cstring>
#include <memory>

#include "cards/language_card.h"
#include "core/machine.h"
#include "core/state_parts.h"

namespace a2 {

void SaveLanguageCard(Machine& m, int slot, StateWriter& out) {
    const LanguageCardState& card = LanguageCard(m, slot);
    out.U8(card.lastSwitch);
    out.U8(card.flags);
    out.Bytes(card.ram, sizeof card.ram);
}

StateApply LoadLanguageCard(Machine&, const CardLoad& load, StateReader& in) {
    auto card = std::make_shared<LanguageCardState>();
    card->lastSwitch = static_cast<uint8_t>(in.Below(16, "a language card switch"));
    card->flags = in.U8();
    // Only bits 0 and 7 may be set: $81 passes, $02 throws.
    if (card->flags & ~(kCardWriteEnabled | kCardRamMapped))
        throw StateError{"the state file is damaged (language card flags " + std::to_string(card->flags) + ")"};
    in.Bytes(card->ram, sizeof card->ram);
    // The shared pointer keeps the 32 KB copy alive until the returned function runs.
    return [card, slot = load.slot](Machine& m) {
        LanguageCardState& live = LanguageCard(m, slot);
        live.lastSwitch = card->lastSwitch;
        live.flags = card->flags;
        std::memcpy(live.ram, card->ram, sizeof live.ram);
    };
}

// Which card is shown and which is written, for all cards at once; a
// machine without one writes none.
void SaveLanguageCards(Machine& m, StateWriter& out) {
    const bool present = m.slots.sharedByType[kDeviceLanguage] != nullptr;
    out.Bool(present);
    if (!present) return;
    const LanguageCardShared& cards = LanguageCards(m);
    // kNoLanguageCard (-1) goes out as $FF; the loader's int8_t cast turns it back into -1.
    out.U8(static_cast<uint8_t>(cards.mappedCard));
    out.U8(static_cast<uint8_t>(cards.writeCard));
    out.U16(cards.writeBankOffset);
    out.U16(cards.writeUpperOffset);
}

StateApply LoadLanguageCards(Machine& m, StateReader& in) {
    const bool present = in.Bool();
    if (present != (m.slots.sharedByType[kDeviceLanguage] != nullptr))
        throw StateError{"the state was made with another configuration (language card)"};
    if (!present) return [](Machine&) {};
    // A slot that holds no language card, or none at all.
    auto cardSlot = [&m, &in](const char* what) {
        auto slot = static_cast<int8_t>(in.U8());
        // The range test comes before the lookup, so a bad number never indexes the slot array.
        if (slot != kNoLanguageCard &&
            (slot < 0 || slot > 7 || !dynamic_cast<LanguageCardState*>(m.slots.card[slot].get())))
            throw StateError{std::string("the state file is damaged (") + what + " " + std::to_string(slot) + ")"};
        return static_cast<int>(slot);
    };
    int mapped = cardSlot("a shown language card in slot");
    int written = cardSlot("a written language card in slot");
    uint16_t bank = in.U16(), upper = in.U16();
    // The limits keep both windows inside the 32 KB of RAM: a 4 KB bank at $5000 ends at $5FFF, an
    // 8 KB area at $6000 ends at $7FFF.
    if (bank > 0x5000 || upper > 0x6000 || (bank & 0x0FFF) || (upper & 0x1FFF))
        throw StateError{"the state file is damaged (language card banks)"};
    return [=](Machine& m) {
        LanguageCardShared& cards = LanguageCards(m);
        cards.mappedCard = mapped;
        cards.writeCard = written;
        cards.writeBankOffset = bank;
        cards.writeUpperOffset = upper;
    };
}

}  // namespace a2
