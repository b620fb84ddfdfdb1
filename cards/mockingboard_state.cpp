#include "cards/mockingboard.h"
#include "core/machine.h"
#include "core/sound_chip_sink.h"
#include "core/state_parts.h"

namespace a2 {

// Both VIAs and both sound chips, each saving itself, and which chip's /RESET
// is held. The card has no ROM and no image of its own.
void SaveMockingboard(Machine& m, int slot, StateWriter& out) {
    const MockingboardState& card = Mockingboard(m, slot);
    for (int chip = 0; chip < 2; ++chip) {
        card.via[chip].Save(out);
        card.ay[chip].Save(out);
        out.Bool(card.resetHeld[chip]);
    }
}

StateApply LoadMockingboard(Machine&, const CardLoad& load, StateReader& in) {
    Via6522 via[2];
    Ay38910 ay[2];
    bool resetHeld[2];
    for (int chip = 0; chip < 2; ++chip) {
        via[chip].Load(in);
        ay[chip].Load(in);
        resetHeld[chip] = in.Bool();
    }
    // The interrupt line's part holds the card's hold on it.
    return [=, slot = load.slot](Machine& m) {
        MockingboardState& card = Mockingboard(m, slot);
        SoundChipSink* sink = m.platform.soundChips;
        for (int chip = 0; chip < 2; ++chip) {
            card.via[chip] = via[chip];
            card.ay[chip] = ay[chip];
            card.resetHeld[chip] = resetHeld[chip];
            if (!sink) continue;
            // The host hears the restored chip from here: cleared, then its registers.
            const auto c = static_cast<uint8_t>(chip);
            sink->ChipReset(m.cpu.Cycles(), c);
            if (resetHeld[chip]) continue;
            for (uint8_t reg = 0; reg < 16; ++reg) sink->ChipWrite(m.cpu.Cycles(), c, reg, ay[chip].Register(reg));
        }
    };
}

}  // namespace a2
