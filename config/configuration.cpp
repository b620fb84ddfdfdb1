#include "config/configuration.h"

#include "config/cpu_section.h"
#include "config/section_reader.h"
#include "config/slot_section.h"
#include "core/host_files.h"
#include "core/machine.h"
#include "core/startup.h"
#include "core/file_places.h"
#include "debugger/debug_section.h"

namespace a2 {

namespace {

// The text is held in the emulated RAM below $C000, end marker included.
constexpr size_t kConfigTextLimit = 0xC000;

constexpr uint8_t kSectionNames[] =
    "\x06"
    "\x03" "CPU  "
    "\x04" "SLOT "
    "\x04" "DEBUG";

enum Section { kSectionCpu = 0, kSectionSlot = 1, kSectionDebug = 2 };

// Loads Apple.INI into AppleMemory from $0000 and ends it with the marker;
// false when there is no file to read. One that is there but cannot be opened
// is an error, not the defaults.
bool LoadConfigText(Machine& m) {
    const std::filesystem::path directory = FileDirectory(m, "Apple.INI");
    HostFile file = HostFile::OpenForReading(directory, "Apple.INI");
    if (!file.IsOpen()) {
        if (!OpenFailure(directory / "Apple.INI").empty()) FatalError(m, kConfigurationFileError);
        return false;
    }
    long n = file.ReadFully(m.Ram(), kConfigTextLimit);
    if (n < 0 || static_cast<size_t>(n) >= kConfigTextLimit) FatalError(m, kConfigurationFileError);
    m.Ram()[n] = kConfigEndCharacter;
    m.config.text = m.Ram();
    m.config.cursor = 0;
    return true;
}

void ReadSectionHeader(Machine& m) {
    Token token = ReadConfigurationToken(m);
    if (token.endOfText || token.length == 0) FatalError(m, kInvalidSection);
    UppercaseToken(m.config.token, token.length);
    std::optional<int> section = LookupKeyword(kSectionNames, m.config.token, token.length);
    if (!section) FatalError(m, kInvalidSection);
    if (*section == kSectionSlot) {
        ReadSlotSection(m);
        return;
    }
    // The rest of the header line; a name that ended the line leaves nothing to skip.
    if (!(token.delimiterClass & kLineEnd)) SkipLine(m);
    if (*section == kSectionCpu) {
        ReadCpuSection(m);
    } else {
        ReadDebugSection(m);
    }
}

void ReadSections(Machine& m) {
    for (;;) {
        Token token = ReadConfigurationToken(m);
        if (token.endOfText) return;
        if (token.length > 0) FatalError(m, kParameterOutsideSection);
        switch (token.delimiterClass & 0x0F) {
            case kSeparator:
            case kSeparator | kLineEnd: break;
            case kCommentStart: SkipLine(m); break;
            case kSectionBracket: ReadSectionHeader(m); break;
            default: FatalError(m, kConfigurationFileError);  // a quote outside any section
        }
    }
}

}  // namespace

void ReadConfiguration(Machine& m) {
    if (LoadConfigText(m)) {
        m.run.configurationInProgress = true;
        ReadSections(m);
    }
    m.run.configurationInProgress = false;
    ConfigureDefaultDevices(m);
}

}  // namespace a2
