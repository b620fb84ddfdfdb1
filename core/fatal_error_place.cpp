#include "core/fatal_error_place.h"

#include "core/file_places.h"
#include "core/host_files.h"
#include "core/machine.h"
#include "core/startup.h"

namespace a2 {

namespace {

constexpr uint8_t kConfigEnd = 0x1A;

// The file a numbered error is about, null when it is about none.
const char* FileOf(int number) {
    switch (number) {
        case kMissingSystemRom:
        case kBadSystemRomFile:
        case kBadSystemRomImage: return "Apple.ROM";
        case kMissingFloppyRom:
        case kBadFloppyRomFile:
        case kBadFloppyRomImage: return "Floppy.ROM";
        case kMissingSerialRom:
        case kBadSerialRomFile:
        case kBadSerialRomImage: return "Serial.ROM";
        case kConfigurationFileError: return "Apple.INI";
        default: return nullptr;
    }
}

bool Missing(int number) { return number == kMissingSystemRom || number == kMissingFloppyRom || number == kMissingSerialRom; }

// The line of Apple.INI the reader stopped in (a line end it just took counts
// to the line it ended), and its number.
std::string ConfigurationLine(const Machine& m) {
    const uint8_t* text = m.config.text;
    size_t end = m.config.cursor;
    size_t length = 0;
    while (text[length] != kConfigEnd) ++length;
    if (end > length) end = length;
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    size_t begin = end;
    while (begin > 0 && text[begin - 1] != '\n') --begin;
    while (end < length && text[end] != '\n' && text[end] != '\r') ++end;
    int line = 1;
    for (size_t i = 0; i < begin; ++i) line += text[i] == '\n';
    std::string content(reinterpret_cast<const char*>(text + begin), end - begin);
    content.erase(content.find_last_not_of(" \t") + 1);
    content.erase(0, content.find_first_not_of(" \t"));
    return "line " + std::to_string(line) + ": " + content;
}

}  // namespace

std::string FatalErrorPlace(const Machine& m, int number) {
    const std::string ini = (FileDirectory(m, "Apple.INI") / "Apple.INI").string();
    if (const char* file = FileOf(number)) {
        const std::filesystem::path path = FileDirectory(m, file) / file;
        // A file that is there but cannot be opened says why.
        if (std::string reason = OpenFailure(path); !reason.empty()) return path.string() + ": " + reason;
        if (Missing(number)) return std::string(file) + " not found in " + SearchedDirectories(m);
        return "in " + path.string();
    }
    if (m.run.configurationInProgress && m.config.text) return ini + " " + ConfigurationLine(m);
    return "";
}

}  // namespace a2
