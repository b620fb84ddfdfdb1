// A machine's whole state and back: the sum of the parts each component saves
// (core/state_parts.h), each as a tagged part, preceded by the configuration
// the machine was made with. Emulation thread, at an instruction boundary,
// outside the debugger.
#pragma once
#include <cstdint>
#include <vector>

namespace a2 {

struct Machine;

// The state's parts, uncompressed (state/state_file.h makes a file of them).
// Throws StateError when the machine cannot be saved now.
std::vector<uint8_t> SaveMachineState(Machine& m);

// Decodes every part and checks it against this machine; only once all are
// accepted does the machine take them, so a refused state (StateError, saying
// why) changes nothing. forceImages: disk images changed since are taken.
void RestoreMachineState(Machine& m, const std::vector<uint8_t>& state, bool forceImages);

}  // namespace a2
