// The 32 fatal error texts, each a length byte and the text with its CR LF.
#include "core/startup.h"

namespace a2 {

namespace {
// The length byte counts the text and its CR LF but not the literal's closing zero: 30 characters
// + 2 = 32, 0x20.
constexpr uint8_t kMessage0[] = "\x20" "Not enough memory for emulator\r\n";
constexpr uint8_t kMessage1[] = "\x19" "Missing system ROM file\r\n";
// The length stands in a literal of its own because a hex escape takes in every hex digit that
// follows: joined to the text, \x15Bad would be read as one number too large for a byte.
constexpr uint8_t kMessage2[] = "\x15" "Bad system ROM file\r\n";
constexpr uint8_t kMessage3[] = "\x16" "Bad system ROM image\r\n";
constexpr uint8_t kMessage4[] = "\x21" "Color graphics adapter required\r\n";
constexpr uint8_t kMessage5[] = "\x1a" "Configuration file error\r\n";
constexpr uint8_t kMessage6[] = "\x24" "Parameter outside of section error\r\n";
constexpr uint8_t kMessage7[] = "\x17" "Invalid section error\r\n";
constexpr uint8_t kMessage8[] = "\x19" "Invalid parameter error\r\n";
constexpr uint8_t kMessage9[] = "\x1c" "Parameter assignment error\r\n";
constexpr uint8_t kMessage10[] = "\x17" "No parameters allowed\r\n";
constexpr uint8_t kMessage11[] = "\x18" "Invalid CPU type value\r\n";
constexpr uint8_t kMessage12[] = "\x18" "Invalid CPU mode value\r\n";
constexpr uint8_t kMessage13[] = "\x15" "Invalid device type\r\n";
constexpr uint8_t kMessage14[] = "\x1b" "Slot type must be defined\r\n";
constexpr uint8_t kMessage15[] = "\x15" "Invalid slot number\r\n";
// 17 characters and CR LF make 19, 0x13; a change to the text needs the byte counted again.
constexpr uint8_t kMessage16[] = "\x13" "Missing file name\r\n";
constexpr uint8_t kMessage17[] = "\x24" "Missing floppy controller ROM file\r\n";
constexpr uint8_t kMessage18[] = "\x20" "Bad floppy controller ROM file\r\n";
constexpr uint8_t kMessage19[] = "\x21" "Bad floppy controller ROM image\r\n";
constexpr uint8_t kMessage20[] = "\x24" "Missing serial controller ROM file\r\n";
constexpr uint8_t kMessage21[] = "\x20" "Bad serial controller ROM file\r\n";
constexpr uint8_t kMessage22[] = "\x21" "Bad serial controller ROM image\r\n";
constexpr uint8_t kMessage23[] = "\x18" "No serial port present\r\n";
constexpr uint8_t kMessage24[] = "\x1b" "Invalid serial port value\r\n";
constexpr uint8_t kMessage25[] = "\x20" "Invalid serial baud rate value\r\n";
constexpr uint8_t kMessage26[] = "\x20" "Invalid serial stop bits value\r\n";
constexpr uint8_t kMessage27[] = "\x22" "Invalid serial data length value\r\n";
constexpr uint8_t kMessage28[] = "\x16" "Invalid parity value\r\n";
constexpr uint8_t kMessage29[] = "\x1d" "Invalid pullup signal value\r\n";
constexpr uint8_t kMessage30[] = "\x15" "Illegal color value\r\n";
constexpr uint8_t kMessage31[] = "\x22" "Bad or missing color scheme file\r\n";
}  // namespace

// A message's number is its position here, so inserting or moving an entry changes the text that
// other numbers give. The table holds pointers because the texts differ in length.
const uint8_t* const MessageTable[32] = {
    kMessage0, kMessage1, kMessage2, kMessage3, kMessage4, kMessage5, kMessage6, kMessage7, kMessage8, kMessage9, kMessage10, kMessage11, kMessage12, kMessage13, kMessage14, kMessage15, kMessage16, kMessage17, kMessage18, kMessage19, kMessage20, kMessage21, kMessage22, kMessage23, kMessage24, kMessage25, kMessage26, kMessage27, kMessage28, kMessage29, kMessage30, kMessage31,
};

// Builds the view from the stored length, without copying or looking for a closing zero. The bytes
// are constants that last as long as the program, so the view stays valid. The number must be 0 to
// 31, as it indexes the table directly.
std::string_view MessageText(int number) {
    const uint8_t* entry = MessageTable[number];
    // Steps over the length byte: message 16 gives 19 characters starting at its M, CR LF
    // included.
    return {reinterpret_cast<const char*>(entry + 1), entry[0]};
}

}  // namespace a2
