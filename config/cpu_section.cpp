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
    "\x04" "MODE"
    "\x04" "CHIP";

constexpr uint8_t kCpuTypeValues[] =
    "\x07"
    "\x06" "NORMAL"
    "\x05" "MIXED ";

constexpr uint8_t kCpuModeValues[] =
    "\x09"
    "\x06" "NORMAL  "
    "\x08" "ENHANCED";

// Indexed by CpuChip.
constexpr uint8_t kCpuChipValues[] =
    "\x06"
    "\x05" "DEBUG"
    "\x05" "65C02"
    "\x04" "6502 ";

// Reads one of the values; a value not in the table is the error given.
int ReadCpuValue(Machine& m, const uint8_t* values, int error, uint8_t& delimiterClass) {
    Token token = ReadConfigurationToken(m);
    if (token.endOfText || token.length == 0) FatalError(m, error);
    UppercaseToken(m.config.token, token.length);
    std::optional<int> index = LookupKeyword(values, m.config.token, token.length);
    if (!index) FatalError(m, error);
    delimiterClass = token.delimiterClass;
    return *index;
}

// Reads a NORMAL-or-other value; the flag is set for the second entry.
uint8_t ReadCpuFlag(Machine& m, const uint8_t* values, int error, bool& flag) {
    uint8_t delimiterClass = 0;
    flag = ReadCpuValue(m, values, error, delimiterClass) == 1;
    return delimiterClass;
}

uint8_t SetCpuType(Machine& m, int) { return ReadCpuFlag(m, kCpuTypeValues, kInvalidCpuType, m.run.cpuTypeMixed); }
uint8_t SetCpuMode(Machine& m, int) { return ReadCpuFlag(m, kCpuModeValues, kInvalidCpuMode, m.run.cpuModeEnhanced); }
// A chip that is not known is a wrong CPU type.
uint8_t SetCpuChip(Machine& m, int) {
    uint8_t delimiterClass = 0;
    m.run.cpuChip = static_cast<CpuChip>(ReadCpuValue(m, kCpuChipValues, kInvalidCpuType, delimiterClass));
    return delimiterClass;
}

constexpr KeyHandler kCpuKeyHandlers[] = {SetCpuType, SetCpuMode, SetCpuChip};

}  // namespace

void ReadCpuSection(Machine& m) { SectionKeyLoop(m, kCpuKeys, kCpuKeyHandlers, kInvalidParameter, 0); }

}  // namespace a2
