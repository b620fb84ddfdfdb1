/*
 * Parses short hexadecimal numbers, checking the digits first because strtoul alone would accept
 * blanks, signs and trailing text.
 */
#include "automation/hex_number.h"

#include <cstdlib>

namespace a2 {

namespace {
bool AllHexDigits(const std::string& digits) {
    return !digits.empty() && digits.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
}
}  // namespace

bool ParseHex16(const std::string& text, uint16_t& value) {
    std::string digits = text;
    // "$" alone leaves no digits and is refused; "0x" alone is too short to be stripped and fails
    // on its x.
    if (!digits.empty() && digits[0] == '$')
        digits.erase(0, 1);
    else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.erase(0, 2);
    // At most four digits means the cast can't lose bits; leading zeros count too, so "00300" is
    // refused.
    if (digits.size() > 4 || !AllHexDigits(digits)) return false;
    value = static_cast<uint16_t>(std::strtoul(digits.c_str(), nullptr, 16));
    return true;
}

bool ParseHexByte(const std::string& text, uint8_t& value) {
    if (text.size() > 2 || !AllHexDigits(text)) return false;
    value = static_cast<uint8_t>(std::strtoul(text.c_str(), nullptr, 16));
    return true;
}

}  // namespace a2
