// The PC's character set (code page 437) as UTF-8, for text dumps of the screen.
#pragma once
#include <cstdint>
#include <string>

namespace a2 {

void AppendCp437AsUtf8(uint8_t character, std::string& out);

}  // namespace a2
