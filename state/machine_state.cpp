/*
 * Turns a machine into one run of tagged, length-prefixed parts and back. Saving walks the fixed
 * table of machine parts, then the slots from 0 to 7; restoring walks them in the same order, so
 * the order of the rows is part of the format. Restoring has two phases: the load functions return
 * StateApply functions, and these run only after the whole input has been read and accepted.
 */
#include "state/machine_state.h"

#include <cstring>
#include <string>

#include "cards/device_types.h"
#include "cards/language_card.h"
#include "core/machine.h"
#include "core/state_parts.h"

namespace a2 {

namespace {

constexpr size_t kNameLimit = 64;

// The configuration: the processor's options, the system ROM and the card in
// each slot. The cards' own files (ROMs, images) are checked by their parts.
uint32_t SystemRomChecksum(Machine& m) {
    // A language card banks RAM over $D000-$FFFF, so with one fitted the ROM is summed from
    // romCopy instead of those addresses.
    if (m.slots.sharedByType[kDeviceLanguage]) return Checksum(LanguageCards(m).romCopy, kSystemRomCopySize);
    return Checksum(m.Ram() + 0xD000, kSystemRomCopySize);
}

// A null name becomes the same word when saved and when compared, so two unnamed slots match and
// the error message has something to print.
const char* SlotName(const Machine& m, int slot) {
    const char* name = m.slots.table.name[slot];
    return name ? name : "nothing";
}

void SaveConfiguration(Machine& m, StateWriter& out) {
    out.U8(static_cast<uint8_t>(m.run.cpuChip));
    out.Bool(m.run.cpuTypeMixed);
    out.Bool(m.run.cpuModeEnhanced);
    out.U32(SystemRomChecksum(m));
    for (int slot = 0; slot < 8; ++slot) out.String(SlotName(m, slot));
}

StateApply LoadConfiguration(Machine& m, StateReader& in) {
    const std::string other = "the state was made with another configuration: ";
    if (in.U8() != static_cast<uint8_t>(m.run.cpuChip)) throw StateError{other + "another processor ([CPU] CHIP, --cpu)"};
    // When the first Bool differs, the second is never read; that does not matter, since the throw
    // ends the load.
    if (in.Bool() != m.run.cpuTypeMixed || in.Bool() != m.run.cpuModeEnhanced)
        throw StateError{other + "the [CPU] section's TYPE or MODE differs"};
    if (in.U32() != SystemRomChecksum(m)) throw StateError{"the state was made with another Apple.ROM"};
    for (int slot = 0; slot < 8; ++slot) {
        std::string name = in.String(kNameLimit);
        if (name != SlotName(m, slot))
            throw StateError{other + "slot " + std::to_string(slot) + " held " + name + ", here " + SlotName(m, slot)};
    }
    // The configuration is only compared, so there is nothing to apply.
    return [](Machine&) {};
}

// The tag is four characters plus the literal's terminator; only the four go into the state, hence
// the padding blank in "CPU ".
struct MachinePart {
    char tag[5];
    void (*save)(Machine&, StateWriter&);
    StateApply (*load)(Machine&, StateReader&);
};

// In the order they are restored: the cycle count before the clock, memory
// before the picture drawn from it.
constexpr MachinePart kMachineParts[] = {
    {"CONF", SaveConfiguration, LoadConfiguration},
    {"CPU ", SaveProcessor, LoadProcessor},
    {"IRQ ", SaveIrqLine, LoadIrqLine},
    {"CLCK", SaveClock, LoadClock},
    {"MEM ", SaveMemory, LoadMemory},
    {"LANG", SaveLanguageCards, LoadLanguageCards},
    {"KEYB", SaveKeyboard, LoadKeyboard},
    {"TIMR", SaveTimer, LoadTimer},
    {"GAME", SaveGamePort, LoadGamePort},
    {"BRKP", SaveBreakpoints, LoadBreakpoints},
    {"VIDE", SaveVideo, LoadVideo},
};

struct CardPart {
    const SlotDevice* device;
    void (*save)(Machine&, int slot, StateWriter&);
    StateApply (*load)(Machine&, const CardLoad&, StateReader&);
};

// A card joins the state with a row here. An empty slot holds nothing.
const CardPart kCardParts[] = {
    {&LanguageCardDevice, SaveLanguageCard, LoadLanguageCard},
    {&SerialCardDevice, SaveSerialCard, LoadSerialCard},
    {&FloppyControllerDevice, SaveFloppyController, LoadFloppyController},
    {&CartridgeDevice, SaveCartridge, LoadCartridge},
    {&HardDiskDevice, SaveHardDisk, LoadHardDisk},
    {&MockingboardDevice, SaveMockingboard, LoadMockingboard},
};

// The card's part, or null for a slot that holds nothing to save. Throws for
// a card that cannot be saved yet.
const CardPart* CardPartOf(const Machine& m, int slot) {
    const char* name = m.slots.table.name[slot];
    if (!name || name == EmptySlotDevice.name) return nullptr;
    for (const CardPart& part : kCardParts)
        if (part.device->name == name) return &part;
    // Ends the whole save or restore, so no state is made with a card silently left out.
    throw StateError{std::string("the ") + name + " in slot " + std::to_string(slot) + " cannot be saved in a state"};
}

std::string SlotTag(int slot) { return "SLT" + std::to_string(slot); }

void WritePart(StateWriter& out, const std::string& tag, const std::function<void(StateWriter&)>& save) {
    // The part is first written to a buffer of its own, because its length goes before its data:
    // 10 bytes of data become 4 of tag, 4 of length and the 10.
    StateWriter part;
    save(part);
    out.Bytes(tag.data(), 4);
    out.U32(static_cast<uint32_t>(part.Data().size()));
    out.Bytes(part.Data().data(), part.Data().size());
}

StateApply ReadPart(StateReader& in, const std::string& tag, const std::function<StateApply(StateReader&)>& load) {
    char found[4];
    in.Bytes(found, 4);
    if (std::memcmp(found, tag.data(), 4) != 0)
        throw StateError{"the state file is damaged (part " + std::string(found, 4) + " where " + tag + " belongs)"};
    // The load function reads from a reader made for the stated length, so bytes it leaves unread
    // show up in the AtEnd check below.
    StateReader part = in.Part(in.U32());
    StateApply apply = load(part);
    if (!part.AtEnd()) throw StateError{"the state file is damaged (part " + tag + " is too long)"};
    return apply;
}

void RefuseInDebugger(const Machine& m) {
    if (m.run.debuggerActive) throw StateError{"the debugger has the machine"};
}

}  // namespace

std::vector<uint8_t> SaveMachineState(Machine& m) {
    RefuseInDebugger(m);
    StateWriter out;
    for (const MachinePart& part : kMachineParts) WritePart(out, part.tag, [&](StateWriter& w) { part.save(m, w); });
    for (int slot = 0; slot < 8; ++slot)
        if (const CardPart* card = CardPartOf(m, slot))
            WritePart(out, SlotTag(slot), [&](StateWriter& w) { card->save(m, slot, w); });
    return std::move(out.Data());
}

void RestoreMachineState(Machine& m, const std::vector<uint8_t>& state, bool forceImages) {
    RefuseInDebugger(m);
    StateReader in(state.data(), state.size());
    std::vector<StateApply> applies;
    for (const MachinePart& part : kMachineParts)
        applies.push_back(ReadPart(in, part.tag, [&](StateReader& r) { return part.load(m, r); }));
    // Which slots to expect comes from this machine, not from the state. The two agree because the
    // CONF part, read first, has refused a state whose slot names differ.
    for (int slot = 0; slot < 8; ++slot)
        if (const CardPart* card = CardPartOf(m, slot))
            applies.push_back(ReadPart(in, SlotTag(slot), [&](StateReader& r) { return card->load(m, {slot, forceImages}, r); }));
    if (!in.AtEnd()) throw StateError{"the state file is damaged (it holds more than this machine)"};
    // The applies run in the order their parts were read, after the last check that can refuse the
    // state.
    for (StateApply& apply : applies) apply(m);
}

}  // namespace a2
