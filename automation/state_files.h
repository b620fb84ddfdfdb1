// Saved states as files: a state is taken and restored on the emulation
// thread (state/machine_state.h) and written whole through a temporary file
// and a rename, as screenshots are (host/output_file.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace a2 {

struct Machine;

// Any thread: the state's parts out of a state file; false with the reason
// ("FILE: why") in error.
bool ReadStateFile(const std::string& path, std::vector<uint8_t>& state, std::string& error);

// Emulation thread, between two instructions.
bool SaveStateFile(Machine& m, const std::string& path, std::string& error);
// Restores the state read from the file, or refuses it whole.
bool RestoreState(Machine& m, const std::vector<uint8_t>& state, bool forceImages, std::string& error);
bool LoadStateFile(Machine& m, const std::string& path, bool forceImages, std::string& error);

}  // namespace a2
