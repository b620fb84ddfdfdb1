// What the configuration reader keeps while it reads Apple.INI.
#pragma once
#include <cstdint>

namespace a2 {

struct ConfigState {
    const uint8_t* text = nullptr;  // ConfigText, ended by $1A (held in AppleMemory)
    uint16_t cursor = 0;            // ConfigCursor
    char token[128] = {};           // TokenBuffer
};

}  // namespace a2
