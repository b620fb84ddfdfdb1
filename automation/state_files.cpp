/*
 * Moves a machine's state to and from a file. Saving takes the state, packs it and writes it;
 * loading reads the file, unpacks it and restores the machine. The state code throws StateError,
 * which is caught here and becomes false with a reason.
 */
#include "automation/state_files.h"

#include "core/state_stream.h"
#include "host/option_files.h"
#include "host/output_file.h"
#include "state/machine_state.h"
#include "state/state_file.h"

namespace a2 {

namespace {
// Far above the largest state the machine makes compressed.
constexpr size_t kStateFileLimit = size_t{64} << 20;
}  // namespace

bool ReadStateFile(const std::string& path, std::vector<uint8_t>& state, std::string& error) {
    std::string bytes;
    OptionFileResult read = ReadOptionFile(path, kStateFileLimit, bytes);
    // TooLong counts as a failure here, unlike in the script's load step: part of a state is of no
    // use.
    if (read != OptionFileResult::Read) return error = path + ": cannot read it", false;
    try {
        state = UnpackStateFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    } catch (const StateError& refused) {
        return error = path + ": " + refused.message, false;
    }
    return true;
}

// The file is packed in memory first, so a refused state never reaches the write.
bool SaveStateFile(Machine& m, const std::string& path, std::string& error) {
    std::vector<uint8_t> file;
    try {
        file = PackStateFile(SaveMachineState(m));
    } catch (const StateError& refused) {
        return error = path + ": " + refused.message, false;
    }
    return WriteOutputFile(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), error);
}

bool RestoreState(Machine& m, const std::vector<uint8_t>& state, bool forceImages, std::string& error) {
    try {
        RestoreMachineState(m, state, forceImages);
    } catch (const StateError& refused) {
        return error = refused.message, false;
    }
    return true;
}

bool LoadStateFile(Machine& m, const std::string& path, bool forceImages, std::string& error) {
    std::vector<uint8_t> state;
    if (!ReadStateFile(path, state, error)) return false;
    // RestoreState knows no path, so it is added here; ReadStateFile has already put it in its own
    // messages.
    if (!RestoreState(m, state, forceImages, error)) return error = path + ": " + error, false;
    return true;
}

}  // namespace a2
