/*
 * Reduces files to device and inode numbers, so that a run's outputs can be compared with its
 * inputs however the paths are spelled. RunInputFiles gathers identities from three places: the
 * names in the options, fixed names looked up in the machine's directories, and the cards in the
 * slots. A name that leads to no regular file drops out without an error. OutputOverInput then
 * checks one list against another and words the refusal.
 */
#include "app/run_files.h"

#include <sys/stat.h>

#include "app/options.h"
#include "cards/cartridge.h"
#include "cards/floppy_controller.h"
#include "core/file_places.h"
#include "core/machine.h"

namespace a2 {

namespace {

std::optional<RunFile> FromStatus(const std::string& name, int result, const struct stat& status) {
    // The result is tested first because status holds nothing useful after a failed call. Devices,
    // pipes and directories give none, so an output to /dev/null can't match an input.
    if (result != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return RunFile{name, static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

// A file the machine names by itself, where it finds it.
void AddMachineFile(std::vector<RunFile>& files, const Machine& m, const std::string& name) {
    AddFileAt(files, name, (FileDirectory(m, name) / name).string());
}

}  // namespace

std::optional<RunFile> FileAt(const std::string& name, const std::string& path) {
    struct stat status {};
    return FromStatus(name, ::stat(path.c_str(), &status), status);
}

std::optional<RunFile> FileOn(const std::string& name, int fd) {
    struct stat status {};
    return FromStatus(name, ::fstat(fd, &status), status);
}

void AddFileAt(std::vector<RunFile>& files, const std::string& name, const std::string& path) {
    if (std::optional<RunFile> file = FileAt(name, path)) files.push_back(*file);
}

std::vector<RunFile> RunInputFiles(const Options& options, const Machine& m) {
    std::vector<RunFile> files;
    for (const LoadRequest& load : options.loads) AddFileAt(files, load.file, load.file);
    for (const std::string& labels : options.labelFiles) AddFileAt(files, labels, labels);
    // "-" is left out because it means standard input, not a file of that name in the current
    // directory.
    if (!options.script.empty() && options.script != "-") AddFileAt(files, options.script, options.script);
    for (const std::string& image : options.images) AddFileAt(files, image, image);
    for (const char* name : {"Apple.ROM", "Apple.INI", "Floppy.ROM", "Serial.ROM"}) AddMachineFile(files, m, name);
    for (int slot = 0; slot < 8; ++slot) {
        // An empty slot gives a null pointer here; both dynamic_casts below turn it into null
        // again, so it needs no test of its own.
        const CardState* card = m.slots.card[slot].get();
        if (const auto* cartridge = dynamic_cast<const CartridgeState*>(card); cartridge && cartridge->fileName[0])
            AddMachineFile(files, m, cartridge->fileName);
        // Asks the open descriptor instead of the path, so the identity is that of the file the
        // drive holds even if the path has since been renamed or replaced.
        if (const auto* floppy = dynamic_cast<const FloppyControllerState*>(card)) {
            for (const DriveState& drive : floppy->drives)
                if (drive.file.IsOpen())
                    if (std::optional<RunFile> file = FileOn(drive.file.Path(), drive.file.Descriptor())) files.push_back(*file);
        }
    }
    return files;
}

std::string OutputOverInput(const std::vector<RunFile>& outputs, const std::vector<RunFile>& inputs) {
    for (const RunFile& output : outputs)
        for (const RunFile& input : inputs)
            if (output.device == input.device && output.inode == input.inode)
                return output.name + ": is the run's input " + input.name + "; nothing is written";
    return "";
}

}  // namespace a2
