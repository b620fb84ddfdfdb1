/*
 * Looks a character up in the code page table and appends its code point as one, two or three
 * UTF-8 bytes; 16-bit entries never need a fourth.
 */
#include "automation/cp437.h"

#include "pc/cp437.h"

namespace a2 {

void AppendCp437AsUtf8(uint8_t character, std::string& out) {
    uint16_t c = kCp437ToUnicode[character];
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        // For example, U+2592 becomes E2 96 92.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace a2
