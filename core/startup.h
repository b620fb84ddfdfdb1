// Program entry and exit: StartUp, ShutDown and the numbered fatal errors.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace a2 {

struct Machine;

enum FatalErrorNumber : int {
    kNotEnoughMemory = 0,
    kMissingSystemRom = 1,
    kBadSystemRomFile = 2,
    kBadSystemRomImage = 3,
    kColorAdapterRequired = 4,
    kConfigurationFileError = 5,
    kParameterOutsideSection = 6,
    kInvalidSection = 7,
    kInvalidParameter = 8,
    kParameterAssignment = 9,
    kNoParametersAllowed = 10,
    kInvalidCpuType = 11,
    kInvalidCpuMode = 12,
    kInvalidDeviceType = 13,
    kSlotTypeMustBeDefined = 14,
    kInvalidSlotNumber = 15,
    kMissingFileName = 16,
    kMissingFloppyRom = 17,
    kBadFloppyRomFile = 18,
    kBadFloppyRomImage = 19,
    kMissingSerialRom = 20,
    kBadSerialRomFile = 21,
    kBadSerialRomImage = 22,
    kNoSerialPort = 23,
    kInvalidSerialPort = 24,
    kInvalidBaudRate = 25,
    kInvalidStopBits = 26,
    kInvalidDataLength = 27,
    kInvalidParity = 28,
    kInvalidPullup = 29,
    kIllegalColor = 30,
    kBadColorScheme = 31,
};

// MessageTable: a length byte, then the text with its CR LF.
extern const uint8_t* const MessageTable[32];
std::string_view MessageText(int number);  // the stored text, CR LF included

// Steps 1-9 of start-up: everything up to the first instruction.
void StartUp(Machine& m);
// StartUp, then the instruction stream, which ends only through ShutDown.
[[noreturn]] void RunProgram(Machine& m);

[[noreturn]] void FatalError(Machine& m, int number);
// What FatalError writes: the stored message, then, when detail is not empty,
// one line "apple2: DETAIL".
std::string FatalErrorText(int number, std::string_view detail);
// The same with one more line after the message that says what failed (none
// when detail is empty).
[[noreturn]] void FatalError(Machine& m, int number, std::string_view detail);
[[noreturn]] void ShutDown(Machine& m);

// Thrown by ShutDown to end the program with its exit code; main returns it.
struct ProgramExit {
    int code;
};

// The program's exit statuses.
enum ExitStatus : int {
    kExitSuccess = 0,
    kExitAutomationFailed = 1,  // a failed script step, a time-out, an output file not written
    kExitBadOption = 2,         // a malformed option or script, an unreadable --load or --script file
    kExitFatalError = 3,        // one of the numbered fatal errors
    kExitLostDiskData = 4,      // modified disk tracks could not be written back; stands above any other
};

}  // namespace a2
