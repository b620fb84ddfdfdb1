// What the configuration reader keeps while it reads Apple.INI.
#pragma once
#include <cstdint>

namespace a2 {

struct ConfigState {
    const uint8_t* text = nullptr;  // ConfigText, ended by $1A
    uint16_t length = 0;
};

}  // namespace a2
