// F1's panel: the window's keys, drawn over the picture in the PC's 8 x 14
// characters, white on a dark, half-seen-through background.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pc/frame_renderer.h"

namespace a2 {

// The lines the panel shows, one key or group of keys each.
const std::vector<std::string>& WindowKeyLines();

// The panel for the lines: a character cell's margin around them, pixels as
// 0xAARRGGBB (kHelpText where a glyph is lit, kHelpBackground elsewhere).
constexpr uint32_t kHelpText = 0xFFFFFFFF;
constexpr uint32_t kHelpBackground = 0xD0000000;
RgbFrame KeyHelpPanel(const std::vector<std::string>& lines);

}  // namespace a2
