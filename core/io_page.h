// The I/O page $C000-$C0FF: fixed motherboard rows and the slots' I/O addresses.
#pragma once
#include <cstdint>

namespace a2 {

struct Machine;

// A read routine gets the value a read yields when it supplies none of its own
// (twice the address's low byte) and returns it unchanged in that case.
using IoReadRoutine = uint8_t (*)(Machine&, uint16_t address, uint8_t noValue);
using IoWriteRoutine = void (*)(Machine&, uint16_t address, uint8_t value);

struct IoPage {
    IoReadRoutine read[128] = {};   // IoReadTable
    IoWriteRoutine write[128] = {}; // IoWriteTable
    uint8_t currentIoSlot = 8;      // CurrentIoSlot: 8 until a slot address is touched
};

uint8_t IoPageRead(Machine& m, uint16_t address);
void IoPageWrite(Machine& m, uint16_t address, uint8_t value);

uint8_t NoEffectRead(Machine& m, uint16_t address, uint8_t noValue);
void NoEffectWrite(Machine& m, uint16_t address, uint8_t value);

void InitIoTables(Machine& m);

}  // namespace a2
