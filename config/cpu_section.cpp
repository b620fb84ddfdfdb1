#include "config/cpu_section.h"

#include "config/section_reader.h"
#include "core/machine.h"
#include "core/startup.h"

namespace a2 {

namespace {

// KeywordTables: entry size, then per entry the minimum length and the padded keyword.
constexpr uint8_t kCpuKeys[] =
    "\x05"
    "\x04" "TYPE"
    "\x04" "MODE";

constexpr uint8_t kCpuTypeValues[] =
    "\x07"
    "\x06" "NORMAL"
    "\x05" "MIXED ";

constexpr uint8_t kCpuModeValues[] =
    "\x09"
    "\x06" "NORMAL  "
    "\x08" "ENHANCED";

// Reads a NORMAL-or-other value; the flag is set for the second entry.
uint8_t ReadCpuFlag(Machine& m, const uint8_t* values, int error, bool& flag) {
    Token token = ReadConfigurationToken(m);
    if (token.endOfText || token.length == 0) FatalError(m, error);
    UppercaseToken(m.config.token, token.length);
    std::optional<int> index = LookupKeyword(values, m.config.token, token.length);
    if (!index) FatalError(m, error);
    flag = *index == 1;
    return token.delimiterClass;
}

uint8_t SetCpuType(Machine& m, int) { return ReadCpuFlag(m, kCpuTypeValues, kInvalidCpuType, m.run.cpuTypeMixed); }
uint8_t SetCpuMode(Machine& m, int) { return ReadCpuFlag(m, kCpuModeValues, kInvalidCpuMode, m.run.cpuModeEnhanced); }

constexpr KeyHandler kCpuKeyHandlers[] = {SetCpuType, SetCpuMode};

}  // namespace

void ReadCpuSection(Machine& m) { SectionKeyLoop(m, kCpuKeys, kCpuKeyHandlers, kInvalidParameter, 0); }

}  // namespace a2
