#include "pc/text_font.h"

#include <array>
#include <cstddef>

#include "cp437_font_data.h"

namespace a2 {

namespace {

constexpr uint8_t kLowerHalfBlock = 0xDC;
constexpr uint8_t kUpperHalfBlock = 0xDF;

// Lo-res graphics is made of the two half blocks, so they must split the cell
// exactly in two; the 8 x 8 console font draws them three and five rows high.
template <int kHeight, size_t kSize>
constexpr std::array<uint8_t, kSize> WithExactHalfBlocks(const uint8_t (&raw)[kSize]) {
    std::array<uint8_t, kSize> glyphs{};
    for (size_t i = 0; i < kSize; ++i) glyphs[i] = raw[i];
    for (int row = 0; row < kHeight; ++row) {
        bool upper = row < kHeight / 2;
        glyphs[kUpperHalfBlock * kHeight + row] = upper ? 0xFF : 0x00;
        glyphs[kLowerHalfBlock * kHeight + row] = upper ? 0x00 : 0xFF;
    }
    return glyphs;
}

constexpr auto kFont8x8 = WithExactHalfBlocks<8>(kRawFont8x8);
constexpr auto kFont8x14 = WithExactHalfBlocks<14>(kRawFont8x14);

}  // namespace

const uint8_t* GlyphRows(int height, uint8_t character) {
    if (height == 14) return &kFont8x14[character * 14];
    return &kFont8x8[character * 8];
}

}  // namespace a2
