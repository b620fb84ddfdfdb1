#include "cards/mockingboard.h"

#include <algorithm>
#include <new>

#include "cards/device_types.h"
#include "config/section_reader.h"
#include "core/irq_line.h"
#include "core/machine.h"
#include "core/sound_chip_sink.h"
#include "core/startup.h"

namespace a2 {

namespace {

constexpr uint8_t kResetPin = 0x04;  // port B bit 2: the chip's /RESET
constexpr uint8_t kBusPins = 0x03;   // port B bits 1-0: BDIR, BC1

int ViaOf(uint16_t address) { return (address >> 7) & 1; }

ConfigCursor ConfigureMockingboard(Machine& m, int slot, ConfigCursor cursor) {
    auto* card = new (std::nothrow) MockingboardState();
    if (!card) FatalError(m, kNotEnoughMemory);
    m.slots.card[slot].reset(card);
    for (int i = 0; i < 2; ++i) {
        card->via[i].Reset(0);
        card->ay[i].Reset();
    }
    return ReadDeviceKeys(m, cursor, nullptr, nullptr, kNoParametersAllowed, slot);
}

void FollowIrq(Machine& m, int slot, const MockingboardState& card) {
    SetIrqSource(m, slot, std::min(card.via[0].IrqFrom(), card.via[1].IrqFrom()));
}

// The AY sees the pins of its VIA's ports whenever they may have changed.
void DriveChip(Machine& m, MockingboardState& card, int chip, uint64_t cycle) {
    uint8_t control = card.via[chip].PortBPins();
    Ay38910& ay = card.ay[chip];
    SoundChipSink* sink = m.platform.soundChips;
    bool resetLow = !(control & kResetPin);
    bool fell = resetLow && !card.resetHeld[chip];
    card.resetHeld[chip] = resetLow;
    if (resetLow) {
        ay.Reset();
        if (fell && sink) sink->ChipReset(cycle, static_cast<uint8_t>(chip));
        return;
    }
    auto function = static_cast<Ay38910::BusFunction>(control & kBusPins);
    if (ay.Bus(function, card.via[chip].PortAPins()) && sink)
        sink->ChipWrite(cycle, static_cast<uint8_t>(chip), ay.LatchedAddress(), ay.Register(ay.LatchedAddress()));
}

uint8_t MockingboardRead(Machine& m, uint16_t address, int slot, uint8_t) {
    MockingboardState& card = Mockingboard(m, slot);
    int chip = ViaOf(address);
    const Ay38910& ay = card.ay[chip];
    bool chipDrives = (card.via[chip].PortBPins() & (kResetPin | kBusPins)) == (kResetPin | Ay38910::kReadFromChip);
    uint8_t value = card.via[chip].Read(address & 0x0F, m.cpu.Cycles(), chipDrives ? ay.BusRead() : 0xFF);
    FollowIrq(m, slot, card);
    return value;
}

void MockingboardWrite(Machine& m, uint16_t address, uint8_t value, int slot) {
    MockingboardState& card = Mockingboard(m, slot);
    int chip = ViaOf(address);
    uint64_t cycle = m.cpu.Cycles();
    uint8_t reg = address & 0x0F;
    card.via[chip].Write(reg, value, cycle);
    if (reg <= Via6522::kDdra || reg == Via6522::kOraNoHandshake) DriveChip(m, card, chip, cycle);
    FollowIrq(m, slot, card);
}

// The Apple's reset reaches the VIAs' /RES: their ports become inputs, their
// interrupts are disabled; the sound chips hear pins pulled high and keep
// playing.
void ResetMockingboard(Machine& m, int slot) {
    MockingboardState& card = Mockingboard(m, slot);
    for (int chip = 0; chip < 2; ++chip) {
        card.via[chip].Reset(m.cpu.Cycles());
        DriveChip(m, card, chip, m.cpu.Cycles());
    }
    FollowIrq(m, slot, card);
}

}  // namespace

MockingboardState& Mockingboard(Machine& m, int slot) { return static_cast<MockingboardState&>(*m.slots.card[slot]); }

const SlotDevice MockingboardDevice = {
    "Mockingboard",
    ConfigureMockingboard,
    NoSlotAction,       // reserved
    HeldByteRead,       // ioRead: the card decodes no I/O addresses
    StoreByteWrite,     // ioWrite
    MockingboardRead,   // romRead: the VIAs
    MockingboardWrite,  // romWrite
    HeldByteRead,       // expRead
    IgnoreSlotWrite,    // expWrite
    ResetMockingboard,  // reset
};

}  // namespace a2
