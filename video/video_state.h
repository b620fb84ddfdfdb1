// The Apple display state as the soft switches leave it.
#pragma once
#include <cstdint>

namespace a2 {

struct VideoState {
    uint8_t displayState = 0xE1;  // DisplayState: graphics, page 1, lo-res, full screen
};

}  // namespace a2
