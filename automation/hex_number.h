// Hexadecimal numbers as the options and scripts write them: digits, with an
// optional "$" or "0x" in front.
#pragma once
#include <cstdint>
#include <string>

namespace a2 {

// An address of one to four digits.
bool ParseHex16(const std::string& text, uint16_t& value);
// A byte of one or two digits, without a prefix.
bool ParseHexByte(const std::string& text, uint8_t& value);

}  // namespace a2
