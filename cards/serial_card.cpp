#include "cards/device_types.h"
#include "core/machine.h"

namespace a2 {

// Replaced by the device itself; until then the slot reads as plain memory.
namespace {
ConfigCursor Configure(Machine&, int, ConfigCursor cursor) { return cursor; }
void Nothing(Machine&, int) {}
uint8_t Held(Machine& m, uint16_t address, int, uint8_t) { return m.memory.apple[address]; }
void Ignore(Machine&, uint16_t, uint8_t, int) {}
}  // namespace

const SlotDevice SerialCardDevice = {"Serial Port", Configure, Nothing, Held, Ignore, Held, Ignore, Held, Ignore, Nothing};

}  // namespace a2
