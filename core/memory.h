// The emulated 64 KB address space and its per-page read and write routines.
#pragma once
#include <cstdint>

#include "core/apple_memory.h"

namespace a2 {

struct Machine;

using PageReadRoutine = uint8_t (*)(Machine&, uint16_t address);
using PageWriteRoutine = void (*)(Machine&, uint16_t address, uint8_t value);

struct MemoryMap {
    // AppleMemory: outside $C000-$C0FF it always holds what a read there returns,
    // which is what lets the processor fetch, use zero page and the stack directly.
    AppleMemory apple;
    PageReadRoutine pageRead[256] = {};
    PageWriteRoutine pageWrite[256] = {};
    // With kLoopWatch: non-zero for a page whose instructions the breakpoint
    // check must see (one holds an execute breakpoint, or may name a memory
    // breakpoint's address by an immediate operand or a branch target), so the
    // loop asks for attention when an instruction there is next;
    uint8_t codeWatch[256] = {};
    // and for a page holding a memory breakpoint, where the loop's data accesses
    // and jump targets have the check made before the instruction runs.
    uint8_t dataWatch[256] = {};
};

uint8_t PlainRead(Machine& m, uint16_t address);
void PlainWrite(Machine& m, uint16_t address, uint8_t value);
void IgnoreWrite(Machine& m, uint16_t address, uint8_t value);

// Fills both tables with their start-up entries; the video pages stay empty
// until display initialisation installs their routines.
void InitPageTables(Machine& m);

}  // namespace a2
